/*
 * Registers the non-template base of the input singletons and describes its one setting,
 * dontDestroyOnLoad.
 */
#include "src/Quenlo.Inputs/Utils/Singleton.h"
#include "engine/core/Types.h"

namespace Quenlo::Inputs::Utils {

void SingletonBase::Describe(engine::Schema<SingletonBase>& s) {
    s.Field("dontDestroyOnLoad", &SingletonBase::dontDestroyOnLoad);
}

}  // namespace Quenlo::Inputs::Utils

ENGINE_REGISTER_TYPE(Quenlo::Inputs::Utils::SingletonBase, "Quenlo.Inputs.Utils.Singleton", engine::Behaviour)
