// Component base with a cached companion of type T on this object or its nearest parent that has one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Quenlo::Utils {

template <class T>
class RequiresParent : public engine::Behaviour {
public:
    // Looked up again while the cache is empty or its component destroyed (active objects only).
    T* ParentComponent() {
        if (T* cached = parentComponent.Get()) return cached;
        parentComponent.Reset(GetComponentInParent<T>());
        return parentComponent.Get();
    }

protected:
    engine::Ref<T> parentComponent;
};

}  // namespace Quenlo::Utils
