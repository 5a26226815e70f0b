/*
 * Registers the non-template singleton base under its content name and exposes its one authored
 * flag to content.
 */
#include "src/Quenlo.Utils/Singleton.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils {

void SingletonBase::Describe(engine::Schema<SingletonBase>& s) {
    s.Field("dontDestroyOnLoad", &SingletonBase::dontDestroyOnLoad);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::SingletonBase, "Quenlo.Utils.Singleton", engine::Behaviour)
