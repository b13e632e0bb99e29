/*
 * Checks two kinds of task queue: ManualScheduler, whose time and tasks move only when the test
 * says so, and ThreadSerialQueue, which runs tasks on a thread of its own. Manual tests read
 * results directly after moving the time. Threaded tests pass results back through promises, or
 * read plain variables only once a promise, stop or the queue's destruction shows that the writing
 * is done. Handles of delayed and repeating tasks are normally kept in variables, because dropping
 * a handle cancels its task.
 */
#include "support/ManualScheduler.h"
#include "support/ThreadSerialQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

TEST(ManualScheduler, RunsTasksByDueTimeThenPostingOrderAcrossQueues)
{
    ManualScheduler scheduler;
    Executor& media = scheduler.makeQueue("media");
    std::vector<std::string> order;
    // Posted first but due last: due time decides across both queues, and posting order only
    // breaks ties, as for the two now tasks.
    auto late = scheduler.mainQueue().postAfter(200ms, [&] { order.push_back("main 0.2"); });
    auto early = media.postAfter(100ms, [&] { order.push_back("media 0.1"); });
    scheduler.mainQueue().post([&] { order.push_back("main now"); });
    media.post([&] { order.push_back("media now"); });

    EXPECT_TRUE(order.empty()) << "nothing runs until the test moves the scheduler";
    scheduler.runReady();
    EXPECT_THAT(order, ElementsAre("main now", "media now"));
    scheduler.advanceBy(150ms);
    EXPECT_THAT(order, ElementsAre("main now", "media now", "media 0.1"));
    // Brings the total to exactly 200 ms; a task due at that instant runs.
    scheduler.advanceBy(50ms);
    EXPECT_THAT(order, ElementsAre("main now", "media now", "media 0.1", "main 0.2"));
}

TEST(ManualScheduler, ClockReadsTheTimeOfTheRunningTask)
{
    ManualScheduler scheduler;
    const Timestamp start = scheduler.now();
    double seenAt = -1;
    auto handle = scheduler.mainQueue().postAfter(160ms, [&] { seenAt = scheduler.now() - start; });
    // One jump of a second passes the task due at 160 ms, which must read its own due time, not
    // the end of the jump.
    scheduler.advanceBy(1s);
    // Timestamps near today's date carry about 0.1 µs of precision.
    EXPECT_NEAR(seenAt, 0.16, 1e-6);
    EXPECT_NEAR(scheduler.now() - start, 1.0, 1e-6);
}

TEST(ManualScheduler, CancelledOrDroppedTasksDoNotRun)
{
    ManualScheduler scheduler;
    int runs = 0;
    auto cancelled = scheduler.mainQueue().postAfter(10ms, [&] { ++runs; });
    cancelled.cancel();
    scheduler.mainQueue().postAfter(10ms, [&] { ++runs; }); // handle dropped at once
    EXPECT_FALSE(cancelled.isPending());
    // Cancelled tasks leave the count at once, not when their time comes.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    scheduler.advanceBy(1s);
    EXPECT_EQ(runs, 0);
}

