// An obstacle that carves a hole into the navigation mesh under it while it is enabled, active and set to
// carve. A moving obstacle stops carving and carves again once it has rested at its new place.
//
// Registered type: "NavMeshObstacle".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine {

class NavigationSystem;
class NavMeshSurface;

enum class NavMeshObstacleShape { Box, Cylinder };
inline EnumNames<NavMeshObstacleShape> DescribeEnum(NavMeshObstacleShape) {
    return {{NavMeshObstacleShape::Box, "Box"}, {NavMeshObstacleShape::Cylinder, "Cylinder"}};
}

class NavMeshObstacle : public Behaviour {
public:
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vec3 center{0.f};
    Vec3 size{1.f};       // box, in the object's units
    float radius = 0.5f;  // cylinder
    float height = 2.f;   // cylinder
    bool carving = false;
    float carvingMoveThreshold = 0.1f;     // how far it moves before it counts as moving
    float carvingTimeToStationary = 0.5f;  // scaled seconds at rest before it carves again

    // Whether the mesh has the hole now.
    bool IsCarved() const { return !carves_.empty(); }

    static void Describe(Schema<NavMeshObstacle>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    struct Carve {
        Ref<NavMeshSurface> surface;
        uint64_t build = 0;  // the surface's build the hole was made in
        unsigned int ref = 0;
    };
    std::vector<Carve> carves_;
    bool wantsRecarve_ = false;
    Vec3 carvedAt_{0.f};
    Quat carvedRotation_{1.f, 0.f, 0.f, 0.f};
    double restingSince_ = 0;
    bool moving_ = false;
};

}  // namespace engine
