#include "src/game/ParticleResourceDrop.h"

#include "engine/core/Runtime.h"

namespace Quenlo::Tillbrook {

void ParticleResourceDrop::Dispose() { engine::Runtime::Current().Destroy(&Owner()); }

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ParticleResourceDrop, "Quenlo.Tillbrook.ParticleResourceDrop",
                     Quenlo::Bank::Effects::ParticleResourceDrop)
