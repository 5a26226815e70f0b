#include "engine/navigation/NavMeshData.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::detail {

namespace {

// Tiles are small and rebuilt rarely, so layers are kept as they are rather than compressed.
struct PlainCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Every polygon the builder marks walkable becomes area 0 with flag 1.
struct MeshProcess : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = kWalkableArea;
            polyFlags[i] = static_cast<unsigned short>(1u << polyAreas[i]);
        }
    }
};

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

int Log2(int v) {
    int r = 0;
    while ((1 << r) < v) ++r;
    return r;
}

}  // namespace

struct NavMeshData::Helpers {
    rcContext context{false};
    dtTileCacheAlloc alloc;
    PlainCompressor compressor;
    MeshProcess process;
    rcConfig config{};
};

NavMeshData::NavMeshData(const NavBuildSettings& settings, const Bounds& extent)
    : settings_(settings), helpers_(std::make_unique<Helpers>()) {
    settings_.cellSize = std::max(settings_.cellSize, 0.01f);
    settings_.tileSize = std::clamp(settings_.tileSize, 8, 192);
    const float cs = settings_.cellSize, ch = cs * 0.5f;
    origin_ = extent.Min();
    tileWorld_ = static_cast<float>(settings_.tileSize) * cs;

    rcConfig& c = helpers_->config;
    c.cs = cs;
    c.ch = ch;
    c.walkableSlopeAngle = std::clamp(settings_.agentMaxSlope, 0.f, 89.f);
    c.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings_.agentHeight / ch)));
    c.walkableClimb = std::max(0, static_cast<int>(std::floor(settings_.agentMaxClimb / ch)));
    c.walkableRadius = std::max(0, static_cast<int>(std::ceil(settings_.agentRadius / cs)));
    c.maxEdgeLen = static_cast<int>(12.f / cs);
    c.maxSimplificationError = 1.3f;
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = 6;
    c.tileSize = settings_.tileSize;
    c.borderSize = c.walkableRadius + 3;
    c.width = c.tileSize + c.borderSize * 2;
    c.height = c.tileSize + c.borderSize * 2;
    c.detailSampleDist = cs * 6.f;
    c.detailSampleMaxError = ch;

    Vec3 size = extent.Max() - extent.Min();
    int tilesX = std::max(1, static_cast<int>(std::ceil(size.x / tileWorld_)));
    int tilesZ = std::max(1, static_cast<int>(std::ceil(size.z / tileWorld_)));
    // Room for a few layers per tile (floors above floors) and for geometry added beyond the first extent.
    int tileBits = std::min(14, Log2(NextPowerOfTwo(tilesX * tilesZ * 4)));
    int polyBits = 22 - tileBits;

    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, &origin_.x);
    tcp.cs = cs;
    tcp.ch = ch;
    tcp.width = c.tileSize;
    tcp.height = c.tileSize;
    tcp.walkableHeight = settings_.agentHeight;
    tcp.walkableRadius = settings_.agentRadius;
    tcp.walkableClimb = settings_.agentMaxClimb;
    tcp.maxSimplificationError = c.maxSimplificationError;
    tcp.maxTiles = 1 << tileBits;
    tcp.maxObstacles = 512;

    cache_ = dtAllocTileCache();
    if (!cache_ || dtStatusFailed(cache_->init(&tcp, &helpers_->alloc, &helpers_->compressor, &helpers_->process)))
        return;

    dtNavMeshParams np{};
    dtVcopy(np.orig, &origin_.x);
    np.tileWidth = tileWorld_;
    np.tileHeight = tileWorld_;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << polyBits;
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(&np))) return;
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, 4096))) return;
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(kMaxAgents, std::max(settings_.agentRadius * 4.f, 2.f), mesh_)) return;
    valid_ = true;
}

NavMeshData::~NavMeshData() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    dtFreeTileCache(cache_);
}

void NavMeshData::TileRange(const Bounds& b, int& x0, int& z0, int& x1, int& z1) const {
    // A tile reads a border beyond its edge, so geometry near the edge shapes the neighbour too.
    Vec3 border(static_cast<float>(helpers_->config.borderSize) * settings_.cellSize);
    Vec3 lo = b.Min() - border - origin_, hi = b.Max() + border - origin_;
    x0 = static_cast<int>(std::floor(lo.x / tileWorld_));
    z0 = static_cast<int>(std::floor(lo.z / tileWorld_));
    x1 = static_cast<int>(std::floor(hi.x / tileWorld_));
    z1 = static_cast<int>(std::floor(hi.z / tileWorld_));
}

