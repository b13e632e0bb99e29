/*
 * Exercises the queue from the test's main thread, where posted tasks run only while runUntil
 * waits for a condition. Tasks record themselves in local variables captured by reference, so each
 * test waits for its expected entries before those locals go away. Between them the tests cover
 * posting from another thread, the order of due tasks, and delayed or repeating tasks ended
 * through their handles.
 */
#include "platform/qt/QtMainQueue.h"
#include "RunUntil.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

TEST(QtMainQueue, TasksPostedFromAnyThreadRunInOrderOnTheMainThread)
{
    QtMainQueue queue;
    std::vector<int> order;
    std::vector<bool> onMain;
    std::thread other([&] {
        for (int i = 0; i < 3; ++i) {
            queue.post([&, i] {
                order.push_back(i);
                onMain.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
            });
        }
    });
    // Joining first means all three posts are made before the wait begins, and only the tasks
    // touch the vectors.
    other.join();
    runUntil([&] { return order.size() == 3; });
    EXPECT_THAT(order, ElementsAre(0, 1, 2));
    EXPECT_THAT(onMain, ElementsAre(true, true, true));
}

TEST(QtMainQueue, TaskDueNowKeepsItsPlaceAmongTasksPostedNow)
{
    QtMainQueue queue;
    std::vector<std::string> order;
    auto first = queue.postAfter(0ms, [&] { order.push_back("after zero"); });
    queue.post([&] { order.push_back("posted next"); });
    auto negative = queue.postAfter(-5ms, [&] { order.push_back("after a negative delay"); });
    queue.post([&] { order.push_back("posted last"); });
    runUntil([&] { return order.size() == 4; });
    EXPECT_THAT(order, ElementsAre("after zero", "posted next", "after a negative delay", "posted last"));
}

TEST(QtMainQueue, CancelledDelayedTaskNeverRunsAndOthersDo)
{
    QtMainQueue queue;
    std::vector<std::string> ran;
    auto cancelled = queue.postAfter(5ms, [&] { ran.push_back("cancelled"); });
    auto kept = queue.postAfter(20ms, [&] { ran.push_back("kept"); });
    cancelled.cancel();
    // The cancelled task was due at 5 ms and the kept one at 20 ms, so a failed cancel would
    // normally show up first.
    runUntil([&] { return !ran.empty(); });
    EXPECT_THAT(ran, ElementsAre("kept"));
}

TEST(QtMainQueue, RepeatingTimerStopsOnceItsHandleIsGone)
{
    QtMainQueue queue;
    int ticks = 0;
    {
        TaskHandle timer = queue.repeatEvery(2ms, [&] { ++ticks; });
        runUntil([&] { return ticks >= 3; });
    }
    const int atCancel = ticks;
    bool later = false;
    // At 2 ms a tick, 30 ms leaves room for about fifteen more ticks if the timer were still
    // alive.
    auto marker = queue.postAfter(30ms, [&] { later = true; });
    runUntil([&] { return later; });
    EXPECT_EQ(ticks, atCancel);
}

} // namespace
} // namespace brimvale
