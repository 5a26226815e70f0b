// An animated visual bound to the nearest component of type T on its object or its parents (the shelf,
// the cashier, the customer it shows); without one the visual disables itself at creation.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "src/game/AnimatorVisualBase.h"

namespace Quenlo::Tillbrook {

template <class T>
class TypedAnimatorVisualBase : public AnimatorVisualBase {
public:
    // Looked up on first use, and again while none was found.
    T* ParentComponent() {
        if (T* cached = parentComponent.Get()) return cached;
        parentComponent.Reset(GetComponentInParent<T>());
        return parentComponent.Get();
    }

protected:
    // Subclasses call this first in their own SetUp.
    void SetUp() override {
        AnimatorVisualBase::SetUp();
        if (!ParentComponent()) SetEnabled(false);
    }

    engine::Ref<T> parentComponent;
};

}  // namespace Quenlo::Tillbrook
