// Things that push a stuck player out in front of themselves.
#pragma once

namespace engine {
class Transform;
}

namespace Quenlo::Tillbrook {

class ITeleportToFront {
public:
    virtual ~ITeleportToFront() = default;
    virtual void TeleporToFront(engine::Transform& obj) = 0;
};

}  // namespace Quenlo::Tillbrook
