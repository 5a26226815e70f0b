/*
 * Stretches two scene objects to an authored wall size, the height part along y and the length
 * part along z. OnValidate leads into UpdateWallSize, which asks ShouldBeTallWall for one of two
 * heights. The scales are set from the fields, not multiplied, so repeated runs give the same
 * result.
 */
#include "src/game/WallBehavior.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Utils/QenSceneObjectExtensions.h"

namespace Quenlo::Tillbrook {

bool WallBehavior::ShouldBeTallWall() const {
    const engine::SceneObject* height = heightTransform.Get();
    if (!height) return false;
    const float yaw = height->GetTransform().EulerAngles().y;
    // The range reaches one degree past 180 and 270, so a yaw that reads 179.99 still counts as
    // tall, while 90 is short.
    return yaw >= 179.f && yaw <= 271.f;
}

void WallBehavior::UpdateWallSize() {
    if (engine::SceneObject* height = heightTransform.Get()) {
        engine::Vec3 scale = height->GetTransform().LocalScale();
        scale.y = static_cast<float>(ShouldBeTallWall() ? tallWallHeight : shortWallHeight);
        height->GetTransform().SetLocalScale(scale);
    }
    if (engine::SceneObject* length = lengthTransform.Get()) {
        // Read only after the height is written: if both references name one object, this keeps
        // the new y.
        engine::Vec3 scale = length->GetTransform().LocalScale();
        scale.z = static_cast<float>(wallLength);
        length->GetTransform().SetLocalScale(scale);
    }
}

void WallBehavior::OnValidate() {
    if (QenSceneObjectExtensions::IsATemplate(Owner())) return;
    if (!heightTransform) heightTransform.Reset(&Owner());
    UpdateWallSize();
}

void WallBehavior::Describe(engine::Schema<WallBehavior>& s) {
    s.Field("heightTransform", &WallBehavior::heightTransform)
        .Field("lengthTransform", &WallBehavior::lengthTransform)
        .Field("wallLength", &WallBehavior::wallLength)
        .Field("shortWallHeight", &WallBehavior::shortWallHeight)
        .Field("tallWallHeight", &WallBehavior::tallWallHeight);
    s.Method("UpdateWallSize", &WallBehavior::UpdateWallSize);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::WallBehavior, "Quenlo.Tillbrook.WallBehavior", engine::Behaviour)
