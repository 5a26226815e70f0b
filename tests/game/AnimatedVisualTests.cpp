// The animated visual base (controller checks, cycle offset, slow-downs), its typed form, and the panels
// that show and hide their children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"
#include "src/game/AnimatorVisualBase.h"
#include "src/game/ShowHideChildren.h"
#include "src/game/TypedAnimatorVisualBase.h"

using engine::SceneObject;
using Quenlo::Tillbrook::AnimatorVisualBase;

namespace VisualTests {

// An empty component type for the typed visual to look for; the binding test puts one on the
// parent object and expects that same pointer back.
class Holder : public engine::Behaviour {};
class HeldVisual : public Quenlo::Tillbrook::TypedAnimatorVisualBase<Holder> {};

// Records the hooks, so their order relative to the children's state shows.
class Panel : public Quenlo::Tillbrook::ShowHideChildren {
public:
    // Filled in call order by the two hooks below. A plain "shown" or "hidden" means the first
    // child had already been switched when the hook ran; a trailing question mark means the hook
    // ran too early. Comparing the whole vector checks the number of calls, their order and their
    // timing at once.
    std::vector<std::string> hooks;

protected:
    void AfterShow() override { hooks.push_back(Child(0) ? "shown" : "shown?"); }
    void AfterHide() override { hooks.push_back(Child(0) ? "hidden?" : "hidden"); }

private:
    bool Child(size_t i) { return GetTransform().Child(i)->Owner().ActiveSelf(); }
};

}  // namespace VisualTests

ENGINE_REGISTER_TYPE(VisualTests::Holder, "Tests.Visual.Holder", engine::Behaviour)
ENGINE_REGISTER_TYPE(VisualTests::HeldVisual, "Tests.Visual.HeldVisual", Quenlo::Tillbrook::AnimatorVisualBase)
ENGINE_REGISTER_TYPE(VisualTests::Panel, "Tests.Visual.Panel", Quenlo::Tillbrook::ShowHideChildren)

namespace {

class VisualTest : public engine::testing::RuntimeTest {
protected:
    VisualTest() { rt().CreateScene("Main"); }

    engine::AnimatorController* Controller(std::vector<std::string> floats) {
        auto* c = rt().CreateAsset<engine::AnimatorController>("Visual");
        // The default of 0.5 serves as a marker: the slow-down test expects 0.4, 0.3, 0.7 or 1
        // after a write, so a parameter still at 0.5 was left alone.
        for (auto& name : floats) c->parameters.push_back({name, engine::AnimatorParameterType::Float, 0.5f});
        return c;
    }

    // A live visual of type V with an animator playing `controller` (no animator when `withAnimator` is false).
    template <class V = AnimatorVisualBase>
    V& Visual(const std::string& name, engine::AnimatorController* controller, bool withAnimator = true,
              engine::Transform* parent = nullptr) {
        // The object stays dormant until its animator, controller and visual are in place. The
        // visual checks for a controller as it comes to life, so waking the object earlier would
        // make that check see a half-built object.
        SceneObject& o = rt().CreateDormantObject(name, parent, *rt().ActiveScene());
        if (withAnimator) o.AddComponent<engine::Animator>()->controller.Reset(controller);
        V* v = o.AddComponent<V>();
        rt().BringToLife(o);
        return *v;
    }

