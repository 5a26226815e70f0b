// A walkable surface: the navigation mesh baked from the navigation-static objects under this object, and
// the marker that makes an object's colliders and mesh renderers count as such geometry.
//
// Registered types: "NavMeshSurface", "NavigationStatic".
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine {

class NavMeshAgent;
class NavigationSystem;
namespace detail {
class NavMeshData;
struct NavGeometry;
}  // namespace detail

class NavMeshSurface : public Behaviour {
public:
    NavMeshSurface();
    ~NavMeshSurface() override;

    int32_t layerMask = -1;  // layers whose navigation-static objects are read
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;  // degrees
    float cellSize = 0.1667f;
    int32_t tileSize = 64;  // cells along a tile's side

    // Whether the mesh has been built and holds at least one walkable tile.
    bool HasMesh() const;
    // Builds again from scratch (agents on it are placed again where they stand).
    void Rebuild();

    static void Describe(Schema<NavMeshSurface>& s);

    // For the navigation system and its benchmarks.
    detail::NavMeshData* Data() const { return data_.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    std::unique_ptr<detail::NavMeshData> data_;
    std::set<std::pair<int, int>> dirtyTiles_;
    std::vector<Ref<NavMeshAgent>> agents_;
    bool needsBake_ = true;
    uint64_t build_ = 0;  // counts full bakes, so holes carved into an older mesh are known stale
    int walkableTiles_ = 0;
};

// Marks this object's colliders and mesh renderers as geometry for the surfaces above it. Turning the object
// on or off, or moving it, rebuilds the tiles it covers before the next agent update.
class NavigationStatic : public Behaviour {
public:
    NavigationStatic();
    ~NavigationStatic() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    std::unique_ptr<detail::NavGeometry> geometry_;
    uint64_t version_ = 0;
};

}  // namespace engine
