// Component lookups: by the exact type, a base, an interface beside Component, and the same classes asked
// about in different orders (what a lookup learns about one class must not leak to another).
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

struct IUsable {
    virtual ~IUsable() = default;
    virtual int Use() = 0;
};

class Tool : public Behaviour {};
class Hammer : public Tool, public IUsable {
public:
    int Use() override { return 1; }
};
class Saw : public Tool {};
class Lamp : public Behaviour, public IUsable {
public:
    int Use() override { return 2; }
};

template <int N>
class Kind : public Behaviour {};

using LookupTest = engine::testing::RuntimeTest;

TEST_F(LookupTest, FindsByExactTypeBaseAndInterface) {
    auto& a = rt().CreateObject("a");
    auto* saw = a.AddComponent<Saw>();
    auto* lamp = a.AddComponent<Lamp>();
    auto& b = rt().CreateObject("b");
    auto* hammer = b.AddComponent<Hammer>();

    // Asked about first on the object without a match, then on the one with it, and the other way round.
    EXPECT_EQ(a.GetComponent<Hammer>(), nullptr);
    EXPECT_EQ(b.GetComponent<Hammer>(), hammer);
    EXPECT_EQ(b.GetComponent<Saw>(), nullptr);
    EXPECT_EQ(a.GetComponent<Saw>(), saw);

    EXPECT_EQ(a.GetComponent<Tool>(), saw);
    EXPECT_EQ(b.GetComponent<Tool>(), hammer);
    EXPECT_EQ(a.GetComponent<Behaviour>(), saw);
    EXPECT_EQ(a.GetComponents<Behaviour>().size(), 2u);

    IUsable* usable = a.GetComponent<IUsable>();
    ASSERT_NE(usable, nullptr);
    EXPECT_EQ(usable, static_cast<IUsable*>(lamp));
    EXPECT_EQ(usable->Use(), 2);
    ASSERT_NE(b.GetComponent<IUsable>(), nullptr);
    EXPECT_EQ(b.GetComponent<IUsable>()->Use(), 1);
}

TEST_F(LookupTest, SkipsDestroyedComponentsAndFollowsTheTree) {
    auto& root = rt().CreateObject("root");
    auto& child = rt().CreateObject("child", &root.GetTransform());
    auto* first = child.AddComponent<Saw>();
    auto* second = child.AddComponent<Saw>();
    rt().Step(0.02);

    EXPECT_EQ(root.GetComponentInChildren<Tool>(), first);
    EXPECT_EQ(child.GetComponentInParent<Saw>(), first);
    rt().Destroy(first);
    EXPECT_EQ(root.GetComponentInChildren<Tool>(), second);
    EXPECT_EQ(root.GetComponentsInChildren<Saw>(), std::vector<Saw*>{second});

    child.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Saw>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Saw>(true), second);
}

// Answers learnt early must survive the lookup tables growing for classes met later, and a component
// leaving the list must not shift what the others are taken to be.
TEST_F(LookupTest, StaysRightAsClassesAreAddedAndComponentsRemoved) {
    auto& o = rt().CreateObject("crowded");
    auto* first = o.AddComponent<Kind<0>>();
    EXPECT_EQ(o.GetComponent<Kind<0>>(), first);
    EXPECT_EQ(o.GetComponent<Kind<39>>(), nullptr);

    std::vector<Behaviour*> added;
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (added.push_back(o.AddComponent<Kind<N + 1>>()), ...);
        auto found = std::vector<Behaviour*>{o.GetComponent<Kind<N + 1>>()...};
        EXPECT_EQ(found, added);
    }
    (std::make_integer_sequence<int, 39>{});
    EXPECT_EQ(o.GetComponent<Kind<0>>(), first);
    EXPECT_EQ(o.GetComponents<Behaviour>().size(), 40u);

    rt().Step(0.02);
    rt().DestroyImmediate(added[4]);  // Kind<5>
    EXPECT_EQ(o.GetComponent<Kind<5>>(), nullptr);
    EXPECT_EQ(o.GetComponent<Kind<6>>(), added[5]);
    EXPECT_EQ(o.GetComponent<Kind<39>>(), added[38]);
    EXPECT_EQ(o.GetComponents<Behaviour>().size(), 39u);

    // A component removed before the first match moves it: the next lookup must still find the first.
    auto& tools = rt().CreateObject("tools");
    auto* lamp = tools.AddComponent<Lamp>();
    auto* saw = tools.AddComponent<Saw>();
    tools.AddComponent<Saw>();
    EXPECT_EQ(tools.GetComponent<Saw>(), saw);
    rt().DestroyImmediate(lamp);
    EXPECT_EQ(tools.GetComponent<Saw>(), saw);
    EXPECT_EQ(tools.GetComponent<IUsable>(), nullptr);
}

}  // namespace
