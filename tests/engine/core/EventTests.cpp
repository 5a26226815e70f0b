// Events: order, snapshot during a raise, removal, duplicates, handlers of destroyed objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

// Records into a vector the test owns, so the values stay readable after the listener is
// destroyed. OnValue does not check out, so it must be set before the event is raised.
struct Listener : Behaviour {
    std::vector<int>* out = nullptr;
    void OnValue(int v) { out->push_back(v); }
};

class EventTest : public engine::testing::RuntimeTest {};

TEST_F(EventTest, HandlersRunInOrderAddedOverASnapshot) {
    Event<int> e;
    std::vector<std::string> seen;
    bool added = false;
    Keep(e.Add([&](int v) { seen.push_back("a" + std::to_string(v)); }));
    Keep(e.Add([&](int v) {
        seen.push_back("b" + std::to_string(v));
        // exchange returns the old flag, so only the first raise adds the late handler. The Add
        // happens inside Invoke, which is the case under test.
        if (!std::exchange(added, true)) Keep(e.Add([&](int w) { seen.push_back("late" + std::to_string(w)); }));
    }));
    e.Invoke(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1"})) << "a handler added during the raise waits";
    seen.clear();
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a2", "b2", "late2"}));
}

TEST_F(EventTest, RemovalDuringARaiseSkipsTheRemovedHandler) {
    Event<> e;
    std::vector<std::string> seen;
    Subscription second;
    // Captures second by reference because it is still empty here; it gets its subscription below,
    // before the first raise.
    Keep(e.Add([&] {
        seen.push_back("first");
        e.Remove(second);
    }));
    second = e.Add([&] { seen.push_back("second"); });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "first"}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST_F(EventTest, DuplicatesRunTwiceAndOneRemovalTakesTheLatestCopy) {
    Event<int> e;
    std::vector<int> out;
    auto& o = rt().CreateObject("l");
    auto* l = o.AddComponent<Listener>();
    l->out = &out;
    e.Add(l, &Listener::OnValue);
    Keep(e.Add([&](int v) { out.push_back(100 + v); }));
    e.Add(l, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_EQ(out, (std::vector<int>{1, 101, 1}));
    e.Remove(l, &Listener::OnValue);
    out.clear();
    // The order tells which copy went: losing the first one instead would give 102, 2.
    e.Invoke(2);
    EXPECT_EQ(out, (std::vector<int>{2, 102})) << "the most recently added copy went";
    e.Remove(l, &Listener::OnValue);
    e.Remove(l, &Listener::OnValue);  // absent: nothing happens
    EXPECT_EQ(e.Count(), 1u);
}

// Past a few dozen handlers an event finds what it removes through an index: the same rules must hold.
TEST_F(EventTest, ALongListKeepsOrderDuplicatesAndRemovalsLikeAShortOne) {
    struct Tagged : Behaviour {
        int id = 0;
        std::vector<int>* out = nullptr;
        Event<int>* event = nullptr;
        Tagged* removesDuringRaise = nullptr;
        void OnValue(int) {
            out->push_back(id);
            // The id is logged before the removal, so the remover itself still shows up in the
            // output.
            if (removesDuringRaise) event->Remove(removesDuringRaise, &Tagged::OnValue);
        }
    };
    Event<int> e;
    std::vector<int> out;
    std::vector<Tagged*> all;
    // Ids follow the order of adding, so the expected output can be built by counting up.
    for (int i = 0; i < 80; ++i) {
        auto* t = rt().CreateObject("t" + std::to_string(i)).AddComponent<Tagged>();
        t->id = i;
        t->out = &out;
        t->event = &e;
        all.push_back(t);
        e.Add(t, &Tagged::OnValue);
    }
    e.Add(all[5], &Tagged::OnValue);  // a second copy, last in the list
    // Passing all[0] ties the lambda to that object. The token is kept because a lambda has no
    // member pointer to remove it by.
    EventToken lambda = e.Add(all[0], [&](int) { out.push_back(1000); });
    // 8 comes right after 7, so the raise has already begun with 8 in its list when 7 removes it.
    all[7]->removesDuringRaise = all[8];

    // The copy added first must stay: 5 is then heard between 4 and 6, not after 79.
    e.Remove(all[5], &Tagged::OnValue);  // takes the copy added last
    for (int i = 20; i < 80; i += 2) e.Remove(all[i], &Tagged::OnValue);
    e.Remove(all[21], &Tagged::OnValue);
    e.Remove(all[21], &Tagged::OnValue);  // absent by now: nothing happens
    rt().DestroyImmediate(&all[9]->Owner());
    e.Invoke(1);
    std::vector<int> expected;
    // Of 80 ids, 8, 9, 21 and the 30 even ones from 20 to 78 drop out, which leaves 47; the
    // lambda's 1000 makes 48 entries.
    for (int i = 0; i < 80; ++i)
        if (i != 8 && i != 9 && i != 21 && !(i >= 20 && i % 2 == 0)) expected.push_back(i);
    expected.push_back(1000);
    EXPECT_EQ(out, expected) << "8 is removed by 7 during the raise, 9 is destroyed";

    e.Remove(lambda);
    out.clear();
    e.Invoke(2);
    expected.pop_back();
    EXPECT_EQ(out, expected);
    EXPECT_EQ(e.Count(), expected.size());
    e.Clear();
    EXPECT_TRUE(e.Empty());
    // all[1] was also in the list before Clear, so a single call shows that no earlier entry of it
    // is left.
    e.Add(all[1], &Tagged::OnValue);
    out.clear();
    e.Invoke(3);
    EXPECT_EQ(out, (std::vector<int>{1}));
}

TEST_F(EventTest, HandlersOfDestroyedObjectsAreSkippedAndInactiveOnesRun) {
    Event<int> e;
    std::vector<int> out;
    auto& o = rt().CreateObject("l");
    auto* l = o.AddComponent<Listener>();
    l->out = &out;
    e.Add(l, &Listener::OnValue);
    o.SetActive(false);
    e.Invoke(1);
    EXPECT_EQ(out, (std::vector<int>{1})) << "inactive subscribers still hear events";
    rt().Destroy(&o);
    // Destroy only marks the object; the step carries the destruction out.
    rt().Step(0.016);
    e.Invoke(2);  // would call into freed memory if not skipped; ASan checks
    EXPECT_EQ(out, (std::vector<int>{1}));
}

TEST_F(EventTest, AnEventDestroyedByItsOwnHandlerStopsSafely) {
    auto e = std::make_unique<Event<>>();
    int after = 0;
    // Frees the event while its own Invoke is still running. The second handler was already due in
    // this raise and must not be reached.
    Keep(e->Add([&] { e.reset(); }));
    Keep(e->Add([&] { ++after; }));
    e->Invoke();
    EXPECT_EQ(after, 0);
}

// Subscribes from its Awake, with a lambda that reaches its own state, in each of the tied forms.
struct Subscriber : Behaviour {
    // Static, so it outlives the subscribers and is shared by both passes of the test below. The
    // first pass must leave it empty for the second to count exactly 100.
    static inline Event<int> OnAnyValue;
    bool scoped = true;
    int* calls = nullptr;
    Subscription subscription;
    void Awake() override {
        if (scoped)
            subscription = OnAnyValue.Add([this](int) { ++*calls; });
        else
            OnAnyValue.Add(this, [this](int) { ++*calls; });
    }
};

TEST_F(EventTest, ASubscriptionMadeFromAnObjectEndsWithItAndLeavesTheList) {
    for (bool scoped : {true, false}) {
        SCOPED_TRACE(scoped ? "scoped subscription" : "owner argument");
        int calls = 0;
        std::vector<SceneObject*> made;
        Scene& scene = rt().ActiveScene() ? *rt().ActiveScene() : rt().CreateScene("Main");
        for (int i = 0; i < 100; ++i) {
            // Made dormant because Awake reads scoped and calls; both are set before BringToLife
            // runs it.
            SceneObject& o = rt().CreateDormantObject("s", nullptr, scene);
            auto* s = o.AddComponent<Subscriber>();
            s->scoped = scoped;
            s->calls = &calls;
            rt().BringToLife(o);
            made.push_back(&o);
        }
        Subscriber::OnAnyValue.Invoke(1);
        EXPECT_EQ(calls, 100);
        EXPECT_EQ(Subscriber::OnAnyValue.Count(), 100u);
        for (auto* o : made) rt().Destroy(o);
        rt().Step(0.016);  // the objects' memory goes at the end of the frame: a call now would be a use after free
        // Checked before the next raise, so the count may not depend on an Invoke to drop dead
        // entries.
        EXPECT_EQ(Subscriber::OnAnyValue.Count(), 0u) << "destroyed subscribers are not counted";
        Subscriber::OnAnyValue.Invoke(2);
        EXPECT_EQ(calls, 100);
        EXPECT_TRUE(Subscriber::OnAnyValue.Empty());
    }
}

TEST_F(EventTest, ASubscriptionOutlivingItsEventOrReleasedIsSafe) {
    int calls = 0;
    Subscription outlives;
    {
        Event<> e;
        outlives = e.Add([&] { ++calls; });
        Subscription dropped = e.Add([&] { calls += 100; });
        dropped.Reset();
        EventToken kept;
        {
            Subscription released = e.Add([&] { calls += 10; });
            // Release hands the handler over to a plain token, so the end of this block does not
            // unsubscribe it.
            kept = released.Release();
        }
        e.Invoke();
        // The handlers add 1, 10 and 100, so the sum tells which ran: 11 is the held and the
        // released one, without the dropped one.
        EXPECT_EQ(calls, 11);
        e.Remove(kept);
        EXPECT_EQ(e.Count(), 1u);
    }
    outlives.Reset();  // its event is gone: nothing to do
    EXPECT_FALSE(outlives);
}

}  // namespace
