// The game's tutorial panels: the trigger that completes its step, the children shown during a step with
// their "Show" bool, and the animated child that follows a step.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "src/game/SetShowAnimationOnStepEvent.h"
#include "src/game/Tutorial/Presentation/ToggleChildrenDuringTutorialStep.h"
#include "src/game/Tutorial/TriggerTutorialNextStep.h"
#include "tests/Quenlo.Tutorials/TutorialTestFixture.h"

namespace tutorialtest {
namespace {

using Quenlo::Tillbrook::Tutorial::ToggleChildrenDuringTutorialStep;
using Quenlo::Tillbrook::Tutorial::TriggerTutorialNextStep;

// Drives the shared fixture's `main` tutorial by index and watches what the presentation
// components do in response. The trigger test needs physics steps, the animated child needs whole
// frames, and the toggled children react within the call that moves the tutorial.
class GamePresentationTest : public TutorialTest {
protected:
    // Overlaps are found by the physics simulation and not by moving a transform, so each move in
    // the trigger test is followed by whole fixed steps.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) rt().Step(engine::Time::FixedDeltaTime());
    }
    // A sphere on `layer` at `x`.
    engine::SceneObject& Walker(int layer, float x) {
        auto& o = rt().CreateObject("Walker");
        o.SetLayer(layer);
        o.GetTransform().SetPosition({x, 0.f, 0.f});
        // With a radius of 0.4, a walker at x = 0 lies inside the 2-unit zone box, and one at 20
        // or -20 is far outside it.
        o.AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
        return o;
    }
};

TEST_F(GamePresentationTest, TriggerCompletesItsRunningStepOnceForAnAllowedLayerOnly) {
    auto& zone = rt().CreateObject("Zone");
    auto* box = zone.AddComponent<engine::BoxCollider>();
    box->SetSize(engine::Vec3(2.f));
    box->SetTrigger(true);
    auto* trigger = zone.AddComponent<TriggerTutorialNextStep>();
    // One bit per layer: bit 8 admits the walker on layer 8, and the walker on layer 3 is refused.
    trigger->triggerVsLayers = 1u << 8;
    trigger->triggerDuringTutorialStep.Reset(StepOf(main, 1));
    int raised = 0;
    Keep(trigger->OnTriggeredNextStep.Add([&] { ++raised; }));
    main->StartTutorial();

    auto& early = Walker(8, 0.f);
    Steps(2);
    EXPECT_EQ(main->Index(), 0) << "before its step";
    // Emptying the zone before the step starts makes the walker's later return a fresh entry.
    early.GetTransform().SetPosition({20.f, 0.f, 0.f});
    main->AdvanceStep();
    Steps(2);
    auto& other = Walker(3, 0.f);
    Steps(2);
    EXPECT_EQ(main->Index(), 1) << "a refused layer";
    other.GetTransform().SetPosition({-20.f, 0.f, 0.f});
    early.GetTransform().SetPosition({0.f, 0.f, 0.f});
    Steps(2);
    EXPECT_EQ(main->Index(), 2);
    EXPECT_EQ(raised, 1);
    // Going back to step 1 makes the step condition true again, so a second completion could only
    // be stopped by the trigger's own once-only rule.
    main->SetIndex(1);
    early.GetTransform().SetPosition({20.f, 0.f, 0.f});
    Steps(2);
    early.GetTransform().SetPosition({0.f, 0.f, 0.f});
    Steps(2);
    EXPECT_EQ(main->Index(), 1) << "at most once";
}

TEST_F(GamePresentationTest, ChildrenComeUpDuringTheirStepWithTheShowBoolAndACompletedStepHidesThemAtOnce) {
    auto* controller = rt().CreateAsset<engine::AnimatorController>("Hint");
    controller->parameters.push_back({"Show", engine::AnimatorParameterType::Bool});
    // The panel stays inactive until its step is bound, so the component wakes with the binding in
    // place. The child is returned because the component switches its children, not the panel
    // itself.
    auto make = [&](Step* step) {
        auto& panel = rt().CreateObject("Panel");
        panel.SetActive(false);
        auto& child = rt().CreateObject("Hint", &panel.GetTransform());
        child.AddComponent<engine::Animator>()->SetController(controller);
        panel.AddComponent<ToggleChildrenDuringTutorialStep>()->showDuringTutorialStep.Reset(step);
        panel.SetActive(true);
        return &child;
    };
    main->StartTutorial();
    main->AdvanceStep();
    // The tutorial is at index 1 here, so step 0 is already complete. The child was created
    // active, so finding it hidden proves the component acted on waking.
    auto* done = make(StepOf(main, 0));
    EXPECT_FALSE(done->ActiveSelf()) << "its step is complete";

    auto* hint = make(StepOf(main, 1));
    // The hint was made while step 1 was already running. Stepping back and advancing again gives
    // it a real step start to react to.
    main->SetIndex(0);
    main->AdvanceStep();  // its step starts
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_TRUE(hint->GetComponent<engine::Animator>()->GetBool("Show"));
    main->AdvanceStep();
    EXPECT_FALSE(hint->ActiveSelf());
}

TEST_F(GamePresentationTest, AnimatedChildFollowsItsStepEachFrame) {
    auto& holder = rt().CreateObject("Holder");
    holder.SetActive(false);
    auto& child = rt().CreateObject("Bubble", &holder.GetTransform());
    // Hidden by hand from the start, so finding it active later can only come from the component.
    child.SetActive(false);
    auto* controller = rt().CreateAsset<engine::AnimatorController>("Bubble");
    controller->parameters.push_back({"Show", engine::AnimatorParameterType::Bool});
    child.AddComponent<engine::Animator>()->SetController(controller);
    holder.AddComponent<Quenlo::Tillbrook::SetShowAnimationOnStepEvent>()->step.Reset(StepOf(main, 1));
    main->StartTutorial();
    holder.SetActive(true);
    rt().StepFrames(2);
    EXPECT_FALSE(child.ActiveSelf());
    main->AdvanceStep();
    // A frame is run after each advance before looking, because this component follows its step
    // from frame to frame.
    rt().StepFrames(1);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_TRUE(child.GetComponent<engine::Animator>()->GetBool("Show"));
    main->AdvanceStep();
    rt().StepFrames(1);
    EXPECT_FALSE(child.ActiveSelf());
}

}  // namespace
}  // namespace tutorialtest
