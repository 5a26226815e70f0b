// The small scene components: the progress bar, the particle-size adjuster, dragging, the billboard, the
// random subset and the stack.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/Matchers.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Utils/Components/Draggable.h"
#include "src/Quenlo.Utils/Components/LookAtMainCamera.h"
#include "src/Quenlo.Utils/Components/ParticleScaleWithAspect.h"
#include "src/Quenlo.Utils/Components/ProgressBar.h"
#include "src/Quenlo.Utils/Components/RandomActiveSceneObjects.h"
#include "src/Quenlo.Utils/Components/Stack.h"
#include "tests/Quenlo.Utils/Components/SceneTest.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

class SmallTest : public utilstest::SceneTest {
protected:
    // Kept out of the constructor so that a test can run without a main camera until it asks for
    // one.
    engine::Camera& MainCamera() {
        SceneObject& o = Object("Camera");
        o.SetTag("MainCamera");
        return *o.AddComponent<engine::Camera>();
    }
};

class ProgressBarTest : public SmallTest {
protected:
    // Wires by hand what a scene would author: one fill image, a layout row and four icons, so
    // tests may set up at most four levels. Each icon gets its own marker objects and three
    // distinct colours, which lets a test tell its state from the colour alone.
    ProgressBarTest() {
        SceneObject& bar = Object("Bar");
        controller = bar.AddComponent<ProjectName::ProgressBarController>();
        SceneObject& fillObject = Object("Fill");
        auto& rect = engine::ui::RequireRectTransform(fillObject);
        // The width of 500 feeds the spacing that Setup works out.
        rect.SetSizeDelta({500, 20});
        controller->fill.Reset(fillObject.AddComponent<engine::ui::Image>());
        controller->horizontalLayout.Reset(Object("Row").AddComponent<engine::ui::HorizontalLayoutGroup>());
        controller->animationDuration = 0.5f;
        for (int i = 0; i < 4; ++i) {
            auto* icon = Object("Icon " + std::to_string(i)).AddComponent<ProjectName::ProgressionIcon>();
            icon->icon.Reset(icon->Owner().AddComponent<engine::ui::Image>());
            icon->completedIcon.Reset(&Object("done " + std::to_string(i)));
            icon->currentIcon.Reset(&Object("here " + std::to_string(i)));
            icon->normalIconColor = {0.5f, 0.5f, 0.5f, 1};
            icon->currentIconColor = {1, 1, 0, 1};
            icon->completedColor = {0, 1, 0, 1};
            controller->progressionIcons.emplace_back(icon);
        }
    }
    ProjectName::ProgressionIcon& Icon(int i) { return *controller->progressionIcons[static_cast<size_t>(i)]; }
    ProjectName::ProgressBarController* controller = nullptr;
};

