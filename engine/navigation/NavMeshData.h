// The built navigation data of one surface: a tiled Detour mesh fed by a tile cache (so obstacles carve
// without a rebuild), its query object and its crowd. Private to engine/navigation and its benchmarks.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;
class dtCrowd;

namespace engine::detail {

// World-space triangles of one navigation-static object.
struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle
    Bounds bounds;
    bool Empty() const { return triangles.empty(); }
};

struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;
    float cellSize = 0.1667f;
    int tileSize = 64;  // cells along a tile's side
};

// Area 0 is the only area the builder writes; a poly's flags are 1 << area so area masks filter by flag.
constexpr unsigned char kWalkableArea = 0;

class NavMeshData {
public:
    // `extent` covers every object the surface may ever hold (sizes the tile grid; its corner is the origin).
    NavMeshData(const NavBuildSettings& settings, const Bounds& extent);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    bool Valid() const { return valid_; }
    const NavBuildSettings& Settings() const { return settings_; }

    // The tiles whose build reads anything inside `b` (inclusive ranges).
    void TileRange(const Bounds& b, int& x0, int& z0, int& x1, int& z1) const;
    // The world box (in x and z) that a tile's build reads, its border included.
    Bounds TileReadBounds(int tx, int tz) const;
    // Replaces the tile's layers with ones built from `geometry` (already filtered to what may touch it)
    // and rebuilds its polygons with the current obstacles. Returns false when the tile has no walkable area.
    bool BuildTile(int tx, int tz, const std::vector<const NavGeometry*>& geometry);
    // Runs the tile cache until every queued obstacle change is in the mesh.
    void Drain();

    dtNavMesh* Mesh() const { return mesh_; }
    dtNavMeshQuery* Query() const { return query_; }
    dtTileCache* Cache() const { return cache_; }
    dtCrowd* Crowd() const { return crowd_; }

    static constexpr int kMaxAgents = 256;

private:
    struct Helpers;
    NavBuildSettings settings_;
    Vec3 origin_{0.f};
    float tileWorld_ = 1.f;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtTileCache* cache_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::unique_ptr<Helpers> helpers_;
    bool valid_ = false;
};

}  // namespace engine::detail
