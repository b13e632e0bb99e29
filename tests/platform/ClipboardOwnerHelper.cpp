// A stand-in for a password manager: another program that puts a text on the clipboard together
// with extra formats, which xclip cannot do (it offers one target at a time).
//
//   clipboard_owner_helper TEXT [FORMAT VALUE]...
//
// Prints "ready" once it owns the clipboard and stays until another program takes it over or it
// is stopped.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc % 2 != 0) {
        std::fputs("usage: clipboard_owner_helper TEXT [FORMAT VALUE]...\n", stderr);
        return 2;
    }
    auto* data = new QMimeData;
    data->setText(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i + 1 < argc; i += 2)
        data->setData(QString::fromLocal8Bit(argv[i]), QByteArray(argv[i + 1]));

    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data, QClipboard::Clipboard);
    if (!clipboard->ownsClipboard()) {
        std::fputs("could not take the clipboard\n", stderr);
        return 1;
    }
    QObject::connect(clipboard, &QClipboard::changed, &app, [clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard()) QCoreApplication::quit();
    });
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
