// Events: order, snapshot during a raise, removal, duplicates, handlers of destroyed objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

struct Listener : Behaviour {
    std::vector<int>* out = nullptr;
    void OnValue(int v) { out->push_back(v); }
};

class EventTest : public engine::testing::RuntimeTest {};

TEST_F(EventTest, HandlersRunInOrderAddedOverASnapshot) {
    Event<int> e;
    std::vector<std::string> seen;
    bool added = false;
    e.Add([&](int v) { seen.push_back("a" + std::to_string(v)); });
    e.Add([&](int v) {
        seen.push_back("b" + std::to_string(v));
        if (!std::exchange(added, true)) e.Add([&](int w) { seen.push_back("late" + std::to_string(w)); });
    });
    e.Invoke(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1"})) << "a handler added during the raise waits";
    seen.clear();
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a2", "b2", "late2"}));
}

TEST_F(EventTest, RemovalDuringARaiseSkipsTheRemovedHandler) {
    Event<> e;
    std::vector<std::string> seen;
    EventToken second;
    e.Add([&] {
        seen.push_back("first");
        e.Remove(second);
    });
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
    e.Add([&](int v) { out.push_back(100 + v); });
    e.Add(l, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_EQ(out, (std::vector<int>{1, 101, 1}));
    e.Remove(l, &Listener::OnValue);
    out.clear();
    e.Invoke(2);
    EXPECT_EQ(out, (std::vector<int>{2, 102})) << "the most recently added copy went";
    e.Remove(l, &Listener::OnValue);
    e.Remove(l, &Listener::OnValue);  // absent: nothing happens
    EXPECT_EQ(e.Count(), 1u);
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
    rt().Step(0.016);
    e.Invoke(2);  // would call into freed memory if not skipped; ASan checks
    EXPECT_EQ(out, (std::vector<int>{1}));
}

TEST_F(EventTest, AnEventDestroyedByItsOwnHandlerStopsSafely) {
    auto e = std::make_unique<Event<>>();
    int after = 0;
    e->Add([&] { e.reset(); });
    e->Add([&] { ++after; });
    e->Invoke();
    EXPECT_EQ(after, 0);
}

}  // namespace
