// A spot in front of a shelf where a customer stands to take products; usable only while it lies on the
// walkable mesh and nothing blocks its space.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"

namespace Quenlo::Tillbrook::Shelves {

class Shelf;

class ShelfInteractionArea : public engine::Behaviour {
public:
    // The space that must be free, relative to the spot's position.
    struct Box {
        engine::Vec3 center{0.f};
        engine::Vec3 extents{0.5f};
        static void Describe(engine::Schema<Box>& s);
    };

    bool alwaysLocked = false;
    Box bounds;

    int32_t CustomersInArea() const { return customersInArea; }
    void SetCustomersInArea(int32_t value) { customersInArea = value < 0 ? 0 : value; }
    Shelves::Shelf* Shelf() const { return shelf.Get(); }
    engine::Vec3 OverlapCenter() const;
    void CheckInteractionArea();

    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::Schema<ShelfInteractionArea>& s);

protected:
    void Awake() override;

private:
    int32_t customersInArea = 0;
    engine::Ref<Shelves::Shelf> shelf;
    engine::Ref<engine::Collider> collider;
};

}  // namespace Quenlo::Tillbrook::Shelves
