// A visual transaction: how a change of an amount is split into timed visual tokens. Resources name the
// one they use; its kinds make the tokens.
#pragma once

#include <functional>

#include "engine/core/DataAsset.h"

namespace Quenlo::Bank {

class VisualTransactionVariation : public engine::DataAsset {
public:
    // Makes one visual token; `callBack` runs when the token arrives.
    virtual void CreateVisualEffect(std::function<void()> callBack) = 0;
};

}  // namespace Quenlo::Bank
