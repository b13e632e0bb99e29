// Brimvale: the island at the top centre of the screen. Everything is built and owned by the
// platform's composition root; this file only makes the Qt application, runs it and ends it in order.
#include "platform/linux/LinuxPlatform.h"
#include "platform/qt/QtCommandLine.h"
#include "support/SystemLog.h"

#include <QApplication>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

int signalPipe[2] = {-1, -1};

// SIGINT and SIGTERM end the program through its normal shutdown: the handler only wakes the
// event loop, which quits on the main thread.
void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

void quitOnTerminationSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] { QCoreApplication::quit(); });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The platform while the event loop runs, for an ending that cannot go through its shutdown.
std::atomic<brimvale::LinuxPlatform*> runningPlatform{nullptr};

// The X server has gone (the session ended): Qt would end the process with exit() on whichever
// of its threads noticed, destroying Qt's globals under threads that still use them, and the
// settings and notes waiting for the disk would be lost. Instead: write them, and leave at once.
[[noreturn]] void leaveWithoutDisplay()
{
    static std::atomic_flag leaving = ATOMIC_FLAG_INIT;
    // Another thread noticed too, and is already on its way out.
    if (leaving.test_and_set()) {
        for (;;)
            ::pause();
    }
    static constexpr char line[] = "brimvale: the connection to the display is gone; settings saved, exiting\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line, sizeof line - 1);
    if (brimvale::LinuxPlatform* platform = runningPlatform.load()) platform->saveBeforeAbruptExit();
    std::fflush(nullptr);
    ::_exit(1);
}

// Xlib's handler of a broken connection, which must not return: Qt's own ends in exit().
int onDisplayConnectionBroken(void*)
{
    leaveWithoutDisplay();
}

// Qt's xcb plugin reaches Xlib (for OpenGL), and ends the process when either connection breaks:
// through Xlib's handler, or with exit() on the GUI thread when it finds its own connection broken.
// Both come here. Xlib is asked for by name, where Qt loaded it, so the program links no Xlib of
// its own. Set after Qt has set its handler, and before the event loop.
void leaveWithoutDisplayWhenTheConnectionBreaks()
{
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto* setHandler = reinterpret_cast<SetHandler>(::dlsym(RTLD_DEFAULT, "XSetIOErrorHandler")))
        setHandler(onDisplayConnectionBroken);
    // Run before the destructors of everything made so far, Qt's globals among them.
    std::atexit([] {
        if (runningPlatform.load()) leaveWithoutDisplay();
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication::setApplicationName(QStringLiteral("Brimvale"));
    QGuiApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION_TEXT));
    const brimvale::CommandLineRequest request = brimvale::answerCommandLine(argc, argv);
    if (request.exitStatus) return *request.exitStatus;
    if (request.toggle) {
        // Needs the session bus only, no display: compositors run key bindings outside any.
        QCoreApplication app(argc, argv);
        const std::string failure = brimvale::LinuxPlatform::requestToggle();
        if (failure.empty()) return 0;
        std::fprintf(stderr, "brimvale: cannot toggle the island: %s\n", failure.c_str());
        return 1;
    }
    // On a Wayland compositor with the layer shell the island is a layer surface; elsewhere an X11
    // window, through XWayland in other Wayland sessions.
    const brimvale::DesktopSession session = brimvale::desktopSessionOfThisProcess();
    const QByteArray named = qgetenv("QT_QPA_PLATFORM");
    if (named.isEmpty() || session != brimvale::DesktopSession::X11) {
        if (session == brimvale::DesktopSession::XWayland && named == "wayland")
            std::fprintf(stderr, "brimvale: the compositor offers no layer shell; the island runs through XWayland\n");
        qputenv("QT_QPA_PLATFORM", brimvale::qtPlatformFor(session));
    }
    // A window flagged to bypass the window manager gets a Wayland surface without a role of Qt's
    // own, for the layer shell to give it one.
    if (session == brimvale::DesktopSession::WaylandLayerShell) qputenv("QT_WAYLAND_USE_BYPASSWINDOWMANAGERHINT", "1");
    // Qt ends the process with an abort when it cannot reach the display; ask first, and say so.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb") {
        xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
        const bool reachable = xcb_connection_has_error(probe) == 0;
        xcb_disconnect(probe);
        if (!reachable) {
            const QByteArray display = qgetenv("DISPLAY");
            std::fprintf(stderr, "brimvale: cannot open the X display \"%s\"; the island needs a graphical session\n",
                         display.isEmpty() ? "(DISPLAY is not set)" : display.constData());
            return 1;
        }
    }
    // The menu entry this program is started from: desktops and portals match its windows to it.
    QGuiApplication::setDesktopFileName(QStringLiteral(APPLICATION_ID_TEXT));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // A QApplication, not a QGuiApplication: the preferences form's colour dialog is a widget.
    QApplication app(argc, argv);
    quitOnTerminationSignals();

    brimvale::StandardErrorLog log;
    // A second launch hands over to the running Brimvale and ends before it starts anything.
    auto claim = brimvale::LinuxPlatform::claimSingleInstance(log);
    if (!claim.instance) return claim.exitStatus;
    // Held to the end: two Brimvales on one settings file would each overwrite what the other wrote.
    const auto defaultsLock = brimvale::LinuxPlatform::lockDefaultsFile(log);
    if (!defaultsLock) return 1;
    int status = 0;
    {
        brimvale::LinuxPlatform platform(log, std::move(claim.instance), session);
        platform.launch();
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            runningPlatform = &platform;
            leaveWithoutDisplayWhenTheConnectionBreaks();
        }
        status = QGuiApplication::exec();
        runningPlatform = nullptr;
        if (!platform.shutdown()) {
            // Late work may still reach anything destroyed from here on: end without destroying it.
            std::fflush(nullptr);
            ::_exit(status);
        }
    }
    return status;
}