Bounds NavMeshData::TileReadBounds(int tx, int tz) const {
    float border = static_cast<float>(helpers_->config.borderSize) * settings_.cellSize;
    Vec3 lo(origin_.x + static_cast<float>(tx) * tileWorld_ - border, -1e6f,
            origin_.z + static_cast<float>(tz) * tileWorld_ - border);
    Vec3 hi(lo.x + tileWorld_ + 2.f * border, 1e6f, lo.z + tileWorld_ + 2.f * border);
    return Bounds::FromMinMax(lo, hi);
}

bool NavMeshData::BuildTile(int tx, int tz, const std::vector<const NavGeometry*>& geometry) {
    if (!valid_) return false;
    // Out with the old layers and polygons first, so a tile that lost its floor ends up empty.
    dtCompressedTileRef old[32];
    int oldCount = cache_->getTilesAt(tx, tz, old, 32);
    for (int i = 0; i < oldCount; ++i) cache_->removeTile(old[i], nullptr, nullptr);
    const dtMeshTile* oldTiles[32];
    int oldMeshCount = mesh_->getTilesAt(tx, tz, oldTiles, 32);
    for (int i = 0; i < oldMeshCount; ++i) mesh_->removeTile(mesh_->getTileRef(oldTiles[i]), nullptr, nullptr);

    if (geometry.empty()) return false;
    rcConfig cfg = helpers_->config;
    rcContext* ctx = &helpers_->context;
    float bmin[3], bmax[3];
    float lowY = 1e30f, highY = -1e30f;
    for (auto* g : geometry) {
        lowY = std::min(lowY, g->bounds.Min().y);
        highY = std::max(highY, g->bounds.Max().y);
    }
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    bmin[0] = origin_.x + static_cast<float>(tx) * tileWorld_ - border;
    bmin[1] = lowY;
    bmin[2] = origin_.z + static_cast<float>(tz) * tileWorld_ - border;
    bmax[0] = bmin[0] + tileWorld_ + 2.f * border;
    bmax[1] = highY + settings_.agentHeight;
    bmax[2] = bmin[2] + tileWorld_ + 2.f * border;

    struct Owned {
        rcHeightfield* solid = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
        ~Owned() {
            rcFreeHeightField(solid);
            rcFreeCompactHeightfield(chf);
            rcFreeHeightfieldLayerSet(layers);
        }
    } o;
    if (!o.solid || !o.chf || !o.layers) return false;
    if (!rcCreateHeightfield(ctx, *o.solid, cfg.width, cfg.height, bmin, bmax, cfg.cs, cfg.ch)) return false;
    std::vector<unsigned char> areas;
    for (auto* g : geometry) {
        int nverts = static_cast<int>(g->vertices.size() / 3), ntris = static_cast<int>(g->triangles.size() / 3);
        areas.assign(static_cast<size_t>(ntris), 0);
        rcMarkWalkableTriangles(ctx, cfg.walkableSlopeAngle, g->vertices.data(), nverts, g->triangles.data(), ntris,
                                areas.data());
        if (!rcRasterizeTriangles(ctx, g->vertices.data(), nverts, g->triangles.data(), areas.data(), ntris, *o.solid,
                                  cfg.walkableClimb))
            return false;
    }
    rcFilterLowHangingWalkableObstacles(ctx, cfg.walkableClimb, *o.solid);
    rcFilterLedgeSpans(ctx, cfg.walkableHeight, cfg.walkableClimb, *o.solid);
    rcFilterWalkableLowHeightSpans(ctx, cfg.walkableHeight, *o.solid);
    if (!rcBuildCompactHeightfield(ctx, cfg.walkableHeight, cfg.walkableClimb, *o.solid, *o.chf)) return false;
    if (!rcErodeWalkableArea(ctx, cfg.walkableRadius, *o.chf)) return false;
    if (!rcBuildHeightfieldLayers(ctx, *o.chf, cfg.borderSize, cfg.walkableHeight, *o.layers)) return false;

    bool any = false;
    for (int i = 0; i < std::min(o.layers->nlayers, 32); ++i) {
        const rcHeightfieldLayer& layer = o.layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int dataSize = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&helpers_->compressor, &header, layer.heights, layer.areas, layer.cons,
                                                 &data, &dataSize)))
            continue;
        if (dtStatusFailed(cache_->addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            continue;
        }
        any = true;
    }
    if (any) cache_->buildNavMeshTilesAt(tx, tz, mesh_);
    return any;
}

void NavMeshData::Drain() {
    if (!valid_) return;
    bool upToDate = false;
    // One tile per call; the bound only guards against a cache that never settles.
    for (int i = 0; i < 4096 && !upToDate; ++i)
        if (dtStatusFailed(cache_->update(0.f, mesh_, &upToDate))) break;
}

}  // namespace engine::detail
