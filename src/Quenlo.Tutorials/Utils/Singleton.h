// The tutorial package's own scene-singleton base: found by its type in the loaded scenes, cached, and a
// later copy destroys its scene object. A deriving component that declares its own Awake replaces the
// whole creation step.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Tutorials::Utils {

// The authored part shared by every Singleton<T>; derived types register with this as their base.
class SingletonBase : public engine::Behaviour {
public:
    bool dontDestroyOnLoad = true;

    static void Describe(engine::Schema<SingletonBase>& s);

protected:
    SingletonBase() = default;
};

// The lookup and the creation step are shared with the other packages' singletons.
template <class T>
class Singleton : public Quenlo::Utils::PackageSingleton<T, SingletonBase> {};

}  // namespace Quenlo::Tutorials::Utils
