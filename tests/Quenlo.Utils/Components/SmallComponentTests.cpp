// The small scene components: walls, the wall sizer, the boost badge, the inverted mask, the progress bar,
// the particle-size adjuster, dragging, the spawn motion, the billboard, the random subset and the stack.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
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
#include "src/game/AutoToggleWalls.h"
#include "src/game/BoostShelfButton.h"
#include "src/game/Extras/SpawnAnimation.h"
#include "src/game/MaskUi.h"
#include "src/game/WallBehavior.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

class SmallTest : public engine::testing::RuntimeTest {
protected:
    SmallTest() { rt().CreateScene("Main"); }

    SceneObject& Object(const std::string& name, Vec3 at = Vec3(0.f)) {
        SceneObject& o = rt().CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o;
    }
    engine::Camera& MainCamera() {
        SceneObject& o = Object("Camera");
        o.SetTag("MainCamera");
        return *o.AddComponent<engine::Camera>();
    }
};

TEST_F(SmallTest, WallsShowWhereTheirCastMeetsOnlyTheCentreAndHideWhereSomethingStandsBehind) {
    SceneObject& room = rt().CreateDormantObject("Room", nullptr, *rt().ActiveScene());
    room.SetLayer(4);
    auto* center = room.AddComponent<engine::BoxCollider>();
    center->isTrigger = true;
    SceneObject& east = rt().CreateDormantObject("East wall", &room.GetTransform(), *rt().ActiveScene());
    east.GetTransform().SetLocalRotation(engine::QuatFromEuler(Vec3(0, -90, 0)));  // backward is +x
    SceneObject& west = rt().CreateDormantObject("West wall", &room.GetTransform(), *rt().ActiveScene());
    west.GetTransform().SetLocalRotation(engine::QuatFromEuler(Vec3(0, 90, 0)));  // backward is -x
    auto* walls = room.AddComponent<Quenlo::Tillbrook::AutoToggleWalls>();
    walls->raycastCenter.Reset(center);
    walls->raycastLayers = 1u << 4;
    walls->walls = {engine::Ref<SceneObject>(&east), engine::Ref<SceneObject>(&west), {}};
    rt().BringToLife(room);

    SceneObject& neighbour = Object("Neighbour", Vec3(5, 0, 0));
    neighbour.SetLayer(4);
    neighbour.AddComponent<engine::BoxCollider>();
    Object("Far", Vec3(-8, 0, 0)).AddComponent<engine::BoxCollider>()->isTrigger = true;
    rt().Step(0.02);

    walls->TryRaycastingForAdjacentWalls();
    EXPECT_FALSE(east.ActiveSelf()) << "a neighbour within reach hides the wall";
    EXPECT_TRUE(west.ActiveSelf()) << "only the centre itself and nothing of the layers within 6 units";

    walls->disableAllWalls = true;
    walls->TryRaycastingForAdjacentWalls();
    EXPECT_FALSE(east.ActiveSelf() || west.ActiveSelf());
}

TEST_F(SmallTest, AWallIsTallWhenItsHeightPartFacesBackwards) {
    auto* wall = Object("Wall").AddComponent<Quenlo::Tillbrook::WallBehavior>();
    SceneObject& height = Object("Height");
    SceneObject& length = Object("Length");
    wall->heightTransform.Reset(&height);
    wall->lengthTransform.Reset(&length);
    wall->wallLength = 4;
    struct Case {
        float yaw;
        bool tall;
    };
    for (Case c : {Case{180, true}, Case{179, true}, Case{271, true}, Case{90, false}, Case{272, false}}) {
        height.GetTransform().SetEulerAngles(Vec3(0, c.yaw, 0));
        EXPECT_EQ(wall->ShouldBeTallWall(), c.tall) << c.yaw;
        wall->UpdateWallSize();
        EXPECT_FLOAT_EQ(height.GetTransform().LocalScale().y, c.tall ? 3.f : 1.f);
    }
    EXPECT_FLOAT_EQ(length.GetTransform().LocalScale().z, 4.f);

    auto* bare = Object("Bare").AddComponent<Quenlo::Tillbrook::WallBehavior>();
    bare->OnValidate();
    EXPECT_EQ(bare->heightTransform.Get(), &bare->Owner());
}

TEST_F(SmallTest, TheBoostButtonFindsItsButtonAndShowsItsBadge) {
    SceneObject& o = Object("Boost");
    auto* button = o.AddComponent<engine::ui::Button>();
    auto* boost = o.AddComponent<Quenlo::Tillbrook::BoostShelfButton>();
    SceneObject& badge = Object("Badge");
    boost->watchAdBaseSceneObject.Reset(&badge);
    EXPECT_EQ(boost->Button(), button);
    boost->SetActiveWatchAd(false);
    EXPECT_FALSE(badge.ActiveSelf());
    boost->SetActiveWatchAd(true);
    EXPECT_TRUE(badge.ActiveSelf());
}