    static float Param(AnimatorVisualBase& v, int32_t hash) { return v.Animator()->GetFloat(hash); }
};

TEST_F(VisualTest, ParameterIdsAreTheAnimatorsNameHashes) {
    EXPECT_EQ(AnimatorVisualBase::SpeedHash, engine::Animator::StringToHash("Speed"));
    EXPECT_EQ(AnimatorVisualBase::MoveSpeed, engine::Animator::StringToHash("MoveSpeed"));
    EXPECT_EQ(AnimatorVisualBase::CycleOffsetHash, engine::Animator::StringToHash("CycleOffset"));
    EXPECT_EQ(AnimatorVisualBase::TposeHash, engine::Animator::StringToHash("Tpose"));
    EXPECT_EQ(AnimatorVisualBase::SwimHash, engine::Animator::StringToHash("Swim"));
}

TEST_F(VisualTest, AVisualWithoutAControllerSaysSoOnceAndKeepsItsPhase) {
    auto& bare = Visual("Door", nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Door's animator has no controller."));
    // Lamp has no animator at all, where Door has one with an empty controller; both must give the
    // same message.
    Visual("Lamp", nullptr, false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Lamp's animator has no controller."));
    bare.Owner().SetActive(false);
    bare.Owner().SetActive(true);
    EXPECT_EQ(log.CountContaining("Door's animator has no controller."), 1u);

    auto& noOffset = Visual("Plate", Controller({"Speed"}));
    EXPECT_FLOAT_EQ(Param(noOffset, AnimatorVisualBase::SpeedHash), 0.5f) << "no CycleOffset: left alone";
    EXPECT_FALSE(log.Contains("Plate's animator"));
}

TEST_F(VisualTest, EnablingWritesARandomCycleOffsetWhenTheControllerHasOne) {
    engine::Random::Seed(3);
    auto* controller = Controller({"Speed", "CycleOffset"});
    std::vector<float> offsets;
    for (int i = 0; i < 20; ++i) {
        auto& v = Visual("Customer", controller);
        offsets.push_back(Param(v, AnimatorVisualBase::CycleOffsetHash));
        EXPECT_GE(offsets.back(), 0.f);
        EXPECT_LE(offsets.back(), 0.99f);
    }
    // One offset shared by the twenty visuals would pass the range checks; this comparison rules
    // that out.
    EXPECT_NE(offsets.front(), offsets.back());

    auto& still = Visual<AnimatorVisualBase>("Still", controller);
    // The visual is already live, so its first enable has written a random offset. The test puts
    // 0.25 in its place and enables again with the switch off; a fresh random value would replace
    // it.
    still.randomizeCycleOffset = false;
    still.Animator()->SetFloat(AnimatorVisualBase::CycleOffsetHash, 0.25f);
    still.SetEnabled(false);
    still.SetEnabled(true);
    EXPECT_FLOAT_EQ(Param(still, AnimatorVisualBase::CycleOffsetHash), 0.25f);
}

TEST_F(VisualTest, OverlappingSlowdownsEndWithTheFirstAndCanBeEndedForAll) {
    auto* controller = Controller({"MotionSpeed"});
    auto& a = Visual("A", controller);
    auto& b = Visual("B", controller);
    auto& immune = Visual("C", controller);
    immune.isAffectedByMotionSpeed = false;

    // Both slow-downs start at the same moment, so the later call's 0.4 replaces 0.2 at once.
    // After 3.1 s the first has run out and sets the speed to 1, although the second still had 1.9
    // s left.
    a.AnimatorSlowdown(0.2f, 3.f);
    a.AnimatorSlowdown(0.4f, 5.f);
    EXPECT_FLOAT_EQ(Param(a, AnimatorVisualBase::MotionSpeedHash), 0.4f);
    rt().StepSeconds(3.1);
    EXPECT_FLOAT_EQ(Param(a, AnimatorVisualBase::MotionSpeedHash), 1.f) << "the first to end restores 1";

    AnimatorVisualBase::SlowdownAllAnimators(0.3f, 10.f);
    EXPECT_FLOAT_EQ(Param(a, AnimatorVisualBase::MotionSpeedHash), 0.3f);
    EXPECT_FLOAT_EQ(Param(b, AnimatorVisualBase::MotionSpeedHash), 0.3f);
    EXPECT_FLOAT_EQ(Param(immune, AnimatorVisualBase::MotionSpeedHash), 0.5f);
    rt().StepSeconds(1.0);
    AnimatorVisualBase::EndAllSlowdowns();
    EXPECT_FLOAT_EQ(Param(b, AnimatorVisualBase::MotionSpeedHash), 1.f);
    // The slow-down would have ended 9 s from here. Writing 0.7 and stepping 10 s passes that
    // point, where a routine left running would set the speed back to 1. The check uses b because
    // a also had slow-downs of its own.
    b.Animator()->SetFloat(AnimatorVisualBase::MotionSpeedHash, 0.7f);
    rt().StepSeconds(10.0);
    EXPECT_FLOAT_EQ(Param(b, AnimatorVisualBase::MotionSpeedHash), 0.7f) << "the stopped routine never restores";
}

TEST_F(VisualTest, ATypedVisualBindsToTheNearestHolderOrDisablesItself) {
    SceneObject& root = rt().CreateObject("Shelf");
    auto* holder = root.AddComponent<VisualTests::Holder>();
    // The parent is passed in so that the visual already sits under the holder when it comes to
    // life and looks for one.
    auto& bound = Visual<VisualTests::HeldVisual>("ShelfVisual", Controller({}), true, &root.GetTransform());
    EXPECT_EQ(bound.ParentComponent(), holder);
    EXPECT_TRUE(bound.Enabled());

    auto& orphan = Visual<VisualTests::HeldVisual>("Orphan", Controller({}));
    EXPECT_EQ(orphan.ParentComponent(), nullptr);
    EXPECT_FALSE(orphan.Enabled());
}

class PanelTest : public engine::testing::RuntimeTest {
protected:
    PanelTest() {
        rt().CreateScene("Main");
        SceneObject& o = rt().CreateObject("Popup");
        for (const char* name : {"Title", "Body"}) rt().CreateObject(name, &o.GetTransform()).SetActive(false);
        // Icon sits under Body, the child at index 1, and is switched off by its own flag. If Show
        // reached deeper than direct children, this flag would turn on.
        SceneObject& grandchild = rt().CreateObject("Icon", o.GetTransform().Child(1));
        grandchild.SetActive(false);
        panel = o.AddComponent<VisualTests::Panel>();
    }
    bool ChildShown(size_t i) const { return panel->GetTransform().Child(i)->Owner().ActiveSelf(); }
    bool GrandchildShown() const { return panel->GetTransform().Child(1)->Child(0)->Owner().ActiveSelf(); }

    VisualTests::Panel* panel = nullptr;
};

TEST_F(PanelTest, WithoutDelaysShowAndHideSwitchTheDirectChildrenInsideTheCall) {
    panel->Show();
    EXPECT_TRUE(ChildShown(0) && ChildShown(1));
    EXPECT_FALSE(GrandchildShown()) << "grandchildren keep their own state";
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FALSE(panel->IsShowing());
    panel->Hide();
    EXPECT_FALSE(ChildShown(0) || ChildShown(1));
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(panel->Owner().ActiveSelf()) << "the panel itself stays active";
    EXPECT_EQ(panel->hooks, (std::vector<std::string>{"shown", "hidden"}));
}

TEST_F(PanelTest, DelaysWaitOnTheScaledClock) {
    panel->delayShow = 0.5f;
    panel->Show();
    EXPECT_TRUE(panel->IsShowing());
    rt().StepSeconds(0.4);
    EXPECT_FALSE(ChildShown(0));
    rt().StepSeconds(0.2);
    EXPECT_TRUE(ChildShown(0));
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FALSE(panel->IsShowing());

    panel->delayHide = 2.f;
    panel->Hide();
    EXPECT_TRUE(panel->IsHiding());
    EXPECT_FALSE(panel->IsShown()) << "a hide clears the shown mark at once";
    // With the time scale at 0, stepping 3 s adds nothing to the 2 s delay, which a wait on
    // unscaled time would have used up. The full delay is still to run afterwards, hence the step
    // of 2.1 s.
    engine::Time::SetTimeScale(0.f);
    rt().StepSeconds(3.0);
    EXPECT_TRUE(ChildShown(0)) << "a stopped clock holds the hide";
    engine::Time::SetTimeScale(1.f);
    rt().StepSeconds(2.1);
    EXPECT_FALSE(ChildShown(0));
    EXPECT_FALSE(panel->IsHiding());
}

TEST_F(PanelTest, AHideDuringAPendingShowCancelsItAndClearsItsMark) {
    panel->delayShow = 0.5f;
    panel->delayHide = 0.5f;
    panel->Show();
    rt().StepSeconds(0.2);
    panel->Hide();
    EXPECT_FALSE(panel->IsShowing()) << "the cancelled show's mark is cleared";
    EXPECT_TRUE(panel->IsHiding());
    // The show had 0.3 s left and the hide needs 0.5 s, so one second passes both ends. A show
    // that survived would have left a "shown" entry in hooks.
    rt().StepSeconds(1.0);
    EXPECT_FALSE(ChildShown(0) || ChildShown(1)) << "the children never appeared";
    EXPECT_FALSE(panel->IsHiding());
    EXPECT_EQ(panel->hooks, std::vector<std::string>{"hidden"});
}

TEST_F(PanelTest, AShowDuringAPendingHideCancelsItAndClearsItsMark) {
    panel->Show();
    panel->delayHide = 1.f;
    panel->Hide();
    rt().StepSeconds(0.5);
    // This show finishes inside the call, as no show delay is set. The next step passes the 0.5 s
    // that the hide had left. AfterShow runs again although the children were already active,
    // which gives the second "shown".
    panel->Show();
    EXPECT_FALSE(panel->IsHiding());
    EXPECT_TRUE(panel->IsShown());
    rt().StepSeconds(1.0);
    EXPECT_TRUE(ChildShown(0) && ChildShown(1)) << "the cancelled hide never runs";
    EXPECT_EQ(panel->hooks, (std::vector<std::string>{"shown", "shown"}));
}

TEST_F(PanelTest, HideInstantIgnoresTheDelayOnceAndShowWakesAnInactivePanel) {
    panel->Show();
    panel->delayHide = 2.f;
    panel->HideInstant();
    EXPECT_FALSE(ChildShown(0));
    EXPECT_FLOAT_EQ(panel->delayHide, 2.f);

    // The owner is inactive, so Show has to activate it as well; switching on the children's own
    // flags alone would leave the panel invisible.
    panel->Owner().SetActive(false);
    panel->Show();
    EXPECT_TRUE(panel->Owner().ActiveSelf());
    EXPECT_TRUE(ChildShown(0));
}

}  // namespace
