// The steps through which the singleton loader drives data-asset singletons.
#pragma once

namespace Quenlo::Utils {

class ISingletonSO {
public:
    virtual ~ISingletonSO() = default;
    // True: the listed asset itself serves; false: a run-time copy of it serves.
    virtual bool IsPersistent() const = 0;
    virtual void SceneCreated() = 0;
    virtual void Tick() = 0;
    virtual void SceneDestroyed() = 0;
};

}  // namespace Quenlo::Utils
