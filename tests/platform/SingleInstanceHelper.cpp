// A launch of Brimvale cut down to its single-instance step: it claims the session's instance as
// the program does and prints what became of it: "instance" (then "reopened" for each request,
// until it is ended), "handed over" when a running instance took the request, or "refused" (exit
// status 1) when the name belongs to another program. Its log lines
// come on standard output too, as "log: " and the line. With the argument "toggle" it is instead
// `brimvale --toggle`, and prints "toggled" or why not.
#include "platform/linux/LinuxPlatform.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

namespace {

class PrintedLog final : public brimvale::SystemLog {
public:
    void write(std::string_view line) override
    {
        std::printf("log: %s\n", std::string(line).c_str());
        std::fflush(stdout);
    }
};

void say(const char* what)
{
    std::puts(what);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "toggle") {
        const std::string failure = brimvale::LinuxPlatform::requestToggle();
        say(failure.empty() ? "toggled" : failure.c_str());
        return failure.empty() ? 0 : 1;
    }
    PrintedLog log;
    auto claim = brimvale::LinuxPlatform::claimSingleInstance(log);
    if (!claim.instance) {
        say(claim.exitStatus == 0 ? "handed over" : "refused");
        return claim.exitStatus;
    }
    const brimvale::Subscription reopen = claim.instance->install([] { say("reopened"); });
    say("instance");
    return QCoreApplication::exec();
}
