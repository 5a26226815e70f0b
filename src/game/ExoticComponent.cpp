/*
 * Registers the exotic product marker with the engine as a resource component.
 */
#include "src/game/ExoticComponent.h"
#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ExoticComponent, "Quenlo.Tillbrook.ExoticComponent",
                     Quenlo::Bank::ResourceComponent)
