#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace brimvale::testing {

// A real MPRIS player for tests: mpv with the mpv-mpris plugin, playing a generated tone whose
// title and artist are set, on the session bus of the test run. Stopped on destruction.
class MpvPlayer {
public:
    // Writes a looping tone of `seconds` into `folder` and starts mpv on it.
    MpvPlayer(const std::filesystem::path& folder, const QString& title, const QString& artist, bool paused = false,
              int seconds = 20)
    {
        const QString file = QString::fromStdString((folder / (title.toStdString() + ".flac")).string());
        if (QProcess::execute(QStringLiteral("sox"),
                              {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("8000"), QStringLiteral("-c"),
                               QStringLiteral("1"), QStringLiteral("--comment"), QStringLiteral("TITLE=") + title,
                               QStringLiteral("--add-comment"), QStringLiteral("ARTIST=") + artist,
                               QStringLiteral("--add-comment"), QStringLiteral("ALBUM=Test Tones"), file,
                               QStringLiteral("synth"), QString::number(seconds), QStringLiteral("sine"),
                               QStringLiteral("440")}) != 0) {
            throw std::runtime_error("sox could not write the tone");
        }
        QStringList arguments{QStringLiteral("--no-config"),   QStringLiteral("--script=/usr/lib/mpv-mpris/mpris.so"),
                              QStringLiteral("--ao=null"),     QStringLiteral("--vo=null"),
                              QStringLiteral("--no-terminal"), QStringLiteral("--loop-file=inf"),
                              QStringLiteral("--hr-seek=yes")}; // exact seeks, not the nearest frame
        if (paused) arguments << QStringLiteral("--pause");
        arguments << file;
        process_.start(QStringLiteral("mpv"), arguments);
        if (!process_.waitForStarted(10000)) throw std::runtime_error("mpv did not start");
        service_ = waitForService();
    }
    ~MpvPlayer() { quit(); }
    MpvPlayer(const MpvPlayer&) = delete;
    MpvPlayer& operator=(const MpvPlayer&) = delete;

    // The bus name, e.g. org.mpris.MediaPlayer2.mpv or …mpv.instance1234.
    const QString& service() const { return service_; }
    // The name playerctl knows the player by.
    QString playerctlName() const { return service_.mid(QStringLiteral("org.mpris.MediaPlayer2.").size()); }
    qint64 pid() const { return process_.processId(); }

    void quit()
    {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

    // Asks playerctl, from outside the program, e.g. "status" or "position".
    QString playerctl(const QStringList& command) const
    {
        QProcess ctl;
        ctl.start(QStringLiteral("playerctl"), QStringList{QStringLiteral("-p"), playerctlName()} + command);
        ctl.waitForFinished(10000);
        return QString::fromUtf8(ctl.readAllStandardOutput()).trimmed();
    }

private:
    QString waitForService()
    {
        auto* bus = QDBusConnection::sessionBus().interface();
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            for (const QString& name : bus->registeredServiceNames().value()) {
                if (!name.startsWith(QStringLiteral("org.mpris.MediaPlayer2.mpv"))) continue;
                const QDBusReply<uint> pid = bus->servicePid(name);
                if (pid.isValid() && pid.value() == process_.processId()) return name;
            }
            QThread::msleep(50);
        }
        throw std::runtime_error("mpv did not appear on the bus");
    }

    QProcess process_;
    QString service_;
};

} // namespace brimvale::testing
