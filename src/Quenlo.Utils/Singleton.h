// Scene singletons: a manager component that exists once, is found by its type in the loaded scenes and
// removes any later copy of itself.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Schema.h"

namespace Quenlo::Utils {

// The authored part shared by every Singleton<T>; derived managers register with this as their base so
// that content can set `dontDestroyOnLoad` on them.
class SingletonBase : public engine::Behaviour {
public:
    bool dontDestroyOnLoad = true;

    static void Describe(engine::Schema<SingletonBase>& s);

protected:
    SingletonBase() = default;
};

template <class T>
class Singleton : public SingletonBase {
public:
    // The one live T in the loaded scenes, or nothing; never creates one. The first read searches, later
    // reads use the cache until its object is destroyed.
    static T* Instance() {
        if (T* cached = instance.Get()) return cached;
        auto* runtime = engine::Runtime::CurrentOrNull();
        T* found = runtime ? runtime->template FindFirstObjectOfType<T>() : nullptr;
        instance.Reset(found);
        return found;
    }
    static bool InstanceIsValid() { return Instance() != nullptr; }

protected:
    // The creation step: false when this is a duplicate, whose whole scene object is then destroyed.
    // Overrides call the base first and stop when it returns false.
    virtual bool SetUp() {
        T* current = Instance();
        if (current && static_cast<SingletonBase*>(current) != this) {
            GetRuntime().Destroy(&Owner());
            return false;
        }
        if (dontDestroyOnLoad) GetRuntime().KeepAcrossLoads(Owner());
        return true;
    }

    // Managers extend SetUp, not Awake, so the duplicate check always runs first.
    void Awake() final { SetUp(); }

private:
    static inline engine::Ref<T> instance;
};

}  // namespace Quenlo::Utils
