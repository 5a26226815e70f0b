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

// The lookup every scene singleton shares, whichever package's base it derives from: the cached instance
// while its object exists, else the first active T in the loaded scenes; never creates one.
template <class T>
class SingletonLookup {
public:
    static T* Instance() {
        if (T* cached = instance.Get()) return cached;
        auto* runtime = engine::Runtime::CurrentOrNull();
        T* found = runtime ? runtime->template FindFirstObjectOfType<T>() : nullptr;
        instance.Reset(found);
        return found;
    }

private:
    static inline engine::Ref<T> instance;
};

// The creation step of the packages' own singleton bases (the input and tutorial packages, each with its
// own authored `Base`): a later copy destroys its scene object, and a deriving component that declares its
// own Awake replaces the whole step.
template <class T, class Base>
class PackageSingleton : public Base {
public:
    static T* Instance() { return SingletonLookup<T>::Instance(); }

protected:
    void Awake() override {
        T* current = Instance();
        if (current && static_cast<Base*>(current) != this) {
            this->GetRuntime().Destroy(&this->Owner());
            return;
        }
        if (this->dontDestroyOnLoad) this->GetRuntime().KeepAcrossLoads(this->Owner());
    }
};

template <class T>
class Singleton : public SingletonBase {
public:
    // The one live T in the loaded scenes, or nothing; never creates one. The first read searches, later
    // reads use the cache until its object is destroyed.
    static T* Instance() { return SingletonLookup<T>::Instance(); }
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
};

}  // namespace Quenlo::Utils
