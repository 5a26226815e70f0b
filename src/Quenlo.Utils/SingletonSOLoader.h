// The scene singleton that serves the data-asset singletons of its table: it resolves them by type and
// forwards its creation, each frame and its destruction to every listed asset.
#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/ISingletonSO.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/Quenlo.Utils/SingletonSOTable.h"

namespace Quenlo::Utils {

class SingletonSOLoader : public Singleton<SingletonSOLoader> {
public:
    engine::Ref<SingletonSOTable> singletonSOTable;
    bool debugLogs = false;

    // The entry of the instance loader's table serving that type (or a type derived from it), as the
    // asset itself when persistent and as its run-time copy otherwise; nothing when none matches.
    static engine::DataAsset* GetSO(const engine::TypeInfo& type);
    template <class T>
    static engine::DataAsset* GetSO() {
        const engine::TypeInfo* info = engine::TypeRegistry::Of<T>();
        return Resolve([](engine::DataAsset& a) { return dynamic_cast<T*>(&a) != nullptr; },
                       info ? info->Name() : std::string(typeid(T).name()));
    }

    // The run-time copy of `asset` for its type, made on first request; the listed asset is never changed.
    engine::DataAsset* GetSOInstance(engine::DataAsset* asset);

    static void Describe(engine::Schema<SingletonSOLoader>& s);

protected:
    bool SetUp() override;
    void Update() override;
    void OnDestroy() override;

private:
    static engine::DataAsset* Resolve(const std::function<bool(engine::DataAsset&)>& matches,
                                      const std::string& typeName);
    // Calls the step on every entry of the instance loader's table (or its run-time copy).
    static void Forward(void (ISingletonSO::*step)());
    // The entry as an ISingletonSO, logging once per entry when it is not one.
    ISingletonSO* AsSingletonSO(engine::DataAsset& entry);

    std::unordered_map<std::type_index, engine::Ref<engine::DataAsset>> singletonSOInstances;
    std::unordered_set<int64_t> reportedEntries;
};

}  // namespace Quenlo::Utils
