#include "src/Quenlo.Bank/UIBuyable.h"

ENGINE_REGISTER_TYPE(Quenlo::Bank::UIBuyable, "Quenlo.Bank.UIBuyable", engine::Behaviour)
