// The input package's own scene-singleton base: found by its type in the loaded scenes, cached, and a
// later copy destroys its scene object. A deriving component that declares its own Awake replaces the
// whole creation step.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Schema.h"

namespace Quenlo::Inputs::Utils {

// The authored part shared by every Singleton<T>; derived types register with this as their base.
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
    // The cached instance while its object exists, else the first active T in the loaded scenes; never
    // creates one.
    static T* Instance() {
        if (T* cached = instance.Get()) return cached;
        auto* runtime = engine::Runtime::CurrentOrNull();
        T* found = runtime ? runtime->template FindFirstObjectOfType<T>() : nullptr;
        instance.Reset(found);
        return found;
    }

protected:
    void Awake() override {
        T* current = Instance();
        if (current && static_cast<SingletonBase*>(current) != this) {
            GetRuntime().Destroy(&Owner());
            return;
        }
        if (dontDestroyOnLoad) GetRuntime().KeepAcrossLoads(Owner());
    }

private:
    static inline engine::Ref<T> instance;
};

}  // namespace Quenlo::Inputs::Utils
