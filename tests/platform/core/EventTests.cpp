/*
 * Checks the order and timing rules of the event type, above all what happens when the list of
 * listeners changes while it is being called. Listeners record their calls in local variables,
 * which the tests compare after each raise.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"

using namespace engine;

TEST(Event, RaiseWithoutListenersDoesNothing) {
    Event<int> e;
    e.Raise(1);
    EXPECT_EQ(e.ListenerCount(), 0);
}

TEST(Event, MulticastInSubscriptionOrderAndUnsubscribeByToken) {
    Event<int> e;
    std::vector<int> calls;
    // Each entry is value * 10 + listener number, so 12 means that the second listener received 1.
    EventToken a = e.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    EventToken b = e.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    e.Raise(1);
    e.Unsubscribe(a);
    // Unsubscribing also empties the caller's token, which is why a second call with it finds
    // nothing to remove.
    EXPECT_FALSE(a);
    e.Raise(2);
    e.Unsubscribe(a); // twice is harmless
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 22}));
    EXPECT_EQ(e.ListenerCount(), 1);
    e.Unsubscribe(b);
    EXPECT_EQ(e.ListenerCount(), 0);
}

TEST(Event, ListenersAddedDuringRaiseRunFromTheNextRaise) {
    Event<> e;
    int added = 0, outer = 0;
    e.Subscribe([&] {
        ++outer;
        if (outer == 1) e.Subscribe([&] { ++added; });
    });
    e.Raise();
    EXPECT_EQ(added, 0);
    e.Raise();
    EXPECT_EQ(added, 1);
    EXPECT_EQ(e.ListenerCount(), 2);
}

TEST(Event, ListenerRemovedDuringRaiseIsNotCalledLaterInThatRaise) {
    Event<> e;
    EventToken second;
    int secondCalls = 0;
    // The token is captured by reference, because it is assigned only after this listener is
    // subscribed.
    e.Subscribe([&] { e.Unsubscribe(second); });
    second = e.Subscribe([&] { ++secondCalls; });
    e.Raise();
    EXPECT_EQ(secondCalls, 0);
}

TEST(Event, ListenerMayRemoveItselfAndNestedRaisesWork) {
    Event<int> e;
    EventToken self;
    std::vector<int> calls;
    // The captured vector keeps its data on the heap, so reading it after the removal checks that
    // the closure itself is still alive.
    self = e.Subscribe([&, captured = std::vector<int>(100, 7)](int depth) {
        calls.push_back(depth);
        e.Unsubscribe(self);
        // The closure's captures must still be valid after removing itself.
        calls.push_back(captured[99]);
        // The nested raise must skip this listener, so depth 1 never appears in the calls.
        if (depth == 0) e.Raise(1);
    });
    int other = 0;
    e.Subscribe([&](int) { ++other; });
    e.Raise(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 7}));
    EXPECT_EQ(other, 2); // nested raise plus the outer one
    EXPECT_EQ(e.ListenerCount(), 1);
}
