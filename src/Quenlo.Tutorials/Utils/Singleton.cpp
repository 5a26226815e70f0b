/*
 * Describes the singleton base's one authored field and registers the type under a name that ends
 * in "Singleton", without "Base".
 */
#include "src/Quenlo.Tutorials/Utils/Singleton.h"
#include "engine/core/Types.h"

namespace Quenlo::Tutorials::Utils {

void SingletonBase::Describe(engine::Schema<SingletonBase>& s) {
    s.Field("dontDestroyOnLoad", &SingletonBase::dontDestroyOnLoad);
}

}  // namespace Quenlo::Tutorials::Utils

ENGINE_REGISTER_TYPE(Quenlo::Tutorials::Utils::SingletonBase, "Quenlo.Tutorials.Utils.Singleton", engine::Behaviour)
