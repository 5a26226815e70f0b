/*
 * Serves data assets by type from the table of the current loader and passes scene creation,
 * updates and destruction on to them. Lookups and forwarded steps choose the object in the same
 * way: a persistent entry is used directly, any other through a run-time copy cached by concrete
 * type. Both therefore reach the same object, and state changed by a step is visible to whoever
 * asks for the asset. Without a loader, lookups log an error and return null, while forwarding
 * does nothing.
 */
#include "src/Quenlo.Utils/SingletonSOLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/SingletonSO.h"

namespace Quenlo::Utils {

// An entry of a derived type also satisfies a request for its base; an entry without registered
// type information never matches.
engine::DataAsset* SingletonSOLoader::GetSO(const engine::TypeInfo& type) {
    return Resolve(
        [&type](engine::DataAsset& a) {
            const engine::TypeInfo* t = engine::TypeRegistry::Of(a);
            return t && t->IsA(type);
        },
        type.Name());
}

// The first match in table order wins. A match that is not a singleton asset ends the search with
// null instead of trying later entries.
engine::DataAsset* SingletonSOLoader::Resolve(const std::function<bool(engine::DataAsset&)>& matches,
                                              const std::string& typeName) {
    SingletonSOLoader* loader = Instance();
    if (!loader) {
        engine::Log::Error("No SingletonSOLoader in the loaded scenes to serve {}", typeName);
        return nullptr;
    }
    if (SingletonSOTable* table = loader->singletonSOTable.Get()) {
        for (auto& entry : table->SingletonSOs()) {
            engine::DataAsset* asset = entry.Get();
            if (!asset || !matches(*asset)) continue;
            if (loader->debugLogs) {
                const engine::TypeInfo* t = engine::TypeRegistry::Of(*asset);
                engine::Log::Info(t ? t->Name() : std::string(typeid(*asset).name()));
            }
            ISingletonSO* so = loader->AsSingletonSO(*asset);
            if (!so) return nullptr;
            return so->IsPersistent() ? asset : loader->GetSOInstance(asset);
        }
    }
    engine::Log::Error("No class of type {}", typeName);
    return nullptr;
}

// Entries of the same concrete type share one copy, made from whichever is asked for first. A copy
// that has since been destroyed is replaced by a new one.
engine::DataAsset* SingletonSOLoader::GetSOInstance(engine::DataAsset* asset) {
    if (!asset) return nullptr;
    std::type_index key(typeid(*asset));
    auto it = singletonSOInstances.find(key);
    if (it != singletonSOInstances.end())
        if (engine::DataAsset* copy = it->second.Get()) return copy;
    engine::DataAsset* copy = GetRuntime().CopyAsset(*asset);
    singletonSOInstances[key].Reset(copy);
    return copy;
}

ISingletonSO* SingletonSOLoader::AsSingletonSO(engine::DataAsset& entry) {
    if (auto* so = dynamic_cast<ISingletonSO*>(&entry)) return so;
    // A configuration error; reported once so a per-frame forward does not flood the log.
    if (reportedEntries.insert(entry.InstanceId()).second)
        engine::Log::Error("{}: '{}' in the singleton table is not a singleton asset", Owner().Name(), entry.Name());
    return nullptr;
}

// Works on the loader found by Instance(), not on the calling object, so a call from a duplicate
// reaches the table of the loader already in place.
void SingletonSOLoader::Forward(void (ISingletonSO::*step)()) {
    SingletonSOLoader* loader = Instance();
    if (!loader) return;
    SingletonSOTable* table = loader->singletonSOTable.Get();
    if (!table) return;
    // Steps may touch the table; walk a snapshot.
    auto entries = table->SingletonSOs();
    for (auto& entry : entries) {
        engine::DataAsset* asset = entry.Get();
        if (!asset) continue;
        ISingletonSO* so = loader->AsSingletonSO(*asset);
        if (!so) continue;
        if (!so->IsPersistent()) {
            // The step must run on the copy, leaving the authored asset untouched; the interface
            // pointer is taken again because the old one still points to the original.
            asset = loader->GetSOInstance(asset);
            so = dynamic_cast<ISingletonSO*>(asset);
            if (!so) continue;
        }
        (so->*step)();
    }
}

// Returns the base's result, which is false for a duplicate, but the entries have been notified by
// then either way.
bool SingletonSOLoader::SetUp() {
    // Entries hear of every scene's creation, before this loader's own duplicate check.
    Forward(&ISingletonSO::SceneCreated);
    return Singleton<SingletonSOLoader>::SetUp();
}

void SingletonSOLoader::Update() { Forward(&ISingletonSO::Tick); }

void SingletonSOLoader::OnDestroy() { Forward(&ISingletonSO::SceneDestroyed); }

void SingletonSOLoader::Describe(engine::Schema<SingletonSOLoader>& s) {
    s.Field("singletonSOTable", &SingletonSOLoader::singletonSOTable).Field("debugLogs", &SingletonSOLoader::debugLogs);
}

void SingletonSOBase::Describe(engine::Schema<SingletonSOBase>& s) {
    s.Field("isPersistent", &SingletonSOBase::isPersistent);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::SingletonSOLoader, "Quenlo.Utils.SingletonSOLoader", Quenlo::Utils::SingletonBase)
ENGINE_REGISTER_TYPE(Quenlo::Utils::SingletonSOBase, "Quenlo.Utils.SingletonSO", engine::DataAsset)
