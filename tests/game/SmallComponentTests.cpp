// The game's small scene components: walls that hide beside a neighbour, the wall sizer, the boost badge
// and the inverted mask.
#include <gtest/gtest.h>

#include "engine/physics/Colliders.h"
#include "engine/render/Material.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Button.h"
#include "src/game/AutoToggleWalls.h"
#include "src/game/BoostShelfButton.h"
#include "src/game/MaskUi.h"
#include "src/game/WallBehavior.h"
#include "tests/Quenlo.Utils/Components/SceneTest.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

using SmallTest = utilstest::SceneTest;

// Covers four unrelated components, each on a small scene of its own: walls switched by casts, a
// wall scaled by its facing, a badge switched on and off, and a mask drawing with a private
// material copy. Each test wires the references by hand, calls the component directly and checks
// the resulting objects. The wall casts start from a collider in the room itself, so a hit on that
// centre must not count as a neighbour.
TEST_F(SmallTest, WallsShowWhereTheirCastMeetsOnlyTheCentreAndHideWhereSomethingStandsBehind) {
    SceneObject& room = rt().CreateDormantObject("Room", nullptr, *rt().ActiveScene());
    room.SetLayer(4);
    auto* center = room.AddComponent<engine::BoxCollider>();
    center->SetTrigger(true);
    SceneObject& east = rt().CreateDormantObject("East wall", &room.GetTransform(), *rt().ActiveScene());
    east.GetTransform().SetLocalRotation(engine::QuatFromEuler(Vec3(0, -90, 0)));  // backward is +x
    SceneObject& west = rt().CreateDormantObject("West wall", &room.GetTransform(), *rt().ActiveScene());
    west.GetTransform().SetLocalRotation(engine::QuatFromEuler(Vec3(0, 90, 0)));  // backward is -x
    auto* walls = room.AddComponent<Quenlo::Tillbrook::AutoToggleWalls>();
    walls->raycastCenter.Reset(center);
    // Bit 4 matches the layer given to the room and the neighbour, so the casts can see both.
    walls->raycastLayers = 1u << 4;
    // The empty third entry checks that an unassigned wall is skipped.
    walls->walls = {engine::Ref<SceneObject>(&east), engine::Ref<SceneObject>(&west), {}};
    rt().BringToLife(room);

    SceneObject& neighbour = Object("Neighbour", Vec3(5, 0, 0));
    neighbour.SetLayer(4);
    neighbour.AddComponent<engine::BoxCollider>();
    // Beyond the 6-unit reach and not put on layer 4, so it must leave the west wall visible.
    Object("Far", Vec3(-8, 0, 0)).AddComponent<engine::BoxCollider>()->SetTrigger(true);
    rt().Step(0.02);

    walls->TryRaycastingForAdjacentWalls();
    EXPECT_FALSE(east.ActiveSelf()) << "a neighbour within reach hides the wall";
    EXPECT_TRUE(west.ActiveSelf()) << "only the centre itself and nothing of the layers within 6 units";

    // This overrides the cast results: the west wall had a clear cast and still has to hide.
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
    // The tall range is not symmetric around 180: a yaw of 271 is 91 degrees away and tall, while
    // 90 is 90 degrees away and not. Tall walls get a height scale of 3, others 1.
    for (Case c : {Case{180, true}, Case{179, true}, Case{271, true}, Case{90, false}, Case{272, false}}) {
        height.GetTransform().SetEulerAngles(Vec3(0, c.yaw, 0));
        EXPECT_EQ(wall->ShouldBeTallWall(), c.tall) << c.yaw;
        wall->UpdateWallSize();
        EXPECT_FLOAT_EQ(height.GetTransform().LocalScale().y, c.tall ? 3.f : 1.f);
    }
    EXPECT_FLOAT_EQ(length.GetTransform().LocalScale().z, 4.f);

    auto* bare = Object("Bare").AddComponent<Quenlo::Tillbrook::WallBehavior>();
    // An empty height reference is filled with the component's own object.
    bare->OnValidate();
    EXPECT_EQ(bare->heightTransform.Get(), &bare->Owner());
}

TEST_F(SmallTest, TheBoostButtonFindsItsButtonAndShowsItsBadge) {
    SceneObject& o = Object("Boost");
    auto* button = o.AddComponent<engine::ui::Button>();
    auto* boost = o.AddComponent<Quenlo::Tillbrook::BoostShelfButton>();
    SceneObject& badge = Object("Badge");
    boost->watchAdBaseSceneObject.Reset(&badge);
    // No button was assigned, so it has to be found on the same object.
    EXPECT_EQ(boost->Button(), button);
    // Hiding comes first so that the later call has to bring the badge back.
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
    // A copy made on each call would raise the asset count, so fifty more calls must leave it
    // unchanged.
    const size_t assets = rt().Assets().size();
    for (int i = 0; i < 50; ++i) mask->MaterialForRendering();
    EXPECT_EQ(rt().Assets().size(), assets);

    // The reference turns empty when the copy is destroyed, which a raw pointer could not show.
    // From here the old pointer is compared but not dereferenced.
    engine::Ref<engine::Material> old(drawn);
    mask->material.Reset(rt().CreateAsset<engine::Material>("Other"));
    // Asking for the material with the new base makes the second copy and gives up the first,
    // which is gone after the next step.
    engine::Ref<engine::Material> second(mask->MaterialForRendering());
    EXPECT_NE(second.Get(), drawn);
    rt().Step(0.02);
    EXPECT_FALSE(old) << "the copy of the old base is freed";

    // Destroying the object must take the remaining copy with it, or each removed mask would leave
    // a material behind.
    rt().Destroy(&o);
    rt().StepFrames(2, 0.02);
    EXPECT_FALSE(second) << "and the last copy goes with the image";
}

}  // namespace
