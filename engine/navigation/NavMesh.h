// Queries on the navigation meshes of the loaded surfaces: the nearest point on a mesh, a path between two
// points, and a straight walk along a mesh. Each asks every enabled surface and answers from the nearest.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class NavMeshSurface;

struct NavMeshHit {
    Vec3 position{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;
    int mask = 0;  // area mask of the polygon found
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
    std::vector<Vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
};

class NavMesh {
public:
    static constexpr int kAllAreas = -1;

    // The point of a mesh nearest to `point` within `maxDistance`, or none.
    static std::optional<NavMeshHit> SamplePosition(const Vec3& point, float maxDistance, int areaMask = kAllAreas);
    // A path over the mesh; true when one was found (complete, or partial up to the nearest reachable point).
    static bool CalculatePath(const Vec3& source, const Vec3& target, int areaMask, NavMeshPath& path);
    // Walks from `source` towards `target` on the mesh: the point where the walk meets the mesh's edge, or
    // none when the target is reached unobstructed. A source off the mesh counts as blocked where it stands.
    static std::optional<NavMeshHit> Raycast(const Vec3& source, const Vec3& target, int areaMask = kAllAreas);
};

}  // namespace engine
