/*
 * Registers the abstract price label under its type name, deriving from engine::Behaviour.
 */
#include "src/Quenlo.Bank/UIBuyable.h"
#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(Quenlo::Bank::UIBuyable, "Quenlo.Bank.UIBuyable", engine::Behaviour)
