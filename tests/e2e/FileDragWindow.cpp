// Another program's window that files are dragged from and to, as a file manager's would be:
//     file_drag_window X Y WIDTH HEIGHT [FILE...]
// It sits at that place, prints "ready" once it is on screen, starts a drag of the files' URLs
// (text/uri-list) when the pointer is pressed on it and moved, and prints "drag ended <action>"
// when that drag is over. What is dropped on it it prints as one line of JSON:
// {"uris": [the text/uri-list's lines], "suggested": the suggested name or null}. Every line is
// flushed at once, for the test that reads them.
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace {

void say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class FileDragWindow final : public QRasterWindow {
public:
    explicit FileDragWindow(QList<QUrl> files)
        : files_(std::move(files))
    {
    }

protected:
    // A light surface, so that a screenshot tells this window from the island.
    void paintEvent(QPaintEvent* event) override { QPainter(this).fillRect(event->rect(), QColor(0xc8, 0xd8, 0xe8)); }

    void exposeEvent(QExposeEvent* event) override
    {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !announced_) {
            announced_ = true;
            say("ready");
        }
    }

    void mousePressEvent(QMouseEvent* event) override { pressedAt_ = event->position(); }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || files_.isEmpty()) return;
        if ((event->position() - pressedAt_).manhattanLength() < 8) return;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(files_);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        say("drag ended " + QByteArray::number(static_cast<int>(action)));
    }

    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: static_cast<QDropEvent*>(event)->acceptProposedAction(); return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QMimeData* data = drop->mimeData();
            QJsonArray uris;
            for (const QByteArray& line : data->data(QStringLiteral("text/uri-list")).split('\n')) {
                if (!line.trimmed().isEmpty()) uris.append(QString::fromLatin1(line.trimmed()));
            }
            const QString nameFormat = QStringLiteral("application/x-kde-suggestedfilename");
            const QJsonValue suggested = data->hasFormat(nameFormat)
                                             ? QJsonValue(QString::fromUtf8(data->data(nameFormat)))
                                             : QJsonValue(QJsonValue::Null);
            drop->acceptProposedAction();
            say(QJsonDocument(QJsonObject{{"uris", uris}, {"suggested", suggested}}).toJson(QJsonDocument::Compact));
            return true;
        }
        default: return QRasterWindow::event(event);
        }
    }

private:
    QList<QUrl> files_;
    QPointF pressedAt_;
    bool announced_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc < 5) {
        std::fputs("usage: file_drag_window X Y WIDTH HEIGHT [FILE...]\n", stderr);
        return 2;
    }
    QList<QUrl> files;
    for (int i = 5; i < argc; ++i)
        files << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
    FileDragWindow window(files);
    window.setTitle(QStringLiteral("File drag window"));
    window.setGeometry(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    window.show();
    return app.exec();
}
