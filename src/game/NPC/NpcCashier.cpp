#include "src/game/NPC/NpcCashier.h"

#include "engine/core/Types.h"
#include "src/game/Cashier/CashierBehavior.h"

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NPC::NpcCashier, "Quenlo.Tillbrook.NPC.NpcCashier", engine::Behaviour)