TEST_F(SmallTest, TheInvertedMaskCopiesEachBaseMaterialOnceAndFreesTheCopy) {
    SceneObject& o = Object("Mask");
    auto* mask = o.AddComponent<Quenlo::Tillbrook::MaskUi>();
    auto* first = rt().CreateAsset<engine::Material>("Panel");
    first->SetFloat("_StencilComp", 8);
    mask->material.Reset(first);

    engine::Material* drawn = mask->MaterialForRendering();
    ASSERT_NE(drawn, first);
    EXPECT_EQ(drawn->GetInt("_StencilComp"), 6);
    EXPECT_EQ(first->GetInt("_StencilComp"), 8) << "the shared material is untouched";
    EXPECT_EQ(mask->MaterialForRendering(), drawn) << "one copy per base material";
    const size_t assets = rt().Assets().size();
    for (int i = 0; i < 50; ++i) mask->MaterialForRendering();
    EXPECT_EQ(rt().Assets().size(), assets);

    engine::Ref<engine::Material> old(drawn);
    mask->material.Reset(rt().CreateAsset<engine::Material>("Other"));
    engine::Ref<engine::Material> second(mask->MaterialForRendering());
    EXPECT_NE(second.Get(), drawn);
    rt().Step(0.02);
    EXPECT_FALSE(old) << "the copy of the old base is freed";

    rt().Destroy(&o);
    rt().StepFrames(2, 0.02);
    EXPECT_FALSE(second) << "and the last copy goes with the image";
}

