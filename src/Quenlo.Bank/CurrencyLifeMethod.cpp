/*
 * Creates and destroys effect objects directly through the runtime, as the default that derived
 * kinds can override.
 */
#include "src/Quenlo.Bank/CurrencyLifeMethod.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace Quenlo::Bank::Effects {

engine::SceneObject* CurrencyLifeMethod::Instantiate(engine::SceneObject* template_, const engine::Vec3& position,
                                                     const engine::Quat& rotation) {
    if (!template_) return nullptr;
    return engine::Runtime::Current().Instantiate(*template_, position, rotation);
}

void CurrencyLifeMethod::Destroy(engine::SceneObject* object) {
    // Null is let through quietly, so the result of an Instantiate call without a template can be
    // handed back as it is.
    if (object) engine::Runtime::Current().Destroy(object);
}

}  // namespace Quenlo::Bank::Effects

ENGINE_REGISTER_TYPE(Quenlo::Bank::Effects::CurrencyLifeMethod, "Quenlo.Bank.Effects.CurrencyLifeMethod",
                     engine::DataAsset)
