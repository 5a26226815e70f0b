// Event channels: notification order, the safe raise helpers, the listener components and the key source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestTypes.h"
#include "engine/input/Input.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/Quenlo.Utils/GameEventExtensionMethods.h"
#include "src/Quenlo.Utils/GameEventListener.h"
#include "src/Quenlo.Utils/InputToAction.h"

using engine::Object;
using engine::Ref;
using engine::SceneObject;
using namespace Quenlo::Utils;

namespace {

// Base for the channel and listener tests. Subscribers append to the trace, which turns the order
// of notification into a list that can be compared.
class GameEventTest : public engine::testing::RuntimeTest {
protected:
    template <class C = GameEvent>
    C& Channel() {
        // Every channel gets the same asset name but is a separate object, so tests with two
        // channels tell them apart by address.
        return *rt().CreateAsset<C>("Channel");
    }
    std::vector<std::string> trace;
};

TEST_F(GameEventTest, ARaiseWithoutASenderReachesOnlyThePlainSubscribers) {
    auto& channel = Channel<IntGameEvent>();
    Keep(channel.OnRaised.Add([&] { trace.push_back("plain"); }));
    Keep(channel.OnRaisedWithSender.Add([&](Object*) { trace.push_back("sender"); }));
    Keep(channel.OnRaisedWithArgsSender.Add([&](Object*, int32_t) { trace.push_back("value"); }));

    // The three lists are separate, and the overload picks how far a raise reaches: no argument
    // runs the plain list, a sender adds the second, and a value adds the third.
    channel.Raise();
    EXPECT_EQ(trace, (std::vector<std::string>{"plain"}));

    trace.clear();
    channel.Raise(nullptr);  // an empty sender still counts as a sender raise
    EXPECT_EQ(trace, (std::vector<std::string>{"plain", "sender"}));
}

TEST_F(GameEventTest, ATypedRaiseRunsAllPlainThenAllSenderThenAllValueSubscribers) {
    auto& channel = Channel<StringGameEvent>();
    // Any engine object can be a sender; a second channel is simply a convenient one whose address
    // the subscribers can compare.
    auto& sender = Channel<GameEvent>();
    // Subscribed interleaved and in reverse: the order of the lists decides, not the order of subscribing.
    Keep(channel.OnRaisedWithArgsSender.Add([&](Object* s, const std::string& v) {
        trace.push_back("value1 " + v + (s == &sender ? " from sender" : ""));
    }));
    Keep(channel.OnRaisedWithSender.Add(
        [&](Object* s) { trace.push_back(std::string("sender1") + (s == &sender ? " ok" : "")); }));
    Keep(channel.OnRaised.Add([&] { trace.push_back("plain1"); }));
    Keep(channel.OnRaisedWithArgsSender.Add([&](Object*, const std::string& v) { trace.push_back("value2 " + v); }));
    Keep(channel.OnRaisedWithSender.Add([&](Object*) { trace.push_back("sender2"); }));
    Keep(channel.OnRaised.Add([&] { trace.push_back("plain2"); }));

    channel.Raise(&sender, "hello");
    EXPECT_EQ(trace, (std::vector<std::string>{"plain1", "plain2", "sender1 ok", "sender2", "value1 hello from sender",
                                               "value2 hello"}));
}

TEST_F(GameEventTest, SafeRaiseIgnoresAnEmptyOrDestroyedChannel) {
    using GameEventExtensionMethods::SafeRaise;
    auto& channel = Channel<IntGameEvent>();
    int plain = 0, withSender = 0, values = 0;
    Keep(channel.OnRaised.Add([&] { ++plain; }));
    Keep(channel.OnRaisedWithSender.Add([&](Object*) { ++withSender; }));
    Keep(channel.OnRaisedWithArgsSender.Add([&](Object*, int32_t v) { values += v; }));

    Ref<IntGameEvent> ref(&channel);
    SafeRaise(ref);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(withSender, 0);  // the one-argument form is a plain raise
    SafeRaise(ref, nullptr);
    SafeRaise(ref, nullptr, 5);
    // The raw pointer form behaves like the reference form. The three calls with a sender bring
    // plain to 1 + 3 = 4 and senders to 3, and the values add up to 5 + 2 = 7.
    SafeRaise(&channel, nullptr, 2);
    EXPECT_EQ(plain, 4);
    EXPECT_EQ(withSender, 3);
    EXPECT_EQ(values, 7);

    Ref<GameEvent> empty;
    SafeRaise(empty);
    SafeRaise(empty, nullptr);
    // The cast gives the null a channel type, which the call needs to choose an overload.
    SafeRaise(static_cast<GameEvent*>(nullptr));
    rt().Destroy(&channel);
    rt().Step(1.0 / 60);
    // The reference still names the channel, but the step has completed its destruction, so both
    // calls must return without reaching a subscriber.
    SafeRaise(ref);
    SafeRaise(ref, nullptr, 1);
    EXPECT_EQ(plain, 4);
}

using Tests::Counter;

TEST_F(GameEventTest, AListenerRunsItsListWhileEnabledOnly) {
    auto& channel = Channel();
    SceneObject& o = rt().CreateDormantObject("Listener", nullptr, rt().CreateScene("Main"));
    // Dormant, because the listener subscribes when it is enabled and needs its channel by then.
    auto* listener = o.AddComponent<GameEventListener>();
    auto* counter = o.AddComponent<Counter>();
    listener->channel = &channel;
    ASSERT_TRUE(listener->OnEventRaise.AddCall(counter, "Count"));  // wired as content wires it
    rt().BringToLife(o);

    channel.Raise();
    // The listener is on the plain list, which a raise with a sender also runs, so each raise
    // counts once.
    channel.Raise(listener);
    EXPECT_EQ(counter->count, 2);
    listener->SetEnabled(false);
    channel.Raise();
    EXPECT_EQ(counter->count, 2);
    // Disabling removes the subscription itself rather than ignoring the calls, so the channel
    // holds nothing for a disabled listener.
    EXPECT_TRUE(channel.OnRaised.Empty());
    listener->SetEnabled(true);
    channel.Raise();
    EXPECT_EQ(counter->count, 3);
}

TEST_F(GameEventTest, ListenersWithoutChannelsSubscribeNothing) {
    auto& channel = Channel();
    SceneObject& o = rt().CreateObject("Listeners");
    auto* single = o.AddComponent<GameEventListener>();
    auto* multi = o.AddComponent<MultiGameEventsListener>();
    int heard = 0;
    Keep(single->OnEventRaise.AddListener([&] { ++heard; }));
    Keep(multi->onEventRaise.AddListener([&] { ++heard; }));
    // Both listeners went live without a channel. Switching them off and on runs the unsubscribing
    // and subscribing paths again with nothing assigned.
    single->SetEnabled(false);
    single->SetEnabled(true);
    multi->SetEnabled(false);
    multi->SetEnabled(true);
    channel.Raise();
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(channel.OnRaised.Empty());
}

TEST_F(GameEventTest, AMultiListenerHearsEveryChannelAndAChannelListedTwiceTwice) {
    auto& a = Channel();
    auto& b = Channel();
    SceneObject& o = rt().CreateDormantObject("Multi", nullptr, rt().CreateScene("Main"));
    auto* multi = o.AddComponent<MultiGameEventsListener>();
    // One subscription is made per entry: the empty one is skipped and the repeated channel gets
    // two. Raising b therefore adds 1 and raising a adds 2, for a total of 3.
    multi->gameEvents = {Ref<GameEvent>(&a), Ref<GameEvent>(), Ref<GameEvent>(&b), Ref<GameEvent>(&a)};
    int heard = 0;
    Keep(multi->onEventRaise.AddListener([&] { ++heard; }));
    rt().BringToLife(o);

    b.Raise();
    EXPECT_EQ(heard, 1);
    a.Raise();
    EXPECT_EQ(heard, 3);
    multi->SetEnabled(false);
    a.Raise();
    b.Raise();
    EXPECT_EQ(heard, 3);
    // Both subscriptions to the repeated channel have to go; removing one per channel would leave
    // the other behind.
    EXPECT_TRUE(a.OnRaised.Empty());
}

TEST_F(GameEventTest, ADestroyedListenerIsNeverCalledAgain) {
    auto& channel = Channel();
    SceneObject& o = rt().CreateDormantObject("Listener", nullptr, rt().CreateScene("Main"));
    auto* listener = o.AddComponent<GameEventListener>();
    listener->channel = &channel;
    int heard = 0;
    Keep(listener->OnEventRaise.AddListener([&] { ++heard; }));
    rt().BringToLife(o);
    rt().Destroy(&o);
    // After this step the listener is gone while its channel lives on, so a subscription left
    // behind would point at a destroyed component.
    rt().Step(1.0 / 60);
    channel.Raise();
    EXPECT_EQ(heard, 0);
}

TEST_F(GameEventTest, InputToActionRunsItsListInTheFrameTheKeyGoesDown) {
    auto& input = rt().Service<engine::Input>();
    SceneObject& o = rt().CreateObject("Shortcut");
    auto* shortcut = o.AddComponent<InputToAction>();
    shortcut->inputKey = engine::Key::K;
    int actions = 0;
    Keep(shortcut->onActionEvent.AddListener([&] { ++actions; }));

    input.Driver().PressKey(engine::Key::J);
    // A different key goes down first, to show that the action depends on the chosen key and not
    // on just any press.
    rt().Step(1.0 / 60);
    EXPECT_EQ(actions, 0);
    input.Driver().PressKey(engine::Key::K);
    rt().Step(1.0 / 60);
    EXPECT_EQ(actions, 1);
    rt().StepFrames(3);  // held, not down again
    EXPECT_EQ(actions, 1);
    input.Driver().ReleaseKey(engine::Key::K);
    // Released and pressed again with no frame between, which still counts as a new press. The
    // three frames that follow add only one action, since the key is then held.
    input.Driver().PressKey(engine::Key::K);
    rt().StepFrames(3);
    EXPECT_EQ(actions, 2);
}

}  // namespace
