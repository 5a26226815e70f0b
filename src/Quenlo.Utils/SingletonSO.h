// Data-asset singletons: run-wide services that are configuration, served by the SingletonSOLoader.
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/ISingletonSO.h"
#include "src/Quenlo.Utils/SingletonSOLoader.h"

namespace Quenlo::Utils {

// The authored part shared by every SingletonSO<T>; derived assets register with this as their base.
class SingletonSOBase : public engine::DataAsset, public ISingletonSO {
public:
    bool isPersistent = false;

    bool IsPersistent() const override { return isPersistent; }

    static void Describe(engine::Schema<SingletonSOBase>& s);
};

template <class T>
class SingletonSO : public SingletonSOBase {
public:
    // Resolved through the loader on every read: the listed asset or its run-time copy, nothing when absent.
    static T* Instance() { return dynamic_cast<T*>(SingletonSOLoader::GetSO<T>()); }
};

}  // namespace Quenlo::Utils