TEST_F(ProgressBarTest, SetupShowsTheLevelIconsAndSpreadsThemOverTheBar) {
    controller->Setup(3);
    EXPECT_TRUE(Icon(0).Owner().ActiveSelf() && Icon(2).Owner().ActiveSelf());
    EXPECT_FALSE(Icon(3).Owner().ActiveSelf());
    // With the fill 500 wide and three levels shown, the spacing comes to 300 / 2 = 150.
    EXPECT_FLOAT_EQ(controller->horizontalLayout->spacing, (500.f - 200.f) / 2.f);
    EXPECT_FLOAT_EQ(controller->fill->FillAmount(), 0.f);
    EXPECT_EQ(Icon(0).status, ProjectName::IconStatus::Normal);
    EXPECT_FALSE(Icon(0).completedIcon->ActiveSelf() || Icon(0).currentIcon->ActiveSelf());

    // A level below zero is treated as the first one, so icon 0 becomes current.
    controller->SetCurrentLevel(-3);
    EXPECT_EQ(Icon(0).status, ProjectName::IconStatus::Current);
    EXPECT_EQ(Icon(0).icon->color, (engine::Color{1, 1, 0, 1}));
    EXPECT_EQ(Icon(1).status, ProjectName::IconStatus::Normal);

    // Icons before the current level turn completed and show their completed marker, while the
    // current marker goes away. Level 2 is the last of three, so the fill is 2 / (3 - 1) = 1.
    controller->SetCurrentLevel(2);
    EXPECT_EQ(Icon(0).status, ProjectName::IconStatus::Completed) << "a false current flag never lowers the status";
    EXPECT_EQ(Icon(0).icon->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_FALSE(Icon(0).currentIcon->ActiveSelf());
    EXPECT_TRUE(Icon(1).completedIcon->ActiveSelf());
    EXPECT_EQ(Icon(2).status, ProjectName::IconStatus::Current);
    EXPECT_FLOAT_EQ(controller->fill->FillAmount(), 1.f);
}

// With four levels the fill for a level is level / 3, so the bar runs from 1/3 to 2/3. The checks
// fall at 0.45, 0.80 and 1.00 seconds in total: first the fill is partway, then it has arrived but
// the finish event is still to come, and by the last check the event has been raised once and the
// current mark has moved to icon 2.
TEST_F(ProgressBarTest, AnimatingToTheNextLevelFillsOverTimeThenMovesTheCurrentMark) {
    controller->Setup(4);
    controller->SetCurrentLevel(1);
    int finished = 0;
    Keep(controller->OnFinishBarAnimation.Add([&] { ++finished; }));
    controller->AnimateNextLevel(1, 2);
    rt().StepSeconds(0.45);
    // The icon being left is completed while the bar is still filling; it does not wait for the
    // end.
    EXPECT_EQ(Icon(1).status, ProjectName::IconStatus::Completed);
    const float midway = controller->fill->FillAmount();
    EXPECT_GT(midway, 1.f / 3.f);
    EXPECT_LT(midway, 2.f / 3.f);
    rt().StepSeconds(0.35);
    EXPECT_FLOAT_EQ(controller->fill->FillAmount(), 2.f / 3.f);
    EXPECT_EQ(finished, 0);
    rt().StepSeconds(0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Icon(2).status, ProjectName::IconStatus::Current);
    EXPECT_FALSE(Icon(1).currentIcon->ActiveSelf());
}

// The size follows width / height in a straight line between two ends and is held constant beyond
// them: 0.1 at 600x1300 and narrower, 0.065 at 1536x2048 and wider. For 1080x1920 the aspect is
// 0.5625, which lies 65% of the way from 0.75 to 0.4615, so the size is 0.065 + 0.65 * 0.035 =
// 0.08775.
TEST_F(SmallTest, ParticlesShrinkFromTallPhonesToTablets) {
    engine::Camera& camera = MainCamera();
    // Built dormant so that the particle system and its renderer are in place before the adjuster
    // comes to life.
    SceneObject& o = rt().CreateDormantObject("Sparks", nullptr, *rt().ActiveScene());
    o.AddComponent<engine::ParticleSystem>();
    auto* renderer = o.AddComponent<engine::ParticleSystemRenderer>();
    o.AddComponent<Quenlo::Gravelump::Utils::ParticleScaleWithAspect>();
    rt().BringToLife(o);
    struct Case {
        int width, height;
        float size;
    };
    for (Case c : {Case{1080, 1920, 0.08775f}, Case{600, 1300, 0.1f}, Case{500, 1300, 0.1f}, Case{1536, 2048, 0.065f},
                   Case{2000, 1000, 0.065f}}) {
        engine::Screen::SetSize(c.width, c.height);
        // One frame after each resize is enough, so the adjuster keeps following the screen and
        // does not size the particles just once at the start.
        rt().Step(0.02);
        EXPECT_NEAR(renderer->maxParticleSize, c.size, 1e-5f) << c.width << "x" << c.height << " " << camera.Aspect();
    }
}

// Covers the two draggable classes side by side, since they live in different namespaces and are
// expected to move alike.
TEST_F(SmallTest, DraggingFollowsThePointerUntilItIsReleased) {
    auto& input = engine::Input::Current();
    SceneObject& o = Object("Card", Vec3(50, 60, 3));
    auto* drag = o.AddComponent<Quenlo::Utils::Draggable>();
    auto* other = Object("Old card", Vec3(0.f)).AddComponent<QenUtils::Draggable>();
    input.Driver().BeginTouch(0, {40, 40});
    // A frame has to pass so that the touch is registered before Drag reads the pointer.
    rt().Step(0.02);
    drag->Drag();
    other->Drag();
    // The offset is the object's position minus the pointer's, (50, 60) - (40, 40), with no depth
    // part. Moving the pointer to (100, 100) then gives (110, 120), and the card keeps its depth
    // of 3. The other card starts at the origin, so its offset is (-40, -40) and it lands on (60,
    // 60).
    EXPECT_EQ(drag->dragOffset, Vec3(10, 20, 0));
    input.Driver().MoveTouch(0, {100, 100});
    rt().Step(0.02);
    EXPECT_EQ(o.GetTransform().Position(), Vec3(110, 120, 3));
    EXPECT_EQ(other->GetTransform().Position(), Vec3(60, 60, 0));
    input.Driver().EndTouch(0);
    rt().StepFrames(2, 0.02);
    // Nothing in the test stops the drag by a call; both components notice the release themselves.
    EXPECT_FALSE(drag->dragIsActive || other->dragIsActive);
}

TEST_F(SmallTest, TheBillboardTurnsWithTheCameraAndStopsWithoutOne) {
    // Has to run before the camera below is created: without a main camera the component switches
    // itself off.
    auto* orphan = Object("Orphan").AddComponent<Quenlo::Utils::LookAtMainCamera>();
    rt().Step(0.02);
    EXPECT_FALSE(orphan->Enabled());

    engine::Camera& camera = MainCamera();
    // The label copies the camera's direction and does not aim at its position. The pitch of 30
    // degrees makes the difference visible, as the camera's forward slopes while the line between
    // camera and label is level.
    camera.GetTransform().SetEulerAngles(Vec3(30, 45, 0));
    SceneObject& label = Object("Label", Vec3(3, 0, 3));
    label.AddComponent<Quenlo::Utils::LookAtMainCamera>();
    rt().Step(0.02);
    EXPECT_THAT(label.GetTransform().Forward(), Near3(camera.GetTransform().Forward(), 1e-4f));
}

TEST_F(SmallTest, TheRandomSubsetKeepsExactlyItsCountActiveAndPicksAtTheFlaggedMoments) {
    // A fixed seed makes the picks repeatable, so the check that all three items turn up does not
    // depend on luck.
    engine::Random::Seed(11);
    std::vector<engine::Ref<SceneObject>> items;
    for (int i = 0; i < 3; ++i) items.emplace_back(&Object("Item " + std::to_string(i)));
    // The list and the flags are set while the object is dormant, because the first pick happens
    // as it comes to life.
    SceneObject& o = rt().CreateDormantObject("Picker", nullptr, *rt().ActiveScene());
    auto* picker = o.AddComponent<Quenlo::Utils::RandomActiveSceneObjects>();
    picker->randomActiveSceneObjects = items;
    picker->whenRandomIsCalled = Quenlo::Utils::WhenRandomIsCalled::SetUp | Quenlo::Utils::WhenRandomIsCalled::Activate;
    auto active = [&] {
        int n = 0;
        for (auto& i : items) n += i->ActiveSelf();
        return n;
    };
    rt().BringToLife(o);
    EXPECT_EQ(active(), 1);

    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        // Switching the object off and on counts as a new activation, and each one must leave
        // exactly one item active, clearing the previous pick.
        o.SetActive(false);
        o.SetActive(true);
        EXPECT_EQ(active(), 1);
        for (auto& item : items)
            if (item->ActiveSelf()) seen.insert(item->Name());
    }
    EXPECT_EQ(seen.size(), 3u) << "each enabling picks again";

    picker->countOfActive = 2;
    picker->RandomActive();
    EXPECT_EQ(active(), 2);
}

