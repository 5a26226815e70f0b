// Objects that pay or earn coins announce the amount through this, and a floating coin text under them
// shows it.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"

namespace Quenlo::Tillbrook {

class IAnimatedCoinText {
public:
    virtual ~IAnimatedCoinText() = default;
    engine::Event<int32_t> OnPlayCoinText;  // the coin amount
};

}  // namespace Quenlo::Tillbrook