TEST(ManualScheduler, RepeatingTimerFiresEveryIntervalUntilCancelled)
{
    ManualScheduler scheduler;
    std::vector<double> firedAt;
    const Timestamp start = scheduler.now();
    TaskHandle timer = scheduler.mainQueue().repeatEvery(500ms, [&] {
        firedAt.push_back(scheduler.now() - start);
        // Cancels from inside its own callback, which must also stop the next firing: 0.5, 1.0 and
        // 1.5 seconds, then nothing for the rest of the ten.
        if (firedAt.size() == 3) timer.cancel();
    });
    scheduler.advanceBy(10s);
    ASSERT_EQ(firedAt.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(firedAt[i], 0.5 * double(i + 1), 1e-6);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(ManualScheduler, AdvanceToNextTaskSkipsToTheNextDueTime)
{
    ManualScheduler scheduler;
    bool ran = false;
    auto handle = scheduler.mainQueue().postAfter(2500ms, [&] { ran = true; });
    EXPECT_TRUE(scheduler.advanceToNextTask());
    EXPECT_TRUE(ran);
    EXPECT_EQ(scheduler.elapsed(), 2500ms);
    EXPECT_FALSE(scheduler.advanceToNextTask());
}

TEST(ThreadSerialQueue, RunsTasksInOrderOnItsOwnThread)
{
    ThreadSerialQueue queue("test.media");
    std::vector<int> order;
    std::promise<std::thread::id> done;
    for (int i = 0; i < 100; ++i)
        queue.post([&order, i] { order.push_back(i); });
    // Posted last on a serial queue, so once its value arrives the hundred pushes are done and
    // order can be read here.
    queue.post([&] { done.set_value(std::this_thread::get_id()); });
    const auto worker = done.get_future().get();
    EXPECT_NE(worker, std::this_thread::get_id());
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
}

TEST(ThreadSerialQueue, DelayedTaskRunsAfterEarlierOnesAndCancelledOneNever)
{
    ThreadSerialQueue queue("test.queue");
    std::vector<std::string> order;
    std::promise<void> done;
    // Due well before the delayed task, so it would show up in order if cancelling had failed.
    auto cancelled = queue.postAfter(1ms, [&] { order.push_back("cancelled"); });
    cancelled.cancel();
    auto delayed = queue.postAfter(20ms, [&] {
        order.push_back("delayed");
        done.set_value();
    });
    queue.post([&] { order.push_back("now"); });
    done.get_future().wait();
    EXPECT_THAT(order, ElementsAre("now", "delayed"));
}

TEST(ThreadSerialQueue, RepeatingTimerRunsUntilCancelled)
{
    ThreadSerialQueue queue("test.timer");
    int ticks = 0; // touched on the queue's thread only
    std::promise<void> third;
    TaskHandle timer;
    // Arm and cancel on the queue itself, so that the third tick is the last one it may run.
    queue.post([&] {
        timer = queue.repeatEvery(1ms, [&] {
            if (++ticks == 3) {
                timer.cancel();
                third.set_value();
            }
        });
    });
    third.get_future().wait();
    // A cancelled timer that was already re-armed must not fire again, however long we wait.
    std::promise<int> later;
    // Reads ticks on the queue, the one thread that touches it, and hands the value over.
    auto reader = queue.postAfter(10ms, [&] { later.set_value(ticks); });
    EXPECT_EQ(later.get_future().get(), 3);
}

TEST(ThreadSerialQueue, StopFinishesTheWorkAskedForAndDropsTimersAndLaterWork)
{
    ThreadSerialQueue queue("test.stop");
    std::vector<std::string> order; // read only after the thread has ended
    for (int i = 0; i < 50; ++i)
        queue.post([&order, i] { order.push_back(std::to_string(i)); });
    // The inner task is posted only when the outer one runs, perhaps after stop was called, and
    // still counts as work asked for: 50 numbers plus this make 51.
    queue.post([&] { queue.post([&] { order.push_back("its last step"); }); });
    auto timer = queue.repeatEvery(1h, [&] { order.push_back("never: a timer"); });
    auto delayed = queue.postAfter(1h, [&] { order.push_back("never: delayed"); });

    EXPECT_TRUE(queue.stop(10s)) << "returns without waiting for the delayed work";
    queue.post([&] { order.push_back("never: after the stop"); });
    ASSERT_EQ(order.size(), 51u);
    EXPECT_EQ(order[49], "49");
    EXPECT_EQ(order[50], "its last step");
    EXPECT_TRUE(queue.stop(10s)) << "a second stop answers at once";
}

TEST(ThreadSerialQueue, StopWaitsOnlySoLongForATaskThatHangs)
{
    auto hang = std::make_shared<std::promise<void>>();
    std::shared_future<void> never = hang->get_future().share();
    std::promise<void> started;
    ThreadSerialQueue queue("test.hang");
    // Holds its own copy of the future, since the task may outlive the stop that gave up on it.
    // started is used only before the wait.
    queue.post([never, &started] {
        started.set_value();
        never.wait();
    });
    started.get_future().wait();
    EXPECT_FALSE(queue.stop(20ms)) << "the hung task is left to finish on its own";
    hang->set_value(); // lets the thread that was left behind end before the test does
}

// Runs `onDestruction` when the task that holds it is destroyed, run or not.
class DestructionSignal {
public:
    explicit DestructionSignal(std::function<void()> onDestruction)
        : onDestruction_(std::move(onDestruction))
    {
    }
    // A copy would run onDestruction a second time when it was destroyed.
    DestructionSignal(const DestructionSignal&) = delete;
    DestructionSignal& operator=(const DestructionSignal&) = delete;
    ~DestructionSignal() { onDestruction_(); }

private:
    std::function<void()> onDestruction_;
};

TEST(ThreadSerialQueue, DestructionLetsTheRunningTaskFinishAndDropsWhatIsPendingUnrun)
{
    auto queue = std::make_unique<ThreadSerialQueue>("test.destroy");
    std::promise<void> started;
    std::promise<void> pendingDropped;
    bool runningFinished = false; // read after the thread has ended
    bool pendingRan = false;
    queue->post([&] {
        started.set_value();
        // Finishes only once destruction is under way: dropping the pending task lets it go on.
        pendingDropped.get_future().wait();
        runningFinished = true;
    });
    auto signal = std::make_shared<DestructionSignal>([&] { pendingDropped.set_value(); });
    queue->post([&pendingRan, signal] { pendingRan = true; });
    // Due in an hour, so destruction must drop it without waiting.
    auto delayed = queue->postAfter(1h, [&pendingRan] { pendingRan = true; });
    signal.reset(); // the pending task now holds the only reference
    started.get_future().wait();

    // The running task ends only after the pending task is destroyed, so the queue must drop
    // pending work before it waits for the thread; the other order would hang here.
    queue.reset();
    EXPECT_TRUE(runningFinished) << "destruction waits for the running task";
    EXPECT_FALSE(pendingRan);
}

TEST(ThreadSerialQueue, AServiceReleasedWhileItsTaskRunsGoesAfterTheTaskOnTheQueueAndMayStillPost)
{
    ThreadSerialQueue queue("test.release");
    std::promise<void> started;
    std::promise<void> released;
    std::promise<std::string> goodbye;
    bool taskFinished = false; // written and read on the queue's thread
    std::promise<bool> finishedBeforeDestruction;
    // A service that posts its last word to the queue as it goes, as a service cancelling its
    // timer does; it must not find the queue locked by the task that held it.
    auto service = std::make_shared<DestructionSignal>([&] {
        finishedBeforeDestruction.set_value(taskFinished);
        queue.post([&] { goodbye.set_value("posted while going"); });
    });
    // held shares ownership with service, so after the owner's reset the task is the last holder
    // and the service is destroyed on the queue's thread.
    queue.post([&, held = service] {
        started.set_value();
        released.get_future().wait();
        taskFinished = true;
    });
    started.get_future().wait();
    service.reset(); // the owner lets go while the task runs
    // Must follow the reset: let go earlier, the task could finish first and the service would be
    // destroyed on the test's thread.
    released.set_value();

    EXPECT_TRUE(finishedBeforeDestruction.get_future().get());
    auto word = goodbye.get_future();
    // A limit on the wait turns a deadlock into a failed test.
    ASSERT_EQ(word.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(word.get(), "posted while going");
}

TEST(ThreadSerialQueue, DestroyedFromItsOwnTaskNeitherJoinsItselfNorCrashes)
{
    auto queue = std::make_unique<ThreadSerialQueue>("test.self");
    std::promise<void> destroyed;
    queue->post([&] {
        // Destroys the queue on its own worker thread, where joining would mean waiting for
        // itself. The task's captures must stay alive after that, because the next line still uses
        // destroyed.
        queue.reset();
        destroyed.set_value();
    });
    EXPECT_EQ(destroyed.get_future().wait_for(10s), std::future_status::ready);
}

} // namespace
} // namespace brimvale
