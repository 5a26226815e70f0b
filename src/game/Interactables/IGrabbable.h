// What shelves and the player's stack ask of a product box.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "src/Quenlo.Bank/Resource.h"

namespace engine {
class Transform;
}
namespace Quenlo::Bank {
class Resource;
}

namespace Quenlo::Tillbrook::Interactables {

// The events are ordinary members, so each object has its own set. This class raises none of them;
// that is left to the implementing type.
class IGrabbable {
public:
    virtual ~IGrabbable() = default;

    // Returned by reference, so an implementer must hand out a list that outlives the call, not a
    // local one.
    virtual const std::vector<engine::Ref<Quenlo::Bank::Resource>>& GrabbableTypes() const = 0;
    virtual bool CannotBeGrabbed() const = 0;
    virtual int32_t ObjectValue() const = 0;
    virtual engine::Vec3 GrabbableCenter() const = 0;

    engine::Event<> OnGrabbed;
    engine::Event<> OnThrown;
    engine::Event<int32_t> OnObjectValueChanged;
    // Passes the sender, so one handler can serve several objects; the other events do not.
    engine::Event<IGrabbable*> OnEmptied;
    engine::Event<> OnDestroyed;

    virtual void ReduceValue(int32_t changeBy) = 0;
    virtual void HandleBeingGrabbed(engine::Transform& newParent, const engine::Vec3& newPosition, float withDelay) = 0;
    virtual void HandleBeingThrown(const engine::Vec3& throwForce, float withDelay) = 0;
    virtual void UpdatePositionOnStack(const engine::Vec3& position) = 0;
};

}  // namespace Quenlo::Tillbrook::Interactables
