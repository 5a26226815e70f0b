/*
 * Lends effect objects out of a pool group and takes them back. Instantiate cannot work without
 * the group and returns null after logging an error, while Destroy then hands the object to the
 * runtime, so it does not stay behind in the scene.
 */
#include "src/game/PoolLifeMethod.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook {

void PoolLifeMethod::Describe(engine::Schema<PoolLifeMethod>& s) { s.Field("poolGroup", &PoolLifeMethod::poolGroup); }

engine::SceneObject* PoolLifeMethod::Instantiate(engine::SceneObject* template_, const engine::Vec3& position,
                                                 const engine::Quat& rotation) {
    Corvane::Pools::PoolGroup* group = poolGroup.Get();
    if (!group) {
        engine::Log::Error("{}: the pooled life method has no pool group", Name());
        return nullptr;
    }
    // The group is given only the template, so the placement is applied afterwards. A null result,
    // for a template the group does not hold, goes on to the caller, who must check for it.
    engine::SceneObject* object = group->Instantiate(template_);
    if (object) object->GetTransform().SetPositionAndRotation(position, rotation);
    return object;
}

void PoolLifeMethod::Destroy(engine::SceneObject* object) {
    if (!object) return;
    if (Corvane::Pools::PoolGroup* group = poolGroup.Get())
        group->Destroy(object);
    else
        engine::Runtime::Current().Destroy(object);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::PoolLifeMethod, "Quenlo.Tillbrook.PoolLifeMethod",
                     Quenlo::Bank::Effects::CurrencyLifeMethod)
