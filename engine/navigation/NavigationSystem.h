// The per-runtime navigation system: keeps each surface's mesh in step with its navigation-static objects
// and obstacles, and moves the agents in the frame's navigation phase (before tweens and animation).
#pragma once

#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;
class NavigationStatic;
namespace detail {
class NavMeshData;
}

class NavigationSystem : public RuntimeService, public RuntimeSystem {
public:
    explicit NavigationSystem(Runtime& runtime);
    ~NavigationSystem() override;

    static NavigationSystem& Current();
    static NavigationSystem* CurrentOrNull();

    int Order() const override { return SystemOrder::kNavigation; }
    void Animate(float dt) override;
    void Draw() override;

    // Brings every mesh up to date: pending bakes, moved or toggled geometry, obstacles, agents waiting to
    // be placed. Queries and agent calls run it first, so they never see a stale mesh.
    void Flush();

    // Adds the mesh polygons and each agent's corridor to the debug-draw list every frame.
    bool drawDebug = false;

    const std::vector<Ref<NavMeshSurface>>& Surfaces() const { return surfaces_; }
    // The enabled surface with a mesh point nearest `point` within the half extents, or nullptr.
    NavMeshSurface* NearestSurface(const Vec3& point, const Vec3& halfExtents, unsigned int* polyOut, Vec3* nearestOut,
                                   unsigned short includeFlags = 0xffff);

    // ---- used by the components ----
    void AddSurface(NavMeshSurface& s);
    void RemoveSurface(NavMeshSurface& s);
    void AddStatic(NavigationStatic& s);
    void RemoveStatic(NavigationStatic& s);
    void AddAgent(NavMeshAgent& a);
    void RemoveAgent(NavMeshAgent& a);
    void AddObstacle(NavMeshObstacle& o);
    void RemoveObstacle(NavMeshObstacle& o);

private:
    void Bake(NavMeshSurface& s);
    void MarkDirty(const Bounds& b, NavigationStatic* onlyFor);
    void MarkDirtyIn(NavMeshSurface& s, const Bounds& b);
    bool Covers(const NavMeshSurface& surface, const NavigationStatic& marker) const;
    void RebuildDirtyTiles(NavMeshSurface& s);
    void SyncObstacles();
    void Uncarve(NavMeshObstacle& o);
    void Carve(NavMeshObstacle& o);
    void PlaceAgents();
    bool Place(NavMeshAgent& a, const Vec3& position, bool warn);
    void Unplace(NavMeshAgent& a);
    void DetachAgents(NavMeshSurface& s);
    void MoveAgents(NavMeshSurface& s, float dt);
    bool RequestDestination(NavMeshAgent& a, const Vec3& target);

    friend class NavMeshAgent;
    Runtime& runtime_;
    std::vector<Ref<NavMeshSurface>> surfaces_;
    std::vector<Ref<NavigationStatic>> statics_;
    std::vector<Ref<NavMeshAgent>> unplaced_;
    std::vector<Ref<NavMeshObstacle>> obstacles_;
    static constexpr int kMaxPath = 2048;
    std::vector<unsigned int> pathBuffer_;
    bool flushing_ = false;
    bool placementsDue_ = false;
};

}  // namespace engine
