/*
 * Registers the base effect type with the engine as a data asset.
 */
#include "src/Quenlo.Bank/TransationEffect.h"

#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(Quenlo::Bank::Effects::TransationEffect, "Quenlo.Bank.Effects.TransationEffect", engine::DataAsset)
