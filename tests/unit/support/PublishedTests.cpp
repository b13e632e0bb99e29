/*
 * Checks the order in which a published value signals, delivers and stores, how long subscriptions
 * last, and the helpers that filter a stream. A subscriber is called at once with the current
 * value and then at each set until its token ends, so several expected lists start with the
 * initial value.
 */
#include "support/Published.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimvale {
namespace {

using ::testing::ElementsAre;

struct Owner {
    WillChangeSignal willChange;
    // Takes the address of the signal, so the signal must be declared first.
    Published<int> count{0, &willChange};
};

TEST(Published, AssignmentSendsWillChangeThenDeliversThenStores)
{
    Owner owner;
    std::vector<std::string> events;
    // Connecting calls nothing, unlike subscribing, so the first event is deliver 0. Both handlers
    // still read the old value 0 while 5 is on its way.
    auto willChange = owner.willChange.connect([&] { events.push_back("will change, stored " + std::to_string(owner.count.get())); });
    auto stream = owner.count.subscribe([&](int value) {
        events.push_back("deliver " + std::to_string(value) + ", stored " + std::to_string(owner.count.get()));
    });

    owner.count.set(5);

    EXPECT_THAT(events, ElementsAre("deliver 0, stored 0", "will change, stored 0", "deliver 5, stored 0"));
    EXPECT_EQ(owner.count.get(), 5);
}

TEST(Published, NewSubscriberGetsCurrentValueAtOnce)
{
    Published<std::string> name{"first"};
    name.set("second");
    std::vector<std::string> seen;
    auto token = name.subscribe([&](const std::string& value) { seen.push_back(value); });
    EXPECT_THAT(seen, ElementsAre("second"));
}

TEST(Published, SubscriptionEndsWithItsTokenAndMovesWithIt)
{
    Published<int> value{0};
    std::vector<int> seen;
    Subscription kept;
    {
        auto token = value.subscribe([&](int v) { seen.push_back(v); });
        kept = std::move(token);
    } // the moved-from token ends nothing
    value.set(1);
    kept.reset();
    value.set(2);
    EXPECT_THAT(seen, ElementsAre(0, 1));
}

TEST(Published, HandlerMayUnsubscribeAnotherDuringDelivery)
{
    Published<int> value{0};
    std::vector<std::string> seen;
    Subscription second;
    auto first = value.subscribe([&](int v) {
        seen.push_back("first " + std::to_string(v));
        // Ends a subscription that was live when the delivery of 1 began; it is skipped in that
        // same delivery.
        if (v == 1) second.reset();
    });
    second = value.subscribe([&](int v) { seen.push_back("second " + std::to_string(v)); });
    value.set(1);
    EXPECT_THAT(seen, ElementsAre("first 0", "second 0", "first 1"));
}

TEST(Published, DidSetRunsAfterTheValueIsStored)
{
    int storedWhenDidSetRan = -1;
    Published<int>* self = nullptr;
    // The callback reaches the object through self, which is set only after construction, so the
    // callback must not run before the first set.
    Published<int> value{0, nullptr, [&](const int&) { storedWhenDidSetRan = self->get(); }};
    self = &value;
    value.set(3);
    EXPECT_EQ(storedWhenDidSetRan, 3);
}

TEST(Published, AssignFromFeedsEveryValueIntoTheTarget)
{
    Published<int> source{1};
    Published<int> target{0};
    target.assignFrom(source);
    EXPECT_EQ(target.get(), 1);
    source.set(7);
    EXPECT_EQ(target.get(), 7);
}

TEST(StreamHelpers, RemoveDuplicatesPassesOnlyChanges)
{
    Published<int> value{1};
    std::vector<int> seen;
    auto token = value.subscribe(removeDuplicates<int>([&](const int& v) { seen.push_back(v); }));
    // With the 1 from subscribing the stream is 1, 1, 1, 2, 2, 1. Only the previous value is
    // compared, so the later 1 passes.
    for (int v : {1, 1, 2, 2, 1}) value.set(v);
    EXPECT_THAT(seen, ElementsAre(1, 2, 1));
}

TEST(StreamHelpers, FilterKeepsMatchingValues)
{
    Published<bool> expanded{false};
    int collapses = 0;
    // Duplicates go first: with the filter outside, only false would reach the duplicate check and
    // it would pass just once instead of three times.
    auto token = expanded.subscribe(
        removeDuplicates<bool>(filter<bool>([](bool v) { return !v; }, [&](const bool&) { ++collapses; })));
    for (bool v : {true, true, false, false, true, false}) expanded.set(v);
    EXPECT_EQ(collapses, 3); // at subscription, and at each of the two collapses
}

} // namespace
} // namespace brimvale
