// Something that moves at a speed the animation drivers read.
#pragma once

namespace Quenlo::Market::Movements {

class ISpeed {
public:
    virtual ~ISpeed() = default;
    virtual float Speed() const = 0;
};

}  // namespace Quenlo::Market::Movements
