// A cell's place on the scene's layout grid: whole x and z coordinates turned into a local position.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Grid.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace Quenlo::Grid {

class CellTransform : public engine::Behaviour {
public:
    engine::Ref<engine::Grid> grid;
    glm::ivec3 position{0};
    engine::Vec3 offset{0.f};
    bool updateRotation = false;
    engine::Event<int32_t, int32_t> OnPositionUpdate;
    engine::Event<> OnActiveEvent;

    int32_t X() const { return position.x; }
    int32_t Z() const { return position.z; }
    const glm::ivec3& Position() const { return position; }

    void SetPosition(const glm::ivec3& p);
    void SetPosition(int32_t x, int32_t y);
    // Places the object on its cell; the placement an editor would redo on every change runs at load.
    void UpdatePosition();
    // The eight surrounding cells and the cell itself.
    bool IsNeighbor(const CellTransform& other) const;

    static void Describe(engine::Schema<CellTransform>& s);

protected:
    void Awake() override { UpdatePosition(); }
};

}  // namespace Quenlo::Grid
