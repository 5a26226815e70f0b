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

}  // namespace
