#include "src/game/RuntimeSet.h"
#include "engine/core/Types.h"

// The set of 32-bit integers that expansion price lists derive from; registered so they inherit `items`.
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::_NewStuff::RuntimeSet<int32_t>, "Quenlo.Tillbrook._NewStuff.RuntimeSet<Int32>",
                     engine::DataAsset)
