// A physical product box: some units of its products that the player carries to the shelves.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/physics/Rigidbody.h"
#include "src/game/Interactables/IGrabbable.h"

namespace Quenlo::Tillbrook::Singletons {
struct GrabbableParameters;
}

namespace Quenlo::Tillbrook::Interactables {

// The content stays between 0 and BoxValue(), and reaching 0 ends the box's life. Whether it can
// be picked up is a separate flag, shared by the grab, the throw and the stock area.
class BoxBehavior : public engine::Behaviour, public IGrabbable {
public:
    std::vector<engine::Ref<Quenlo::Bank::Resource>> resources;
    int32_t customBoxValue = 0;
    // Counted from the moment the force is applied, after any throw delay.
    float timeNotGrabbableAfterThrow = 1.f;
    // During this time the box still exists with a content of 0, after OnEmptied has been raised.
    float destroySecondsAfterEmpty = 0.1f;

    // Shared by all boxes, so a listener must filter for its own, as BoxSpawnArea does by product,
    // and remove itself before it goes away.
    static inline engine::Event<BoxBehavior*> OnAnyBoxGrabbed;
    static inline engine::Event<BoxBehavior*> OnAnyBoxDestroyed;

    const std::vector<engine::Ref<Quenlo::Bank::Resource>>& GrabbableTypes() const override { return resources; }
    bool CannotBeGrabbed() const override { return cannotBeGrabbed; }
    void SetCannotBeGrabbed(bool value) { cannotBeGrabbed = value; }
    int32_t ObjectValue() const override { return boxCurrentValue; }
    void SetObjectValue(int32_t value);
    engine::Vec3 GrabbableCenter() const override;
    // customBoxValue when above 0, else the scene's box size.
    int32_t BoxValue() const;
    static Singletons::GrabbableParameters& GrabbableParameters();

    // changeBy is the number of units to take off, so a positive value lowers the content.
    void ReduceValue(int32_t changeBy) override;
    void HandleBeingGrabbed(engine::Transform& newParent, const engine::Vec3& newPosition, float withDelay) override;
    void HandleBeingThrown(const engine::Vec3& throwForce, float withDelay) override;
    void UpdatePositionOnStack(const engine::Vec3& position) override;
    void HandleBoxEmptied();
    void TogglePhysics(bool activate);

    static void Describe(engine::Schema<BoxBehavior>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

    engine::Routine GrabRoutine(engine::Ref<engine::SceneObject> newParent, engine::Vec3 newPosition, float withDelay);
    engine::Routine ThrowRoutine(engine::Vec3 throwForce, float withDelay);

    int32_t boxCurrentValue = 0;
    bool cannotBeGrabbed = false;
    // Not cleared once set, so raising the value again does not let OnEmptied fire twice.
    bool emptied = false;
    engine::Ref<engine::Rigidbody> rigidbody;
    // The latest stack shift, kept so that a newer shift or a throw can stop it.
    engine::RoutineHandle stackMove;
};

}  // namespace Quenlo::Tillbrook::Interactables
