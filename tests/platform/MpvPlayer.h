#pragma once

#include "ChildProcess.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace brimvale::testing {

// A real MPRIS player for tests: mpv with the mpv-mpris plugin, playing a generated tone whose
// title and artist are set, on the session bus of the test run. Stopped on destruction.
class MpvPlayer {
public:
    // Writes a looping tone of `seconds` into `folder` and starts mpv on it.
    MpvPlayer(const std::filesystem::path& folder, const QString& title, const QString& artist, bool paused = false,
              int seconds = 20)
    {
        const std::string file = (folder / (title.toStdString() + ".flac")).string();
        if (ChildProcess::run({"sox", "-n", "-r", "8000", "-c", "1", "--comment", "TITLE=" + title.toStdString(),
                               "--add-comment", "ARTIST=" + artist.toStdString(), "--add-comment", "ALBUM=Test Tones",
                               file, "synth", std::to_string(seconds), "sine", "440"}) != 0) {
            throw std::runtime_error("sox could not write the tone");
        }
        std::vector<std::string> arguments{"mpv",
                                           "--no-config",
                                           "--script=/usr/lib/mpv-mpris/mpris.so",
                                           "--ao=null",
                                           "--vo=null",
                                           "--no-terminal",
                                           "--loop-file=inf",
                                           "--hr-seek=yes"}; // exact seeks, not the nearest frame
        if (paused) arguments.push_back("--pause");
        arguments.push_back(file);
        process_ = std::make_unique<ChildProcess>(arguments, ChildProcess::Output::discarded);
        service_ = waitForService();
    }
    ~MpvPlayer() { quit(); }
    MpvPlayer(const MpvPlayer&) = delete;
    MpvPlayer& operator=(const MpvPlayer&) = delete;

    // The bus name, e.g. org.mpris.MediaPlayer2.mpv or …mpv.instance1234.
    const QString& service() const { return service_; }
    // The name playerctl knows the player by.
    QString playerctlName() const { return service_.mid(QStringLiteral("org.mpris.MediaPlayer2.").size()); }
    qint64 pid() const { return process_->pid(); }

    void quit()
    {
        if (!process_ || !process_->running()) return;
        process_->terminate();
        if (!process_->waitFor(std::chrono::seconds(10))) {
            process_->kill();
            process_->wait();
        }
    }

    // Asks playerctl, from outside the program, e.g. "status" or "position".
    QString playerctl(const QStringList& command) const
    {
        std::vector<std::string> arguments{"playerctl", "-p", playerctlName().toStdString()};
        for (const QString& word : command)
            arguments.push_back(word.toStdString());
        ChildProcess ctl(arguments);
        ctl.waitFor(std::chrono::seconds(10));
        return QString::fromStdString(ctl.output()).trimmed();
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
                if (pid.isValid() && pid.value() == static_cast<uint>(process_->pid())) return name;
            }
            QThread::msleep(50);
        }
        throw std::runtime_error("mpv did not appear on the bus");
    }

    std::unique_ptr<ChildProcess> process_;
    QString service_;
};

} // namespace brimvale::testing
