/*
 * Registers the buyable and the mini idle under their full names, each with the base type it is
 * looked up through.
 */
#include "src/game/MiniIdles/MiniIdleBuyableBehaviour.h"
#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::MiniIdles::MiniIdleBuyableBehaviour,
                     "Quenlo.Tillbrook.MiniIdles.MiniIdleBuyableBehaviour",
                     Quenlo::Tillbrook::Interactables::ExpansionBuyable)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::MiniIdle, "Quenlo.Tillbrook.MiniIdle", engine::Behaviour)
