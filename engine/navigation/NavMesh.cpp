/*
 * Answers navigation mesh queries: nearest point, path between two points, and straight walk along
 * the surface. Each query first flushes the navigation system, then asks it for the surface
 * nearest the start, and runs Detour on that surface's data. Paths and raycasts stay on this one
 * surface. Area masks serve as Detour include flags, and vectors are passed to Detour as the
 * address of their x, read as three consecutive floats.
 */
#include "engine/navigation/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cfloat>

#include "engine/core/Types.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

namespace {

// How far from a mesh a path or walk may start or end.
const Vec3 kEndExtents(1.f, 2.f, 1.f);

// Detour polygon flags are 16 bits wide, so higher mask bits are dropped; -1 becomes 0xffff, which
// includes a polygon with any flag set.
unsigned short FlagsOf(int areaMask) { return static_cast<unsigned short>(areaMask & 0xffff); }

// Flushes before handing the system out, so the callers should get it here and not from
// CurrentOrNull. Null means there is no system.
NavigationSystem* FlushedSystem() {
    NavigationSystem* system = NavigationSystem::CurrentOrNull();
    if (system) system->Flush();
    return system;
}

// Gives the polygon's area as a mask bit, so area 3 becomes 8. An invalid reference gives 0.
int MaskOf(const NavMeshSurface& s, dtPolyRef poly) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* p = nullptr;
    if (dtStatusFailed(s.Data()->Mesh()->getTileAndPolyByRef(poly, &tile, &p))) return 0;
    return 1 << p->getArea();
}

}  // namespace

std::optional<NavMeshHit> NavMesh::SamplePosition(const Vec3& point, float maxDistance, int areaMask) {
    NavigationSystem* system = FlushedSystem();
    // Written as a negated comparison so that NaN is rejected along with negative distances.
    if (!system || !(maxDistance >= 0.f)) return std::nullopt;
    // A distance of zero still searches a thousandth of a unit, which absorbs rounding for a point
    // already on the mesh.
    float reach = std::max(maxDistance, 1e-3f);
    dtPolyRef poly = 0;
    Vec3 nearest;
    NavMeshSurface* s = system->NearestSurface(point, Vec3(reach), &poly, &nearest, FlagsOf(areaMask));
    if (!s) return std::nullopt;
    // The reach is passed per axis, so a point near a corner of that box can be up to about 1.73
    // times as far away; this check trims the box to a sphere.
    float distance = glm::distance(point, nearest);
    if (distance > reach) return std::nullopt;
    return NavMeshHit{nearest, kUp, distance, MaskOf(*s, poly)};
}

bool NavMesh::CalculatePath(const Vec3& source, const Vec3& target, int areaMask, NavMeshPath& path) {
    // Cleared before the first early return, so a failed call doesn't leave an old path behind.
    path.Clear();
    NavigationSystem* system = FlushedSystem();
    if (!system) return false;
    dtPolyRef from = 0, to = 0;
    Vec3 start, end;
    NavMeshSurface* s = system->NearestSurface(source, kEndExtents, &from, &start, FlagsOf(areaMask));
    if (!s) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(FlagsOf(areaMask));
    dtNavMeshQuery* query = s->Data()->Query();
    // Detour reports success even when no polygon lies within the extents and leaves the reference
    // at 0, hence the second test.
    if (dtStatusFailed(query->findNearestPoly(&target.x, &kEndExtents.x, &filter, &to, &end.x)) || !to) return false;
    constexpr int kMax = 2048;
    std::vector<dtPolyRef> polys(kMax);
    int count = 0;
    query->findPath(from, to, &start.x, &end.x, &filter, polys.data(), &count, kMax);
    if (count == 0) return false;
    // When the target can't be reached, findPath returns the way to the polygon it found closest
    // to it, so the last polygon tells a complete path from a partial one.
    bool complete = polys[static_cast<size_t>(count - 1)] == to;
    if (!complete) {
        // Walk to the reachable point nearest the target.
        query->closestPointOnPoly(polys[static_cast<size_t>(count - 1)], &end.x, &end.x, nullptr);
    }
    constexpr int kMaxCorners = 256;
    std::vector<float> corners(kMaxCorners * 3);
    int cornerCount = 0;
    // Pulls the polygon corridor into corner points, three floats each, with the start and end
    // included.
    query->findStraightPath(&start.x, &end.x, polys.data(), count, corners.data(), nullptr, nullptr, &cornerCount,
                            kMaxCorners);
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(corners[static_cast<size_t>(i * 3)], corners[static_cast<size_t>(i * 3 + 1)],
                                  corners[static_cast<size_t>(i * 3 + 2)]);
    path.status = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    return cornerCount > 0;
}

std::optional<NavMeshHit> NavMesh::Raycast(const Vec3& source, const Vec3& target, int areaMask) {
    NavigationSystem* system = FlushedSystem();
    // An empty result means the way is clear, so failing to start is reported as a hit at the
    // source with distance and mask 0.
    if (!system) return NavMeshHit{source, Vec3(0.f), 0.f, 0};
    dtPolyRef from = 0;
    Vec3 start;
    NavMeshSurface* s = system->NearestSurface(source, kEndExtents, &from, &start, FlagsOf(areaMask));
    if (!s) return NavMeshHit{source, Vec3(0.f), 0.f, 0};
    dtQueryFilter filter;
    filter.setIncludeFlags(FlagsOf(areaMask));
    float t = 0.f;
    Vec3 normal(0.f);
    dtPolyRef polys[256];
    int count = 0;
    s->Data()->Query()->raycast(from, &start.x, &target.x, &filter, &t, &normal.x, polys, &count, 256);
    // t is the fraction of the way to the target, and Detour sets it to FLT_MAX when no wall is
    // met. From x = 0 to x = 10, t = 0.4 is a hit at x = 4.
    if (t == FLT_MAX || t >= 1.f) return std::nullopt;
    Vec3 at = start + (target - start) * t;
    // The ray ignores height, so y is taken from the last polygon crossed; if that lookup fails,
    // the interpolated y stays.
    if (count > 0) {
        float h = at.y;
        if (dtStatusSucceed(s->Data()->Query()->getPolyHeight(polys[count - 1], &at.x, &h))) at.y = h;
    }
    // The distance is horizontal and runs from the snapped start, not from the source passed in.
    Vec3 flat = at - start;
    flat.y = 0.f;
    return NavMeshHit{at, normal, glm::length(flat), count > 0 ? MaskOf(*s, polys[count - 1]) : 0};
}

}  // namespace engine