// The fill direction names the axes from fastest to slowest. With XYZ and limits {3, 2, 1}, index
// 4 is x step 4 % 3 = 1 and y step 4 / 3 = 1, giving (1, 1, 0). A row of three is filled from the
// middle outwards: 0, 1, -1.
TEST_F(SmallTest, StackSlotsFollowTheLimitsAndFillMode) {
    auto* stack = Object("Stack").AddComponent<Quenlo::Utils::Stack>();
    stack->limits = {3, 2, 1};
    stack->fillDirection = Quenlo::Utils::FillDirection::XYZ;
    const std::vector<Vec3> xyz{{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {-1, 1, 0}};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(stack->GetPositionByIndex(i, Vec3(1.f)), xyz[static_cast<size_t>(i)]) << i;

    // A row of two has no middle slot, so it sits at -0.5 and 0.5. With XZY a layer holds 2 * 2 =
    // 4 items, so index 4 opens a second layer at y = 1 although the y limit is 1: the slowest
    // axis keeps growing.
    stack->limits = {2, 1, 2};
    stack->fillDirection = Quenlo::Utils::FillDirection::XZY;
    const std::vector<Vec3> xzy{{-0.5f, 0, 0}, {0.5f, 0, 0}, {-0.5f, 0, 1}, {0.5f, 0, 1}, {-0.5f, 1, 0}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stack->GetPositionByIndex(i, Vec3(1.f)), xzy[static_cast<size_t>(i)]) << i;
}

TEST_F(SmallTest, StackAddsRemovesAndClearsUnderItsRoot) {
    SceneObject& root = Object("Root", Vec3(0, 0, 5));
    // The turned root shows that added boxes take over its rotation, and the start at (100, 100,
    // 100) shows that Add really moves them.
    root.GetTransform().SetEulerAngles(Vec3(0, 90, 0));
    SceneObject& o = rt().CreateDormantObject("Stack", nullptr, *rt().ActiveScene());
    auto* stack = o.AddComponent<Quenlo::Utils::Stack>();
    stack->root.Reset(&root);
    stack->limits = {1, 3, 1};
    stack->fillDirection = Quenlo::Utils::FillDirection::XYZ;
    stack->objDistance = Vec3(0, 0.5f, 0);
    rt().BringToLife(o);

    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 3; ++i) {
        boxes.push_back(&Object("Box " + std::to_string(i), Vec3(100.f)));
        stack->Add(boxes.back()->GetTransform(), true);
    }
    EXPECT_EQ(stack->Count(), 3);
    EXPECT_EQ(boxes[2]->GetTransform().Parent(), &root.GetTransform());
    // Slots are spaced by objDistance here, so the third box sits at 2 * 0.5 = 1 in the root's
    // space.
    EXPECT_EQ(boxes[2]->GetTransform().LocalPosition(), Vec3(0, 1, 0));
    EXPECT_THAT(boxes[1]->GetTransform().EulerAngles(), Near3(Vec3(0, 90, 0), 1e-3f));
    EXPECT_EQ(stack->NextLocalPosition(), Vec3(0, 0, 0)) << "slot 3 wraps to layer 1 at depth 0";

    EXPECT_EQ(stack->Get("Box 1"), &boxes[1]->GetTransform());
    // Removing the bottom box detaches it and closes the gap: box 1 drops to slot 0, and the next
    // free slot is again number 2, at height 1.
    EXPECT_EQ(stack->Remove("Box 0", true), &boxes[0]->GetTransform());
    EXPECT_EQ(boxes[0]->GetTransform().Parent(), nullptr);
    EXPECT_EQ(boxes[1]->GetTransform().LocalPosition(), Vec3(0.f)) << "organized down";
    EXPECT_EQ(stack->NextLocalPosition(), Vec3(0, 1, 0));

    // The reference is taken beforehand to watch the object's end. After the removal above, index
    // 1 is box 2. Since the box is destroyed, RemoveAt has nothing to return, and the reference is
    // tested after a further frame.
    engine::Ref<SceneObject> destroyed(boxes[2]);
    EXPECT_EQ(stack->RemoveAt(1, false, true, true), nullptr);
    rt().Step(0.02);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(stack->Count(), 1);

    // Clearing with false detaches the remaining box and leaves it alive, which is why it can
    // still be asked for its parent.
    stack->Clear(false);
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_EQ(boxes[1]->GetTransform().Parent(), nullptr);
    EXPECT_EQ(stack->NextLocalPosition(), Vec3(0.f));
}

}  // namespace
