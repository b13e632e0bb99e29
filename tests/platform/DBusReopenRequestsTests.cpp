// One Brimvale per session on the private test bus: launches made as separate processes, beside
// an instance in the test itself.
#include "platform/linux/dbus/DBusReopenRequests.h"
#include "ChildProcess.h"
#include "RecordingLog.h"
#include "RunUntil.h"
#include "support/ManualScheduler.h"

#include <QDBusConnectionInterface>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

namespace brimvale {
namespace {

using testing::ChildProcess;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::RecordingLog;

QDBusConnection bus()
{
    return QDBusConnection::sessionBus();
}

bool weOwnTheName()
{
    return bus().interface()->serviceOwner(QString::fromLatin1(DBusReopenRequests::serviceName)).value() ==
           bus().baseService();
}

// A launch in a process of its own; returns once it has said what it became.
void waitForWord(ChildProcess& launch)
{
    runUntil([&] { return launch.output().find('\n') != std::string::npos || !launch.running(); });
}

TEST(SingleInstance, ASecondLaunchHasTheRunningOneReopenAndEndsWithZero)
{
    RecordingLog log;
    ManualScheduler clock; // launches closer together than a flood's gap would count once
    auto first = DBusReopenRequests::claim(bus(), log, DBusReopenRequests::answerBound, clock).instance;
    ASSERT_TRUE(first);
    int reopened = 0;
    const Subscription token = first->install([&] { ++reopened; });

    for (int launch = 1; launch <= 2; ++launch) {
        clock.advanceBy(DBusReopenRequests::floodGap);
        ChildProcess second({SINGLE_INSTANCE_HELPER});
        // The call is answered by this thread's event loop.
        runUntil([&] { return !second.running(); });
        EXPECT_EQ(second.wait(), 0);
        EXPECT_EQ(second.output(), "handed over\n");
        EXPECT_EQ(reopened, launch);
    }
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST(SingleInstance, AToggleRequestReachesTheRunningInstanceOnlyWhileItListens)
{
    ManualScheduler clock; // requests closer together than a flood's gap would count once
    const auto toggle = [&clock] {
        clock.advanceBy(DBusReopenRequests::floodGap);
        ChildProcess request({SINGLE_INSTANCE_HELPER, "toggle"});
        runUntil([&] { return !request.running(); });
        const int status = request.wait();
        return std::make_pair(status, request.output());
    };
    EXPECT_EQ(toggle(), std::make_pair(1, std::string("Brimvale is not running\n")));

    RecordingLog log;
    auto running = DBusReopenRequests::claim(bus(), log, DBusReopenRequests::answerBound, clock).instance;
    ASSERT_TRUE(running);
    int toggled = 0;
    int reopened = 0;
    Subscription onToggle = running->installToggle([&] { ++toggled; });
    const Subscription onReopen = running->install([&] { ++reopened; });
    EXPECT_EQ(toggle(), std::make_pair(0, std::string("toggled\n")));
    EXPECT_EQ(toggle(), std::make_pair(0, std::string("toggled\n")));
    EXPECT_EQ(toggled, 2);
    EXPECT_EQ(reopened, 0) << "a toggle is not a second launch";

    // Unregistered, as when the program ends: the call is still answered, and nothing happens.
    onToggle.reset();
    EXPECT_EQ(toggle().first, 0);
    EXPECT_EQ(toggled, 2);
}

TEST(SingleInstance, TheNameOfACrashedInstanceNeverBlocksANewStart)
{
    ChildProcess crashed({SINGLE_INSTANCE_HELPER});
    waitForWord(crashed);
    ASSERT_EQ(crashed.output(), "instance\n");
    crashed.kill();
    crashed.wait();

    RecordingLog log;
    auto next = DBusReopenRequests::claim(bus(), log).instance;
    ASSERT_TRUE(next);
    // The bus may learn of the crash only after this launch has asked for the name; it then has it
    // from the queue.
    runUntil(weOwnTheName);
}

TEST(SingleInstance, AHungInstanceDoesNotLeaveTheUserWithNothing)
{
    ChildProcess hung({SINGLE_INSTANCE_HELPER});
    waitForWord(hung);
    ASSERT_EQ(hung.output(), "instance\n");
    ::kill(hung.pid(), SIGSTOP);

    RecordingLog log;
    auto next = DBusReopenRequests::claim(bus(), log, std::chrono::milliseconds(300)).instance;
    ASSERT_TRUE(next) << "the launch gave up on a program that never answers";
    EXPECT_THAT(log.lines, ElementsAre(HasSubstr("did not answer")));
    EXPECT_FALSE(weOwnTheName());
    // Once the hung one ends, this one takes its place.
    hung.kill();
    hung.wait();
    runUntil(weOwnTheName);
}

TEST(SingleInstance, ANameHeldByAnotherProgramEndsTheLaunchWithOneAndSaysWhy)
{
    // A connection of its own that owns the name and exports nothing: calls to it get the bus's
    // "unknown object" error, as from any program that is not Brimvale.
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("impostor"));
    ASSERT_TRUE(other.registerService(QString::fromLatin1(DBusReopenRequests::serviceName)));

    ChildProcess launch({SINGLE_INSTANCE_HELPER});
    runUntil([&] { return !launch.running(); });
    EXPECT_EQ(launch.wait(), 1);
    EXPECT_THAT(launch.output(), HasSubstr("does not answer as Brimvale"));
    EXPECT_THAT(launch.output(), HasSubstr("refused\n"));
    other.unregisterService(QString::fromLatin1(DBusReopenRequests::serviceName));
    QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
}

// Any program on the bus can call; a burst must not open and close the island over and over.
TEST(SingleInstance, AFloodOfCallsCostsOneActionAtItsStart)
{
    RecordingLog log;
    ManualScheduler clock;
    auto running = DBusReopenRequests::claim(bus(), log, DBusReopenRequests::answerBound, clock).instance;
    ASSERT_TRUE(running);
    std::vector<std::string> actions;
    const Subscription onReopen = running->install([&] { actions.push_back("reopen"); });
    const Subscription onToggle = running->installToggle([&] { actions.push_back("toggle"); });

    running->Toggle(); // acted on
    for (int call = 0; call < 20; ++call) {
        clock.advanceBy(std::chrono::milliseconds(50));
        if (call % 2)
            running->Reopen();
        else
            running->Toggle();
    }
    EXPECT_EQ(actions, std::vector<std::string>{"toggle"}) << "a call every 50 ms is one flood";
    clock.advanceBy(DBusReopenRequests::floodGap);
    running->Reopen();
    EXPECT_EQ(actions, (std::vector<std::string>{"toggle", "reopen"})) << "after a quiet gap, a call counts again";
}

TEST(SingleInstance, WithoutASessionBusALaunchRunsAsTheOnlyInstanceAndSaysSo)
{
    ChildProcess alone({"env", "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus", SINGLE_INSTANCE_HELPER});
    // The log line also ends in "instance": wait for the word on a line of its own.
    runUntil([&] { return alone.output().find("\ninstance\n") != std::string::npos || !alone.running(); });
    EXPECT_THAT(alone.output(), HasSubstr("log: Single instance: no D-Bus session bus"));
    EXPECT_THAT(alone.output(), HasSubstr("\ninstance\n"));
    EXPECT_TRUE(alone.running());
}

} // namespace
} // namespace brimvale