class ProgressBarTest : public SmallTest {
protected:
    ProgressBarTest() {
        SceneObject& bar = Object("Bar");
        controller = bar.AddComponent<ProjectName::ProgressBarController>();
        SceneObject& fillObject = Object("Fill");
        auto& rect = engine::ui::RequireRectTransform(fillObject);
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
    EXPECT_FLOAT_EQ(controller->horizontalLayout->spacing, (500.f - 200.f) / 2.f);
    EXPECT_FLOAT_EQ(controller->fill->FillAmount(), 0.f);
    EXPECT_EQ(Icon(0).status, ProjectName::IconStatus::Normal);
    EXPECT_FALSE(Icon(0).completedIcon->ActiveSelf() || Icon(0).currentIcon->ActiveSelf());

    controller->SetCurrentLevel(-3);
    EXPECT_EQ(Icon(0).status, ProjectName::IconStatus::Current);
    EXPECT_EQ(Icon(0).icon->color, (engine::Color{1, 1, 0, 1}));
    EXPECT_EQ(Icon(1).status, ProjectName::IconStatus::Normal);

    controller->SetCurrentLevel(2);
    EXPECT_EQ(Icon(0).status, ProjectName::IconStatus::Completed) << "a false current flag never lowers the status";
    EXPECT_EQ(Icon(0).icon->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_FALSE(Icon(0).currentIcon->ActiveSelf());
    EXPECT_TRUE(Icon(1).completedIcon->ActiveSelf());
    EXPECT_EQ(Icon(2).status, ProjectName::IconStatus::Current);
    EXPECT_FLOAT_EQ(controller->fill->FillAmount(), 1.f);
}

TEST_F(ProgressBarTest, AnimatingToTheNextLevelFillsOverTimeThenMovesTheCurrentMark) {
    controller->Setup(4);
    controller->SetCurrentLevel(1);
    int finished = 0;
    controller->OnFinishBarAnimation.Add([&] { ++finished; });
    controller->AnimateNextLevel(1, 2);
    rt().StepSeconds(0.45);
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

TEST_F(SmallTest, ParticlesShrinkFromTallPhonesToTablets) {
    engine::Camera& camera = MainCamera();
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
        rt().Step(0.02);
        EXPECT_NEAR(renderer->maxParticleSize, c.size, 1e-5f) << c.width << "x" << c.height << " " << camera.Aspect();
    }
}

TEST_F(SmallTest, DraggingFollowsThePointerUntilItIsReleased) {
    auto& input = engine::Input::Current();
    SceneObject& o = Object("Card", Vec3(50, 60, 3));
    auto* drag = o.AddComponent<Quenlo::Utils::Draggable>();
    auto* other = Object("Old card", Vec3(0.f)).AddComponent<QenUtils::Draggable>();
    input.Driver().BeginTouch(0, {40, 40});
    rt().Step(0.02);
    drag->Drag();
    other->Drag();
    EXPECT_EQ(drag->dragOffset, Vec3(10, 20, 0));
    input.Driver().MoveTouch(0, {100, 100});
    rt().Step(0.02);
    EXPECT_EQ(o.GetTransform().Position(), Vec3(110, 120, 3));
    EXPECT_EQ(other->GetTransform().Position(), Vec3(60, 60, 0));
    input.Driver().EndTouch(0);
    rt().StepFrames(2, 0.02);
    EXPECT_FALSE(drag->dragIsActive || other->dragIsActive);
}

TEST_F(SmallTest, TheSpawnMotionMovesToTheTargetWithTheCurvesHeight) {
    SceneObject& o = rt().CreateDormantObject("Coin", nullptr, *rt().ActiveScene());
    o.GetTransform().SetPosition(Vec3(0, 0, 0));
    auto* spawn = o.AddComponent<Quenlo::Tillbrook::Extras::SpawnAnimation>();
    spawn->weightCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 2.f);
    spawn->animationTime = 1.f;
    rt().BringToLife(o);
    spawn->SetTarget(Vec3(10, 0, -10));
    rt().Step(0.25);
    EXPECT_THAT(o.GetTransform().Position(), Near3(Vec3(0, 2, 0), 1e-4f)) << "the curve read from its end";
    rt().StepSeconds(0.5, 0.25);
    EXPECT_THAT(o.GetTransform().Position(), Near3(Vec3(5, 1, -5), 1e-4f));
    rt().StepSeconds(1.0, 0.25);
    EXPECT_LE(spawn->actualTime, 0.f);
    EXPECT_THAT(o.GetTransform().Position(), Near3(Vec3(7.5f, 0.5f, -7.5f), 1e-4f)) << "no final snap";
}

TEST_F(SmallTest, TheBillboardTurnsWithTheCameraAndStopsWithoutOne) {
    auto* orphan = Object("Orphan").AddComponent<Quenlo::Utils::LookAtMainCamera>();
    rt().Step(0.02);
    EXPECT_FALSE(orphan->Enabled());

    engine::Camera& camera = MainCamera();
    camera.GetTransform().SetEulerAngles(Vec3(30, 45, 0));
    SceneObject& label = Object("Label", Vec3(3, 0, 3));
    label.AddComponent<Quenlo::Utils::LookAtMainCamera>();
    rt().Step(0.02);
    EXPECT_THAT(label.GetTransform().Forward(), Near3(camera.GetTransform().Forward(), 1e-4f));
}

TEST_F(SmallTest, TheRandomSubsetKeepsExactlyItsCountActiveAndPicksAtTheFlaggedMoments) {
    engine::Random::Seed(11);
    std::vector<engine::Ref<SceneObject>> items;
    for (int i = 0; i < 3; ++i) items.emplace_back(&Object("Item " + std::to_string(i)));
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

TEST_F(SmallTest, StackSlotsFollowTheLimitsAndFillMode) {
    auto* stack = Object("Stack").AddComponent<Quenlo::Utils::Stack>();
    stack->limits = {3, 2, 1};
    stack->fillDirection = Quenlo::Utils::FillDirection::XYZ;
    const std::vector<Vec3> xyz{{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {-1, 1, 0}};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(stack->GetPositionByIndex(i, Vec3(1.f)), xyz[static_cast<size_t>(i)]) << i;

    stack->limits = {2, 1, 2};
    stack->fillDirection = Quenlo::Utils::FillDirection::XZY;
    const std::vector<Vec3> xzy{{-0.5f, 0, 0}, {0.5f, 0, 0}, {-0.5f, 0, 1}, {0.5f, 0, 1}, {-0.5f, 1, 0}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stack->GetPositionByIndex(i, Vec3(1.f)), xzy[static_cast<size_t>(i)]) << i;
}

TEST_F(SmallTest, StackAddsRemovesAndClearsUnderItsRoot) {
    SceneObject& root = Object("Root", Vec3(0, 0, 5));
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
    EXPECT_EQ(boxes[2]->GetTransform().LocalPosition(), Vec3(0, 1, 0));
    EXPECT_THAT(boxes[1]->GetTransform().EulerAngles(), Near3(Vec3(0, 90, 0), 1e-3f));
    EXPECT_EQ(stack->NextLocalPosition(), Vec3(0, 0, 0)) << "slot 3 wraps to layer 1 at depth 0";

    EXPECT_EQ(stack->Get("Box 1"), &boxes[1]->GetTransform());
    EXPECT_EQ(stack->Remove("Box 0", true), &boxes[0]->GetTransform());
    EXPECT_EQ(boxes[0]->GetTransform().Parent(), nullptr);
    EXPECT_EQ(boxes[1]->GetTransform().LocalPosition(), Vec3(0.f)) << "organized down";
    EXPECT_EQ(stack->NextLocalPosition(), Vec3(0, 1, 0));

    engine::Ref<SceneObject> destroyed(boxes[2]);
    EXPECT_EQ(stack->RemoveAt(1, false, true, true), nullptr);
    rt().Step(0.02);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(stack->Count(), 1);

    stack->Clear(false);
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_EQ(boxes[1]->GetTransform().Parent(), nullptr);
    EXPECT_EQ(stack->NextLocalPosition(), Vec3(0.f));
}

}  // namespace
