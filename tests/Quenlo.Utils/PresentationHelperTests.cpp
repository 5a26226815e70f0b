// Helpers over the presentation model: animator parameters, UI rectangles and the button-to-channel
// source.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Utils/ButtonClickRaisesGameEvent.h"
#include "src/Quenlo.Utils/QenAnimatorExtensions.h"
#include "src/Quenlo.Utils/QenRectTransformExtensions.h"

using engine::Animator;
using engine::AnimatorParameterType;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

class PresentationHelperTest : public engine::testing::RuntimeTest {};

// Covers an animator with parameters, one without a controller and a null pointer. The setters
// report through their result whether the parameter was there, so callers need no check of their
// own.
TEST_F(PresentationHelperTest, AnimatorParametersAreSetOnlyWhenTheControllerHasThem) {
    auto* controller = rt().CreateAsset<engine::AnimatorController>("Visual");
    controller->parameters = {{"Speed", AnimatorParameterType::Float, 0.f, 0, false},
                              {"Count", AnimatorParameterType::Int, 0.f, 0, false},
                              {"Full", AnimatorParameterType::Bool, 0.f, 0, false},
                              {"Pop", AnimatorParameterType::Trigger, 0.f, 0, false}};
    auto* animator = rt().CreateObject("Visual").AddComponent<Animator>();
    animator->controller = controller;
    auto* bare = rt().CreateObject("Bare").AddComponent<Animator>();
    using namespace QenAnimatorExtensions;

    EXPECT_FALSE(HasParameter(nullptr, "Speed"));
    EXPECT_FALSE(HasParameter(bare, "Speed"));
    EXPECT_TRUE(HasParameter(animator, "Speed"));
    EXPECT_TRUE(HasParameter(animator, Animator::StringToHash("Pop")));
    EXPECT_FALSE(HasParameter(animator, "Missing"));

    // The type of the value goes with the kind of parameter: float, int32_t, bool, and no value at
    // all for a trigger. The explicit types here matter for that reason.
    EXPECT_TRUE(SafeSetParameter(animator, Animator::StringToHash("Speed"), 2.5f));
    EXPECT_TRUE(SafeSetParameter(animator, Animator::StringToHash("Count"), int32_t{4}));
    EXPECT_TRUE(SafeSetParameter(animator, Animator::StringToHash("Full"), true));
    EXPECT_TRUE(SafeSetParameter(animator, Animator::StringToHash("Pop")));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator->GetInteger("Count"), 4);
    EXPECT_TRUE(animator->GetBool("Full"));
    EXPECT_TRUE(animator->IsTriggerSet("Pop"));

    EXPECT_FALSE(SafeSetParameter(animator, Animator::StringToHash("Missing"), 1.f));
    EXPECT_FALSE(SafeSetParameter(bare, Animator::StringToHash("Pop")));
    EXPECT_FALSE(SafeSetParameter(nullptr, Animator::StringToHash("Pop"), true));
}

// Makes an element whose rectangle is centred on `position`, with `scale` applied to its size. The
// expected numbers in the overlap test rely on that centring.
engine::ui::RectTransform& Element(engine::Runtime& rt, const char* name, Vec3 position, Vec2 size, float scale = 1) {
    SceneObject& o = rt.CreateObject(name);
    auto& r = engine::ui::RequireRectTransform(o);
    r.SetSizeDelta(size);
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetLocalScale(Vec3(scale));
    return r;
}

TEST_F(PresentationHelperTest, WorldRectAndOverlaps) {
    auto& a = Element(rt(), "A", {10, 20, 0}, {100, 50}, 2);
    // The size 100 x 50 at scale 2 becomes 200 x 100. Centred on (10, 20), its minimum corner is
    // 10 - 100 = -90 and 20 - 50 = -30.
    EXPECT_EQ(QenRectTransformExtensions::WorldRect(a), (engine::Rect{-90, -30, 200, 100}));

    // It spans x from 160 - 50 = 110, and a ends at -90 + 200 = 110. A shared edge is not an
    // overlap.
    auto& touching = Element(rt(), "Touching", {160, 20, 0}, {100, 50});  // its left edge is a's right edge
    // Spans x 85 to 115, so it sticks out past a's edge at 110. The test needs an overlap, not
    // containment, and checks it in both directions.
    auto& inside = Element(rt(), "Inside", {100, 0, 0}, {30, 30});
    EXPECT_FALSE(QenRectTransformExtensions::Overlaps(a, touching));
    EXPECT_TRUE(QenRectTransformExtensions::Overlaps(a, inside));
    EXPECT_TRUE(QenRectTransformExtensions::Overlaps(inside, a));

    // A negative width spans to the left of its minimum corner; only allowInverse reads it that way.
    auto& inverted = Element(rt(), "Inverted", {-100, 0, 0}, {-30, 30});
    // The minimum corner is at x = -100 + 15 = -85 and the width is -30, so the element covers
    // -115 to -85. Read that way, it shares -90 to -85 with a. The first two calls agree because
    // allowInverse is off by default.
    EXPECT_FALSE(QenRectTransformExtensions::Overlaps(a, inverted));
    EXPECT_FALSE(QenRectTransformExtensions::Overlaps(a, inverted, false));
    EXPECT_TRUE(QenRectTransformExtensions::Overlaps(a, inverted, true));
}

TEST_F(PresentationHelperTest, AButtonClickRaisesTheChannelWithTheSourceAsSender) {
    auto* channel = rt().CreateAsset<Quenlo::Utils::GameEvent>("Opened");
    std::vector<engine::Object*> senders;
    Keep(channel->OnRaisedWithSender.Add([&](engine::Object* s) { senders.push_back(s); }));

    // Created dormant so that button and gameEvent are set before the source comes to life and
    // starts listening.
    SceneObject& o = rt().CreateDormantObject("OpenButton", nullptr, rt().CreateScene("UI"));
    engine::ui::RequireRectTransform(o);
    auto* button = o.AddComponent<engine::ui::Button>();
    auto* source = o.AddComponent<Quenlo::Utils::ButtonClickRaisesGameEvent>();
    source->button = button;
    source->gameEvent = channel;
    rt().BringToLife(o);

    button->Press();
    button->Press();
    EXPECT_EQ(senders, (std::vector<engine::Object*>{source, source}));

    // The channel is looked up at each press, so clearing it takes effect at once, without
    // touching the listener on the button.
    source->gameEvent = nullptr;  // no channel: a press does nothing
    button->Press();
    EXPECT_EQ(senders.size(), 2u);

    // Destroys the source component and keeps the button, whose listener count can then still be
    // read. The step lets the destruction take effect; a listener left behind would point to a
    // destroyed component.
    rt().Destroy(source);
    rt().Step(1.0 / 60);
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
}

// Here the component starts without a button or a channel. A direct call, and then the teardown,
// must both get by with the null fields and log no error.
TEST_F(PresentationHelperTest, ASourceWithoutAButtonListensToNothing) {
    auto* source = rt().CreateObject("Loose").AddComponent<Quenlo::Utils::ButtonClickRaisesGameEvent>();
    source->ButtonPressed();
    rt().Destroy(&source->Owner());
    rt().Step(1.0 / 60);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
