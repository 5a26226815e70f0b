/*
 * Gives static access to the scene's A/B value source and applies it during the singleton's
 * set-up. The accessors go through Instance(), so they return false or null when there is no
 * manager.
 */
#include "src/Quenlo.ABVariables/ABManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace Quenlo::ABVariables {

bool ABManager::HasValidImplementation() {
    ABManager* manager = Instance();
    return manager && manager->implementation;
}

ABImplementationBase* ABManager::Implementation() {
    return HasValidImplementation() ? Instance()->implementation.Get() : nullptr;
}

bool ABManager::SetUp() {
    // When the base refuses this component, the source must not be applied, so nothing below runs.
    if (!Singleton::SetUp()) return false;
    if (!HasValidImplementation()) {
        // A component's text form: its object's name and its type.
        const engine::TypeInfo* type = engine::TypeRegistry::Of(*this);
        engine::Log::Info(fmt::format("{} ({})'s ABImplementation field is invalid.", Owner().Name(),
                                      type ? type->Name() : "ABManager"));
        // A missing source is only logged; set-up still succeeds, and the fields keep the values
        // they hold.
        return true;
    }
    ABImplementationBase* source = implementation.Get();
    if (source->updateValuesOnInitialize) source->SetABFields();
    return true;
}

void ABManager::Describe(engine::Schema<ABManager>& s) { s.Field("implementation", &ABManager::implementation); }

}  // namespace Quenlo::ABVariables

ENGINE_REGISTER_TYPE(Quenlo::ABVariables::ABManager, "Quenlo.ABVariables.ABManager", Quenlo::Utils::SingletonBase)
