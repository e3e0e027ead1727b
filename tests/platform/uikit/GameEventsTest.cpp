/*
 * Checks the order, timing and lifetime rules of the GameEvents bus and of GameEventSubscription,
 * the handle that ends a listener with its owner. Send calls the listeners before it returns, so a
 * listener can subscribe, unsubscribe, send again or destroy objects in the middle of a delivery.
 * The tests write what was heard into one list and compare its exact order.
 */
#include "platform/uikit/GameEvents.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// A component that listens while enabled, the way game components use the bus.
class EventEar : public Component {
    PW_TYPE(EventEar)
public:
    std::vector<std::string>* Heard = nullptr;
    // Subscribing may happen before Heard is assigned: the listener reads Heard only when an event
    // arrives, so it must be set before the first Send.
    void OnEnable() override {
        _sub.Listen(GetWorld(),
                    [this](const std::string& name) { Heard->push_back(GetObject().Name() + ":" + name); });
    }
    // Destroying the object ends the subscription through here, which stops the bus from calling
    // into a component that is gone.
    void OnDisable() override { _sub.Reset(); }

private:
    GameEventSubscription _sub;
};
PW_COMPONENT(EventEar, Component)

TEST(GameEvents, DeliversEveryEventToEveryListenerInSubscriptionOrder) {
    test::TestWorld t;
    GameEvents& bus = t.TheWorld.Get<GameEvents>();
    std::vector<std::string> heard;
    for (const char* who : {"a", "b", "c"}) {
        // who is captured by value because the loop variable changes with each pass; heard is
        // shared by reference.
        bus.Subscribe(
            [&heard, who](const std::string& name) { heard.push_back(std::string(who) + ":" + name); });
    }
    bus.Send("One");
    bus.Send("Two");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:One", "b:One", "c:One", "a:Two", "b:Two", "c:Two"}));
}

TEST(GameEvents, ListenersRemovedDuringDeliveryAreNotCalledAfterwards) {
    test::TestWorld t;
    GameEvents& bus = t.TheWorld.Get<GameEvents>();
    std::vector<std::string> heard;
    // Captured by reference, since the numbers are known only once Subscribe has returned, after
    // the lambdas were made.
    int first = 0;
    int third = 0;
    first = bus.Subscribe([&](const std::string& name) {
        heard.push_back("a:" + name);
        // The lambda goes on reading its captures after removing itself, so the bus has to keep it
        // alive until it returns.
        bus.Unsubscribe(first); // itself
        bus.Unsubscribe(third); // one whose turn has not come
    });
    bus.Subscribe([&](const std::string& name) { heard.push_back("b:" + name); });
    third = bus.Subscribe([&](const std::string& name) { heard.push_back("c:" + name); });
    bus.Send("One");
    bus.Send("Two");
    // Removing the running listener must not make the delivery skip its neighbour: b still hears
    // "One", while c never hears anything.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:One", "b:One", "b:Two"}));
    EXPECT_EQ(bus.ListenerCount(), 1u);
}

TEST(GameEvents, ListenerSubscribedDuringDeliveryHearsOnlyLaterEvents) {
    test::TestWorld t;
    GameEvents& bus = t.TheWorld.Get<GameEvents>();
    std::vector<std::string> heard;
    bool added = false;
    bus.Subscribe([&](const std::string& name) {
        heard.push_back("a:" + name);
        // Without the flag each event would add one more late listener.
        if (!added) {
            added = true;
            bus.Subscribe([&](const std::string& n) { heard.push_back("late:" + n); });
        }
    });
    bus.Send("One");
    bus.Send("Two");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:One", "a:Two", "late:Two"}));
}

TEST(GameEvents, EventSentByAListenerIsDeliveredAtOnceInsideTheOuterDelivery) {
    test::TestWorld t;
    GameEvents& bus = t.TheWorld.Get<GameEvents>();
    std::vector<std::string> heard;
    bus.Subscribe([&](const std::string& name) {
        heard.push_back("a:" + name);
        // Only the outer event is answered; answering "Inner" as well would recurse without end.
        if (name == "Outer") {
            bus.Send("Inner");
        }
    });
    bus.Subscribe([&](const std::string& name) { heard.push_back("b:" + name); });
    bus.Send("Outer");
    // The inner event reaches both listeners before the outer one gets to b, so b hears them in
    // the reverse of the order they were sent.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:Outer", "a:Inner", "b:Inner", "b:Outer"}));
}

TEST(GameEvents, ListenerWhoseOwnerIsDestroyedDuringDeliveryIsSkipped) {
    test::TestWorld t;
    GameEvents& bus = t.TheWorld.Get<GameEvents>();
    std::vector<std::string> heard;
    Object* victim = nullptr;
    t.Make("First")->Add<EventEar>()->Heard = &heard;
    // Subscribed between First and Victim, so the victim is destroyed after First has heard the
    // event and before its own turn. Clearing the pointer keeps the second event from destroying
    // it again.
    bus.Subscribe([&](const std::string&) {
        if (victim != nullptr) {
            t.TheWorld.DestroyImmediate(victim);
            victim = nullptr;
        }
    });
    victim = t.Make("Victim");
    victim->Add<EventEar>()->Heard = &heard;
    t.Make("Last")->Add<EventEar>()->Heard = &heard;

    bus.Send("Boom");
    bus.Send("Again");
    EXPECT_EQ(heard, (std::vector<std::string>{"First:Boom", "Last:Boom", "First:Again", "Last:Again"}));
}

TEST(GameEvents, TraceLogsEverySentEvent) {
    WorldOptions options = test::TestWorld::DefaultOptions();
    options.Trace = true;
    test::TestWorld t(options);
    t.TheWorld.Get<GameEvents>().Send("LoadUI");
    EXPECT_TRUE(t.Log.Has(LogLevel::Log, "game-event: LoadUI"));

    test::TestWorld quiet;
    quiet.TheWorld.Get<GameEvents>().Send("LoadUI");
    // With the default options sending writes nothing at this level, so the line above comes from
    // Trace alone.
    EXPECT_EQ(quiet.Log.Count(LogLevel::Log), 0);
}

TEST(GameEventSubscription, EndsWithItsOwnerAndOutlivesTheBusSafely) {
    // Declared outside the block so that it is still there when the world and its bus are
    // destroyed.
    GameEventSubscription outlives;
    {
        test::TestWorld t;
        GameEvents& bus = t.TheWorld.Get<GameEvents>();
        int calls = 0;
        {
            // Leaving the inner block unsubscribes, so "B" is not counted.
            GameEventSubscription scoped(bus, [&](const std::string&) { ++calls; });
            EXPECT_TRUE(scoped.IsActive());
            bus.Send("A");
        }
        bus.Send("B");
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(bus.ListenerCount(), 0u);
        outlives.Listen(t.TheWorld, [](const std::string&) {});
        EXPECT_EQ(bus.ListenerCount(), 1u);
    }
    // The world and its bus are gone: the subscription reads as ended and resets quietly.
    EXPECT_FALSE(outlives.IsActive());
    outlives.Reset();
}

} // namespace
} // namespace pw
