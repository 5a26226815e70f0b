/*
 * Clears later entries of an authored list whose type repeats or derives from an earlier entry's,
 * and describes the list to the engine's schema.
 */
#include "src/Quenlo.Utils/SingletonSOTable.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils {

void SingletonSOTable::ValidateInEditor() {
    std::vector<const engine::TypeInfo*> accepted;
    for (auto& entry : singletonSOs) {
        engine::DataAsset* asset = entry.Get();
        if (!asset) continue;
        const engine::TypeInfo* type = engine::TypeRegistry::Of(*asset);
        if (!type) continue;
        bool duplicate = false;
        for (auto* seen : accepted) duplicate = duplicate || type->IsA(*seen);
        if (duplicate) {
            // The reference is emptied but its slot stays, so later entries keep their index.
            // Order matters: a base type listed after its derived type is kept.
            entry.Reset();
            engine::Log::Error("Can't add two SOs with the same type!");
        } else {
            accepted.push_back(type);
        }
    }
}

void SingletonSOTable::Describe(engine::Schema<SingletonSOTable>& s) {
    s.Field("singletonSOs", &SingletonSOTable::singletonSOs);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::SingletonSOTable, "Quenlo.Utils.SingletonSOTable", engine::DataAsset)
