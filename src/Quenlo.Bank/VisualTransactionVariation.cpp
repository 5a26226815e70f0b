#include "src/Quenlo.Bank/VisualTransactionVariation.h"

#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(Quenlo::Bank::VisualTransactionVariation, "Quenlo.Bank.VisualTransactionVariation",
                     engine::DataAsset)
