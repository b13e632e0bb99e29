// An ordinary program window behind the island: it covers the whole screen, prints "ready" once
// it is on screen and "press X Y" (screen pixels) for every button press it receives, so that a
// test can tell whether a click went through the island to the program below.
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>

#include <cstdio>

namespace {

class ClickTarget final : public QRasterWindow {
protected:
    // A light surface, so that a screenshot tells this window from the island.
    void paintEvent(QPaintEvent* event) override
    {
        QPainter(this).fillRect(event->rect(), QColor(0xd0, 0xd0, 0xd0));
    }

    void exposeEvent(QExposeEvent* event) override
    {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !announced_) {
            announced_ = true;
            std::puts("ready");
            std::fflush(stdout);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = event->globalPosition().toPoint();
        std::printf("press %d %d\n", at.x(), at.y());
        std::fflush(stdout);
    }

private:
    bool announced_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    // X11 unless the test names another platform (the Wayland tests run it on the compositor).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    ClickTarget window;
    window.setTitle(QStringLiteral("Click target"));
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.show();
    return app.exec();
}
