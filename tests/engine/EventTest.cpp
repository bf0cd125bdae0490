/*
 * Pins down what an event does when its set of listeners changes while a raise is still running:
 * one added, one removed, all cleared, or a second raise started from inside a handler. Handlers
 * write to locals captured by reference, and the expected call order is compared after the raises.
 * The last test covers a subscription object that ties a listener to a scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using namespace Engine;

namespace {

using Calls = std::vector<std::string>;

TEST(EventTest, RaisesListenersInOrderWithTheArguments) {
    Event<int, const std::string&> event;
    Calls calls;
    event.Add([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    event.Add([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    event.Invoke(1, "x");
    EXPECT_EQ(calls, (Calls{"a1x", "b1x"}));
    EXPECT_EQ(event.ListenerCount(), 2);
}

TEST(EventTest, ListenerAddedDuringARaiseWaitsForTheNext) {
    Event<> event;
    Calls calls;
    bool added = false;
    event.Add([&] {
        calls.push_back("first");
        if (!added) {
            added = true;
            event.Add([&] { calls.push_back("late"); });
        }
    });
    event.Invoke();
    EXPECT_EQ(calls, (Calls{"first"}));
    event.Invoke();
    EXPECT_EQ(calls, (Calls{"first", "first", "late"}));
}

TEST(EventTest, ListenerRemovedDuringARaiseIsNotCalledAfterwards) {
    Event<> event;
    Calls calls;
    // Captured by reference because the id exists only once the later Add returns; the first
    // handler reads it at raise time.
    ListenerId second = 0;
    event.Add([&] {
        calls.push_back("first");
        event.Remove(second);
    });
    second = event.Add([&] { calls.push_back("second"); });
    event.Add([&] { calls.push_back("third"); });
    event.Invoke();
    EXPECT_EQ(calls, (Calls{"first", "third"}));
    EXPECT_EQ(event.ListenerCount(), 2);
}

TEST(EventTest, ListenerMayRemoveItselfWhileRunning) {
    Event<> event;
    Calls calls;
    ListenerId self = 0;
    std::string captured = "kept alive";
    // The string is captured by value, so it lives inside the handler that Remove takes away a
    // line before it is read.
    self = event.Add([&, captured] {
        event.Remove(self);
        calls.push_back(captured);  // the handler's captures outlive its removal
    });
    event.Add([&] { calls.push_back("next"); });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (Calls{"kept alive", "next", "next"}));
}

TEST(EventTest, ClearDuringARaiseStopsTheRest) {
    Event<> event;
    Calls calls;
    event.Add([&] {
        calls.push_back("first");
        event.Clear();
    });
    event.Add([&] { calls.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(calls, (Calls{"first"}));
    EXPECT_FALSE(event.HasListeners());
}

TEST(EventTest, NestedRaiseReachesEveryListenerOnce) {
    Event<int> event;
    Calls calls;
    event.Add([&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        // Only depth 0 raises again, which ends the recursion. The inner raise finishes inside a's
        // call, so b1 is recorded before b0.
        if (depth == 0) event.Invoke(1);
    });
    event.Add([&](int depth) { calls.push_back("b" + std::to_string(depth)); });
    event.Invoke(0);
    EXPECT_EQ(calls, (Calls{"a0", "a1", "b1", "b0"}));
}

TEST(EventTest, SubscriptionRemovesItsListenerWhenItEnds) {
    Event<> event;
    int calls = 0;
    {
        Subscription sub(event, [&] { ++calls; });
        EXPECT_TRUE(sub.IsActive());
        event.Invoke();
        // The move hands the listener over without dropping it: the raises before and after it
        // make 2 calls, and the one after the scope adds none.
        Subscription moved = std::move(sub);
        EXPECT_FALSE(sub.IsActive());
        event.Invoke();
    }
    event.Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(event.HasListeners());
}

}  // namespace
