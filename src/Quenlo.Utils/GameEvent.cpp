/*
 * Registers the event channel assets with the engine under their type names.
 */
#include "src/Quenlo.Utils/GameEvent.h"

#include "engine/core/Types.h"

// The typed channels name GameEvent as their base, although each derives from it through
// TypedGameEvent, which has no registration of its own here.
ENGINE_REGISTER_TYPE(Quenlo::Utils::GameEvent, "Quenlo.Utils.GameEvent", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Utils::IntGameEvent, "Quenlo.Utils.IntGameEvent", Quenlo::Utils::GameEvent)
ENGINE_REGISTER_TYPE(Quenlo::Utils::FloatGameEvent, "Quenlo.Utils.FloatGameEvent", Quenlo::Utils::GameEvent)
ENGINE_REGISTER_TYPE(Quenlo::Utils::StringGameEvent, "Quenlo.Utils.StringGameEvent", Quenlo::Utils::GameEvent)
ENGINE_REGISTER_TYPE(Quenlo::Utils::SceneObjectGameEvent, "Quenlo.Utils.SceneObjectGameEvent", Quenlo::Utils::GameEvent)
ENGINE_REGISTER_TYPE(Quenlo::Utils::TransformGameEvent, "Quenlo.Utils.TransformGameEvent", Quenlo::Utils::GameEvent)
ENGINE_REGISTER_TYPE(Quenlo::Utils::SOGameEvent, "Quenlo.Utils.SOGameEvent", Quenlo::Utils::GameEvent)
