// The price label of a buyable.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Schema.h"

namespace Quenlo::Bank {

class UIBuyable : public engine::Behaviour {
public:
    virtual void SetPrice(int32_t value) = 0;
    virtual void SetXP(int32_t value) = 0;
    virtual void Set(int32_t level, int32_t price, int32_t cameraOrder) = 0;
    virtual void Hide() = 0;
};

}  // namespace Quenlo::Bank
