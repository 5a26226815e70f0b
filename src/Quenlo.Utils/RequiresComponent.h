// Component base with a cached companion of type T on the same scene object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Quenlo::Utils {

template <class T>
class RequiresComponent : public engine::Behaviour {
public:
    // Looked up again while the cache is empty or its component destroyed.
    T* RequiredComponent() {
        if (T* cached = requiredComponent.Get()) return cached;
        requiredComponent.Reset(GetComponent<T>());
        return requiredComponent.Get();
    }

protected:
    engine::Ref<T> requiredComponent;
};

}  // namespace Quenlo::Utils
