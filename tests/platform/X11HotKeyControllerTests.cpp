// The hot key on a real X server (Xvfb with openbox), pressed through XTEST by xdotool as a user's
// keyboard would, beside another program that wants the same key.
#include "platform/linux/x11/X11HotKeyController.h"
#include "ChildProcess.h"
#include "RecordingLog.h"
#include "RunUntil.h"

#include <QtGlobal>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace brimvale {
namespace {

using testing::ChildProcess;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::RecordingLog;

void xdotool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ASSERT_EQ(ChildProcess::run(command), 0) << "xdotool " << arguments.front();
}

// Every warning Qt prints meanwhile, its xcb errors among them.
class QtWarnings {
public:
    QtWarnings() { previous_ = qInstallMessageHandler(&record); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    static inline std::vector<std::string> lines;

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        lines.push_back(message.toStdString());
    }
    QtMessageHandler previous_ = nullptr;
};

// The other program: "ready" once it holds the key, "refused" when it could not have it.
std::string startHolder(ChildProcess& holder)
{
    runUntil([&] { return !holder.output().empty() || !holder.running(); });
    return holder.output().substr(0, holder.output().find('\n'));
}

class X11HotKey : public ::testing::Test {
protected:
    void SetUp() override
    {
        hotKey = X11HotKeyController::create([this] { ++presses; }, log);
        ASSERT_TRUE(hotKey) << "not on X11";
    }
    // Presses the key and waits for it: X delivers in order, so every key sent before it has
    // arrived by then too.
    void pressAndWaitFor(int count)
    {
        xdotool({"key", "super+alt+space"});
        runUntil([&] { return presses >= count; });
        EXPECT_EQ(presses, count);
    }

    RecordingLog log;
    int presses = 0;
    std::unique_ptr<X11HotKeyController> hotKey;
};

TEST_F(X11HotKey, AltSuperSpaceCallsTheHandlerWithEitherLockOnAndOtherCombinationsDoNot)
{
    hotKey->registerHotKey();
    for (const char* other : {"alt+space", "super+space", "super+alt", "ctrl+super+alt+space", "shift+super+alt+space"})
        xdotool({"key", other});
    pressAndWaitFor(1);
    xdotool({"key", "Num_Lock"});
    pressAndWaitFor(2);
    xdotool({"key", "Caps_Lock"});
    pressAndWaitFor(3);
    xdotool({"key", "Num_Lock"});
    pressAndWaitFor(4);
    xdotool({"key", "Caps_Lock"});
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(X11HotKey, HoldingTheKeyDownCallsTheHandlerOnce)
{
    hotKey->registerHotKey();
    // The server repeats a held key by its own clock: after 30 ms, then 100 times a second.
    ASSERT_EQ(ChildProcess::run({"xset", "r", "rate", "30", "100"}), 0);
    xdotool({"keydown", "super+alt+space"});
    const auto heldUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    runUntil([&] { return std::chrono::steady_clock::now() >= heldUntil; });
    xdotool({"keyup", "space"});
    xdotool({"keyup", "super+alt"});
    ASSERT_EQ(ChildProcess::run({"xset", "r", "rate"}), 0);
    EXPECT_EQ(presses, 1);
    pressAndWaitFor(2);
}

TEST_F(X11HotKey, NothingArrivesAfterUnregisteringAndTheKeyIsFreeForOthersOnceWeEnd)
{
    hotKey->registerHotKey();
    {
        ChildProcess holder({HOT_KEY_HOLDER});
        EXPECT_EQ(startHolder(holder), "refused") << "another program had the key while we held it";
    }
    pressAndWaitFor(1);
    hotKey->unregisterHotKey();
    {
        ChildProcess holder({HOT_KEY_HOLDER});
        EXPECT_EQ(startHolder(holder), "ready");
        xdotool({"key", "super+alt+space"});
        runUntil([&] { return holder.output().find("press") != std::string::npos; });
    }
    EXPECT_EQ(presses, 1);

    hotKey->registerHotKey(); // again, then gone with the controller
    hotKey.reset();
    ChildProcess holder({HOT_KEY_HOLDER});
    EXPECT_EQ(startHolder(holder), "ready");
}

TEST_F(X11HotKey, AKeyAnotherProgramHoldsIsLoggedOnceAndRaisesNoXError)
{
    ChildProcess holder({HOT_KEY_HOLDER});
    ASSERT_EQ(startHolder(holder), "ready");
    QtWarnings warnings;
    hotKey->registerHotKey();
    EXPECT_THAT(log.lines, ElementsAre("Hot key Alt+Super+Space is taken by another program"));
    // The refusal would reach Qt only as an event; let the loop run over it.
    xdotool({"key", "super+alt+space"});
    runUntil([&] { return holder.output().find("press") != std::string::npos; });
    EXPECT_EQ(presses, 0);
    EXPECT_THAT(QtWarnings::lines, ::testing::Not(::testing::Contains(HasSubstr("XCB error"))));
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
} // namespace brimvale
