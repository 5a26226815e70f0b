// What the tutorial shows: objects shown or hidden by one step, by a tutorial's step changes, by a list of
// steps and after a tutorial, and the pointing arrow with its markers.
#include <string>
#include <vector>

#include "TutorialTestFixture.h"
#include "engine/core/SceneObject.h"
#include "src/Quenlo.Tutorials/StepVisibility.h"
#include "src/Quenlo.Tutorials/TutorialPointing.h"

namespace tutorialtest {
namespace {

using namespace Quenlo::Tutorials;

class PresentationTest : public TutorialTest {
protected:
    // The object is inactive before the component is added, so a test can set the fields and
    // decide with Live when the component first becomes active.
    template <class T>
    T& On(const std::string& name, engine::SceneObject* parent = nullptr) {
        auto& o = rt().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        o.SetActive(false);
        auto* c = o.AddComponent<T>();
        return *c;
    }
    static void Live(engine::Component& c) { c.Owner().SetActive(true); }
    // Shelf is the first step and Cashier the last, so two advances from the start end the
    // tutorial.
    Step* Shelf() { return StepOf(main, 0); }
    Step* Cashier() { return StepOf(main, 1); }
};

// One row of settings and the visibility expected at four moments. "show after the tutorial", for
// example, is visible before its step and during it, hidden right after it, and visible in the
// next run.
struct VisibilityCase {
    const char* name;
    int kind;  // 0 show, 1 hide, 2 show children
    // Copied unchanged onto the component before it goes live.
    bool existsAfterStep, existsAfterTutorialEnded;
    // Visible before the tutorial reaches the step, while it runs, after it, after the tutorial.
    bool before, during, after, done;
};

// Runs the same checks for the three kinds, all of them handled through ShowDuringStep.
class StepVisibility : public PresentationTest, public ::testing::WithParamInterface<VisibilityCase> {
protected:
    // The component of the case's kind on "Target", with a child, bound to the cashier step.
    ShowDuringStep& Make(engine::SceneObject*& child) {
        const auto& c = GetParam();
        ShowDuringStep* shower = nullptr;
        if (c.kind == 0) shower = &On<ShowDuringStep>("Target");
        if (c.kind == 1) shower = &On<HideDuringStep>("Target");
        if (c.kind == 2) shower = &On<ShowChildrenDuringStep>("Target");
        // Made while the parent is still inactive, so the child exists when the component first
        // applies its state.
        child = &rt().CreateObject("Child", &shower->GetTransform());
        // Binding to the second step leaves the first one as a time when the tutorial runs but
        // this step has not been reached.
        shower->step.Reset(Cashier());
        shower->existsAfterStep = c.existsAfterStep;
        shower->existsAfterTutorialEnded = c.existsAfterTutorialEnded;
        return *shower;
    }
};

// Walks one component through the four moments. "show staying after" is hidden while Shelf runs,
// visible during Cashier, still visible once it ends, and hidden in the next run.
TEST_P(StepVisibility, FollowsItsStep) {
    const auto& c = GetParam();
    engine::SceneObject* child = nullptr;
    ShowDuringStep* shower = &Make(child);
    // The tutorial is already on its first step when the component goes live, so it has to work
    // out its state from a running tutorial.
    main->StartTutorial();
    Live(*shower);
    rt().StepFrames(1);
    // For the children kind the component's own object must stay active as well, so a visible
    // child under a hidden parent does not count.
    auto visible = [&] {
        return c.kind == 2 ? child->ActiveSelf() && shower->Owner().ActiveSelf() : shower->Owner().ActiveSelf();
    };
    EXPECT_EQ(visible(), c.before) << c.name << ": before";
    main->AdvanceStep();
    EXPECT_EQ(visible(), c.during) << c.name << ": during";
    main->AdvanceStep();
    EXPECT_EQ(visible(), c.after) << c.name << ": after the step (and the tutorial)";
    // The restart replaces the runtime, so the scene, the tutorial and the component are all built
    // again. The tutorial gets the same name and steps but is not started, which leaves the state
    // of a next run to look at.
    Restart();
    rt().CreateScene("Main");
    main = MakeTutorial("Main", {"Shelf", "Cashier"});
    ShowDuringStep& again = Make(child);
    Live(again);
    rt().StepFrames(1);
    EXPECT_EQ(c.kind == 2 ? child->ActiveSelf() : again.Owner().ActiveSelf(), c.done) << c.name << ": next run";
}

// A behaviour that finds its step already done ends it inside the step's start, before the shower hears it.
TEST_P(StepVisibility, AStepEndedInsideItsOwnStartLeavesTheAfterState) {
    const auto& c = GetParam();
    engine::SceneObject* child = nullptr;
    // Added before the component goes live, so it runs ahead of the component's own handler. The
    // advance into Cashier then ends that step, and the tutorial with it, from inside the start
    // event.
    Keep(Cashier()->OnStart.Add([this] { main->AdvanceStep(); }));
    ShowDuringStep* shower = &Make(child);
    main->StartTutorial();
    Live(*shower);
    rt().StepFrames(1);
    main->AdvanceStep();
    // Confirms that the nested advance finished the tutorial; otherwise the state compared next
    // would be that of a running step.
    ASSERT_TRUE(main->IsDone());
    EXPECT_EQ(c.kind == 2 ? child->ActiveSelf() && shower->Owner().ActiveSelf() : shower->Owner().ActiveSelf(), c.after)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepVisibility,
    ::testing::Values(VisibilityCase{"show", 0, false, false, false, true, false, false},
                      VisibilityCase{"show staying after", 0, true, false, false, true, true, false},
                      VisibilityCase{"show after the tutorial", 0, false, true, true, true, false, true},
                      VisibilityCase{"hide", 1, false, false, true, false, true, true},
                      VisibilityCase{"show children", 2, false, false, false, true, false, false}),
    [](const auto& info) {
        // Test names may not contain spaces, so "show staying after" becomes show_staying_after.
        // The names also have to differ from one another.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// Follows one object through a whole tutorial: shown at the start, hidden at the second step,
// shown once more by the last advance and then hidden for good.
TEST_F(PresentationTest, TutorialStepVisibilityFollowsStepChangesThenTakesItsAfterTutorialState) {
    auto& first = On<ShowDuringTutorialStep>("First");
    first.step.Reset(Shelf());
    first.existsAfterTutorial = false;
    int shows = 0, hides = 0;
    Keep(first.OnShow.AddListener([&] { ++shows; }));
    Keep(first.OnHide.AddListener([&] { ++hides; }));
    Live(first);
    EXPECT_TRUE(first.Owner().ActiveSelf()) << "nothing evaluated at creation";
    main->StartTutorial();
    EXPECT_TRUE(first.Owner().ActiveSelf());
    main->AdvanceStep();
    EXPECT_FALSE(first.Owner().ActiveSelf());
    EXPECT_EQ(hides, 1);
    main->AdvanceStep();  // the last advance: the first step is "active" again, then the tutorial ends
    // One show comes from the start and one from the last advance. The object still ends inactive
    // because existsAfterTutorial is false and is applied last.
    EXPECT_EQ(shows, 2);
    EXPECT_FALSE(first.Owner().ActiveSelf()) << "then its after-tutorial state";
    // Going back to Shelf would show the object again if it still listened.
    main->SetIndex(0);
    EXPECT_FALSE(first.Owner().ActiveSelf()) << "no longer subscribed";
}

// Here the children are switched and the panel itself stays active, so the checks look at the
// child until the last line.
TEST_F(PresentationTest, StateByStepsCountsAnEndOnlyWithinThisRunAndCarriesTheDoneState) {
    auto& panel = On<SetStateBasedOnSteps>("Panel");
    auto& child = rt().CreateObject("Hint", &panel.GetTransform());
    panel.steps.emplace_back(Shelf());
    panel.existsDuringStep = true;
    panel.existsAfterStep = true;
    panel.onlyAffectChildObjects = true;
    main->SetIndex(1);  // the listed step was completed in an earlier run
    Live(panel);
    rt().StepFrames(1);
    EXPECT_FALSE(child.ActiveSelf()) << "an earlier run's end does not count";
    // Starts the listed step in this run, which shows the child and lets the step's coming end
    // count.
    main->SetIndex(0);
    EXPECT_TRUE(child.ActiveSelf());
    main->AdvanceStep();
    EXPECT_TRUE(child.ActiveSelf()) << "ended in this run, and it exists after its step";
    // Ending the tutorial outweighs existsAfterStep: that flag is true, but the child is hidden
    // because the tutorial is done.
    main->AdvanceStep();
    EXPECT_FALSE(child.ActiveSelf()) << "a done tutorial applies existsAfterTutorialEnded";
    EXPECT_TRUE(panel.Owner().ActiveSelf());
}

TEST_F(PresentationTest, AfterTutorialChildrenShowWhenItEndsOrWasDoneButASkipWaitsForTheNextStart) {
    auto& after = On<ShowAfterTutorialEnded>("After");
    auto& child = rt().CreateObject("Reward", &after.GetTransform());
    // Hidden by hand before the component goes live, so a visible child later can only be the
    // component's work.
    child.SetActive(false);
    after.tutorial.Reset(main);
    Live(after);
    rt().StepFrames(1);
    main->Skip();
    EXPECT_FALSE(child.ActiveSelf());
    // Goes back to the first step after the skip, so that the two advances finish the tutorial in
    // the ordinary way.
    main->SetIndex(0);
    main->AdvanceStep();
    main->AdvanceStep();
    EXPECT_TRUE(child.ActiveSelf());
}

// From the origin to a goal at (10, 5, 0) the arrow must point along (1, 0, 0), with the height
// left out. The distance that hides it does count height.
TEST_F(PresentationTest, ArrowPointsAlongTheGroundAndHidesNearItsTarget) {
    auto& arrow = On<TutorialPointingArrow>("Arrow");
    auto& visible = rt().CreateObject("Visible", &arrow.GetTransform());
    // The child is what gets hidden, while the component on the parent goes on working and can
    // show it again.
    arrow.childArrow.Reset(&visible);
    auto& goal = rt().CreateObject("Goal");
    goal.GetTransform().SetPosition({10.f, 5.f, 0.f});
    Live(arrow);
    rt().StepFrames(1);
    EXPECT_FALSE(visible.ActiveSelf()) << "no target";
    arrow.SetTarget(&goal.GetTransform());
    rt().StepFrames(1);
    EXPECT_TRUE(visible.ActiveSelf());
    EXPECT_NEAR(arrow.GetTransform().Forward().x, 1.f, 1e-4f) << "toward the goal, level";
    EXPECT_NEAR(arrow.GetTransform().Forward().y, 0.f, 1e-4f);
    arrow.GetTransform().SetPosition({9.f, 3.f, 0.f});  // 2.24 away in 3D
    rt().StepFrames(1);
    EXPECT_FALSE(visible.ActiveSelf());
    arrow.GetTransform().SetPosition({0.f, 0.f, 0.f});
    // Each move needs a frame before the arrow reacts. Back at the origin the goal is about 11.2
    // away, far enough for the arrow to show.
    rt().StepFrames(1);
    EXPECT_TRUE(visible.ActiveSelf());
}

// The arrow takes its target from the marker that lists the running step, and loses it when a step
// has no marker.
TEST_F(PresentationTest, MarkersRetargetTheArrowAtEachStepStartAndAStepWithoutOneHidesIt) {
    auto& arrow = On<TutorialPointingArrow>("Arrow");
    auto& visible = rt().CreateObject("Visible", &arrow.GetTransform());
    arrow.childArrow.Reset(&visible);
    arrow.Owner().AddComponent<DynamicPointingForPoints>();
    // The marker's object is left inactive for the whole test and is still found as a target.
    auto& shelfPoint = On<TutorialPoint>("ShelfPoint");
    shelfPoint.steps.emplace_back(Shelf());
    shelfPoint.GetTransform().SetPosition({0.f, 0.f, 20.f});
    main->StartTutorial();  // a resumed tutorial: its running step is pointed at from the first frame
    Live(arrow);
    rt().StepFrames(1);
    EXPECT_EQ(arrow.target.Get(), &shelfPoint.Owner());
    EXPECT_TRUE(visible.ActiveSelf());
    main->AdvanceStep();  // the shelf step ends (its point clears) and the cashier step has none
    EXPECT_EQ(arrow.target.Get(), nullptr);
    EXPECT_FALSE(visible.ActiveSelf());
    // Shows the arrow by hand without a target. No frame is stepped before the last check, because
    // a frame without a target would hide it again.
    arrow.EnableArrow();
    Cashier()->EndStep();  // an end without a point changes nothing
    EXPECT_TRUE(visible.ActiveSelf());
}

}  // namespace
}  // namespace tutorialtest
