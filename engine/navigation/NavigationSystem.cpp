#include "engine/navigation/NavigationSystem.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/DebugDraw.h"

namespace engine {

namespace {

template <class T>
void Erase(std::vector<Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
}

bool OverlapsXZ(const Bounds& a, const Bounds& b) {
    Vec3 alo = a.Min(), ahi = a.Max(), blo = b.Min(), bhi = b.Max();
    return alo.x <= bhi.x && ahi.x >= blo.x && alo.z <= bhi.z && ahi.z >= blo.z;
}

detail::NavBuildSettings SettingsOf(const NavMeshSurface& s) {
    return {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.tileSize};
}

Vec3 PlacementExtents(const NavMeshAgent& a) {
    float h = std::max(2.f * a.radius + 0.5f, 1.f);
    return {h, std::max(a.height, 1.f), h};
}

dtCrowdAgentParams CrowdParams(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.01f);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.f);
    p.maxSpeed = a.isStopped ? 0.f : std::max(a.speed, 0.f);
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

}  // namespace

NavigationSystem::NavigationSystem(Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(this); }
NavigationSystem::~NavigationSystem() { runtime_.RemoveSystem(this); }

NavigationSystem& NavigationSystem::Current() { return Runtime::Current().Service<NavigationSystem>(); }

NavigationSystem* NavigationSystem::CurrentOrNull() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->FindService<NavigationSystem>() : nullptr;
}

// ---- registration ----

void NavigationSystem::AddSurface(NavMeshSurface& s) {
    Erase(surfaces_, &s);
    surfaces_.emplace_back(&s);
    s.needsBake_ = true;
}

void NavigationSystem::RemoveSurface(NavMeshSurface& s) {
    DetachAgents(s);
    s.data_.reset();
    s.dirtyTiles_.clear();
    s.needsBake_ = true;
    Erase(surfaces_, &s);
}

void NavigationSystem::AddStatic(NavigationStatic& s) {
    Erase(statics_, &s);
    statics_.emplace_back(&s);
    s.geometry_.reset();  // collected at the next flush, once the object's other components are in place
}

void NavigationSystem::RemoveStatic(NavigationStatic& s) {
    if (s.geometry_) MarkDirty(s.geometry_->bounds, &s);
    s.geometry_.reset();
    Erase(statics_, &s);
}

void NavigationSystem::AddAgent(NavMeshAgent& a) {
    Erase(unplaced_, &a);
    unplaced_.emplace_back(&a);
    a.warnedOffMesh_ = false;
    placementsDue_ = true;
}

void NavigationSystem::RemoveAgent(NavMeshAgent& a) {
    Unplace(a);
    Erase(unplaced_, &a);
}

void NavigationSystem::AddObstacle(NavMeshObstacle& o) {
    Erase(obstacles_, &o);
    obstacles_.emplace_back(&o);
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle& o) {
    Uncarve(o);
    Erase(obstacles_, &o);
}

// ---- keeping the meshes up to date ----

bool NavigationSystem::Covers(const NavMeshSurface& surface, const NavigationStatic& marker) const {
    const SceneObject& o = marker.Owner();
    return (surface.layerMask & (1 << o.Layer())) != 0 && o.GetTransform().IsChildOf(surface.GetTransform());
}

void NavigationSystem::MarkDirtyIn(NavMeshSurface& s, const Bounds& b) {
    if (!s.data_) {
        s.needsBake_ = true;
        return;
    }
    int x0, z0, x1, z1;
    s.data_->TileRange(b, x0, z0, x1, z1);
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) s.dirtyTiles_.emplace(x, z);
}

void NavigationSystem::MarkDirty(const Bounds& b, NavigationStatic* onlyFor) {
    for (auto& ref : surfaces_)
        if (NavMeshSurface* s = ref.Get(); s && Covers(*s, *onlyFor)) MarkDirtyIn(*s, b);
}

void NavigationSystem::Flush() {
    if (flushing_) return;
    flushing_ = true;
    for (auto& ref : statics_) {
        NavigationStatic* m = ref.Get();
        if (!m) continue;
        uint64_t version = m->GetTransform().Version();
        if (m->geometry_ && version == m->version_) continue;
        if (m->geometry_) MarkDirty(m->geometry_->bounds, m);
        m->geometry_ = std::make_unique<detail::NavGeometry>(detail::CollectGeometry(m->Owner()));
        m->version_ = version;
        if (!m->geometry_->Empty()) MarkDirty(m->geometry_->bounds, m);
    }
    std::erase_if(statics_, [](const Ref<NavigationStatic>& r) { return !r; });
    for (auto& ref : surfaces_)
        if (NavMeshSurface* s = ref.Get(); s && s->needsBake_) Bake(*s);
    for (auto& ref : surfaces_)
        if (NavMeshSurface* s = ref.Get(); s && !s->dirtyTiles_.empty()) RebuildDirtyTiles(*s);
    SyncObstacles();
    if (placementsDue_) PlaceAgents();
    flushing_ = false;
}

void NavigationSystem::Bake(NavMeshSurface& s) {
    s.needsBake_ = false;
    s.dirtyTiles_.clear();
    DetachAgents(s);
    s.data_.reset();
    ++s.build_;
    // The grid spans the inactive geometry too, so switching it on later only rebuilds its tiles.
    Bounds extent;
    bool anyExtent = false, anyLive = false;
    for (auto* m : s.Owner().GetComponentsInChildren<NavigationStatic>(true)) {
        if (!Covers(s, *m)) continue;
        detail::NavGeometry g = m->geometry_ ? *m->geometry_ : detail::CollectGeometry(m->Owner());
        if (g.Empty()) continue;
        if (!anyExtent)
            extent = g.bounds;
        else
            extent.Encapsulate(g.bounds);
        anyExtent = true;
        anyLive = anyLive || (m->geometry_ && m->IsActiveAndEnabled());
    }
    if (!anyLive) {
        Log::Warning("NavMeshSurface on '{}' has no navigation-static geometry to build from", s.Owner().Name());
        if (!anyExtent) return;
    }
    s.data_ = std::make_unique<detail::NavMeshData>(SettingsOf(s), extent);
    if (!s.data_->Valid()) {
        Log::Error("NavMeshSurface on '{}': the navigation mesh could not be set up", s.Owner().Name());
        s.data_.reset();
        return;
    }
    for (auto& ref : statics_)
        if (NavigationStatic* m = ref.Get(); m && m->geometry_ && !m->geometry_->Empty() && Covers(s, *m))
            MarkDirtyIn(s, m->geometry_->bounds);
    RebuildDirtyTiles(s);
}

void NavigationSystem::RebuildDirtyTiles(NavMeshSurface& s) {
    auto tiles = std::move(s.dirtyTiles_);
    s.dirtyTiles_.clear();
    if (!s.data_) return;
    std::vector<const detail::NavGeometry*> geometry;
    for (auto [x, z] : tiles) {
        Bounds read = s.data_->TileReadBounds(x, z);
        geometry.clear();
        for (auto& ref : statics_)
            if (NavigationStatic* m = ref.Get();
                m && m->geometry_ && !m->geometry_->Empty() && Covers(s, *m) && OverlapsXZ(m->geometry_->bounds, read))
                geometry.push_back(m->geometry_.get());
        s.data_->BuildTile(x, z, geometry);
    }
    // A rebuilt tile forgets the holes in it; the tile cache only re-carves tiles it knew when they were cut.
    for (auto& ref : obstacles_)
        if (NavMeshObstacle* o = ref.Get())
            for (auto& c : o->carves_)
                if (c.surface == &s) o->wantsRecarve_ = true;
    placementsDue_ = true;
}

void NavigationSystem::SyncObstacles() {
    const double now = runtime_.Clock().time;
    for (auto& ref : obstacles_) {
        NavMeshObstacle* o = ref.Get();
        if (!o) continue;
        std::erase_if(o->carves_, [](const NavMeshObstacle::Carve& c) {
            NavMeshSurface* s = c.surface.Get();
            return !s || !s->data_ || s->build_ != c.build;
        });
        if (!o->IsActiveAndEnabled() || !o->carving) {
            Uncarve(*o);
            o->moving_ = false;
            continue;
        }
        const Transform& t = o->GetTransform();
        Vec3 pos = t.Position();
        Quat rot = t.Rotation();
        bool moved = glm::distance(pos, o->carvedAt_) > o->carvingMoveThreshold ||
                     std::abs(glm::dot(rot, o->carvedRotation_)) < 0.99996f;  // about a degree
        if (o->IsCarved() && !moved && !o->wantsRecarve_) continue;
        if (o->IsCarved() && moved) {
            Uncarve(*o);
            o->moving_ = true;
            o->restingSince_ = now;
            o->carvedAt_ = pos;
            o->carvedRotation_ = rot;
            continue;
        }
        if (o->moving_) {
            if (glm::distance(pos, o->carvedAt_) > 1e-4f || glm::dot(rot, o->carvedRotation_) < 0.99999f) {
                o->restingSince_ = now;
                o->carvedAt_ = pos;
                o->carvedRotation_ = rot;
                continue;
            }
            if (now - o->restingSince_ < o->carvingTimeToStationary) continue;
            o->moving_ = false;
        }
        Uncarve(*o);
        Carve(*o);
    }
    std::erase_if(obstacles_, [](const Ref<NavMeshObstacle>& r) { return !r; });
}

void NavigationSystem::Carve(NavMeshObstacle& o) {
    const Transform& t = o.GetTransform();
    Vec3 scale = glm::abs(t.LossyScale());
    Vec3 center = t.TransformPoint(o.center);
    o.carvedAt_ = t.Position();
    o.carvedRotation_ = t.Rotation();
    o.wantsRecarve_ = false;
    for (auto& sref : surfaces_) {
        NavMeshSurface* s = sref.Get();
        if (!s || !s->data_) continue;
        dtTileCache* cache = s->data_->Cache();
        dtObstacleRef ref = 0;
        dtStatus st;
        if (o.shape == NavMeshObstacleShape::Box) {
            Vec3 half = o.size * scale * 0.5f;
            Vec3 right = t.Right();
            float yaw = std::atan2(right.z, right.x);
            st = cache->addBoxObstacle(&center.x, &half.x, yaw, &ref);
        } else {
            float r = o.radius * std::max(scale.x, scale.z), h = o.height * scale.y;
            Vec3 foot = center - Vec3(0.f, h * 0.5f, 0.f);
            st = cache->addObstacle(&foot.x, r, h, &ref);
        }
        if (dtStatusFailed(st)) {
            Log::Warning("NavMeshObstacle on '{}' could not carve the navigation mesh (too many obstacles)",
                         o.Owner().Name());
            continue;
        }
        s->data_->Drain();
        o.carves_.push_back({Ref<NavMeshSurface>(s), s->build_, ref});
    }
}

void NavigationSystem::Uncarve(NavMeshObstacle& o) {
    for (auto& c : o.carves_) {
        NavMeshSurface* s = c.surface.Get();
        if (!s || !s->data_ || s->build_ != c.build) continue;
        s->data_->Cache()->removeObstacle(c.ref);
        s->data_->Drain();
    }
    o.carves_.clear();
}

// ---- agents ----

NavMeshSurface* NavigationSystem::NearestSurface(const Vec3& point, const Vec3& halfExtents, unsigned int* polyOut,
                                                 Vec3* nearestOut, unsigned short includeFlags) {
    dtQueryFilter filter;
    filter.setIncludeFlags(includeFlags);
    NavMeshSurface* best = nullptr;
    float bestDistance = 0.f;
    for (auto& ref : surfaces_) {
        NavMeshSurface* s = ref.Get();
        if (!s || !s->data_ || !s->IsActiveAndEnabled()) continue;
        dtPolyRef poly = 0;
        Vec3 nearest;
        if (dtStatusFailed(s->data_->Query()->findNearestPoly(&point.x, &halfExtents.x, &filter, &poly, &nearest.x)) ||
            !poly)
            continue;
        float d = glm::distance(point, nearest);
        if (!best || d < bestDistance) {
            best = s;
            bestDistance = d;
            if (polyOut) *polyOut = poly;
            if (nearestOut) *nearestOut = nearest;
        }
    }
    return best;
}

void NavigationSystem::PlaceAgents() {
    placementsDue_ = false;
    auto waiting = std::move(unplaced_);
    unplaced_.clear();
    for (auto& ref : waiting) {
        NavMeshAgent* a = ref.Get();
        if (!a || !a->IsActiveAndEnabled() || a->crowdIndex_ >= 0) continue;
        if (!Place(*a, a->GetTransform().Position(), !a->warnedOffMesh_)) unplaced_.push_back(ref);
    }
}

bool NavigationSystem::Place(NavMeshAgent& a, const Vec3& position, bool warn) {
    auto refuse = [&](const char* why) {
        if (warn) Log::Warning("NavMeshAgent on '{}' {}; it stays where it is", a.Owner().Name(), why);
        a.warnedOffMesh_ = true;
        return false;
    };
    bool anySurface = std::any_of(surfaces_.begin(), surfaces_.end(),
                                  [](const Ref<NavMeshSurface>& r) { return r && r->IsActiveAndEnabled(); });
    if (!anySurface) return refuse("finds no navigation surface in the loaded scenes");
    Vec3 nearest;
    NavMeshSurface* s = NearestSurface(position, PlacementExtents(a), nullptr, &nearest);
    if (!s) return refuse("is not on a navigation mesh");
    dtCrowdAgentParams params = CrowdParams(a);
    int idx = s->data_->Crowd()->addAgent(&nearest.x, &params);
    if (idx < 0) return refuse("cannot join its surface's crowd (it is full)");
    a.surface_ = s;
    a.crowdIndex_ = idx;
    a.hasPath_ = false;
    a.pushed_[0] = params.radius;
    a.pushed_[1] = params.height;
    a.pushed_[2] = params.maxAcceleration;
    a.pushed_[3] = params.maxSpeed;
    s->agents_.emplace_back(&a);
    a.GetTransform().SetPosition(nearest);
    a.writtenVersion_ = a.GetTransform().Version();
    return true;
}

void NavigationSystem::Unplace(NavMeshAgent& a) {
    if (NavMeshSurface* s = a.surface_.Get()) {
        if (s->data_ && a.crowdIndex_ >= 0) s->data_->Crowd()->removeAgent(a.crowdIndex_);
        Erase(s->agents_, &a);
    }
    a.surface_ = nullptr;
    a.crowdIndex_ = -1;
    a.hasPath_ = false;
}

void NavigationSystem::DetachAgents(NavMeshSurface& s) {
    auto agents = std::move(s.agents_);
    s.agents_.clear();
    for (auto& ref : agents) {
        NavMeshAgent* a = ref.Get();
        if (!a) continue;
        if (s.data_ && a->crowdIndex_ >= 0) s.data_->Crowd()->removeAgent(a->crowdIndex_);
        a->surface_ = nullptr;
        a->crowdIndex_ = -1;
        a->hasPath_ = false;
        a->warnedOffMesh_ = false;
        unplaced_.push_back(ref);
    }
    placementsDue_ = true;
}

bool NavigationSystem::RequestDestination(NavMeshAgent& a, const Vec3& target) {
    NavMeshSurface* s = a.surface_.Get();
    if (!s || !s->data_ || a.crowdIndex_ < 0) {
        Log::Warning("NavMeshAgent on '{}' is not on a navigation mesh; it cannot take a destination",
                     a.Owner().Name());
        a.hasPath_ = false;
        return false;
    }
    dtCrowd* crowd = s->data_->Crowd();
    dtNavMeshQuery* query = s->data_->Query();
    const dtQueryFilter* filter = crowd->getFilter(0);
    Vec3 ext = PlacementExtents(a) * 2.f;
    dtPolyRef goal = 0;
    Vec3 nearest;
    query->findNearestPoly(&target.x, &ext.x, filter, &goal, &nearest.x);
    crowd->resetMoveTarget(a.crowdIndex_);
    a.hasPath_ = false;
    if (!goal) {
        Log::Warning("NavMeshAgent on '{}': the destination ({:.2f}, {:.2f}, {:.2f}) is not near the navigation mesh",
                     a.Owner().Name(), target.x, target.y, target.z);
        return false;
    }
    // Planned here as well as in the crowd, so the caller learns at once whether the goal can be reached.
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
    // The corridor's polygons die with a rebuilt tile; the crowd mends it in its update, this needs it now.
    dtPolyRef start = ag->corridor.getFirstPoly();
    Vec3 from(ag->npos[0], ag->npos[1], ag->npos[2]);
    if (!s->data_->Mesh()->isValidPolyRef(start)) {
        Vec3 placement = PlacementExtents(a);
        query->findNearestPoly(&from.x, &placement.x, filter, &start, &from.x);
    }
    int count = 0;
    pathBuffer_.resize(kMaxPath);
    query->findPath(start, goal, &from.x, &nearest.x, filter, pathBuffer_.data(), &count, kMaxPath);
    if (count == 0 || pathBuffer_[static_cast<size_t>(count - 1)] != goal) return false;
    if (!crowd->requestMoveTarget(a.crowdIndex_, goal, &nearest.x)) return false;
    a.destination_ = nearest;
    a.hasPath_ = true;
    return true;
}

void NavigationSystem::Animate(float dt) {
    Flush();
    if (dt <= 0.f) return;
    for (auto& ref : surfaces_)
        if (NavMeshSurface* s = ref.Get(); s && s->data_ && !s->agents_.empty()) MoveAgents(*s, dt);
}

void NavigationSystem::MoveAgents(NavMeshSurface& s, float dt) {
    dtCrowd* crowd = s.data_->Crowd();
    std::erase_if(s.agents_, [](const Ref<NavMeshAgent>& r) { return !r; });
    for (auto& ref : s.agents_) {
        NavMeshAgent& a = *ref.Get();
        Transform& t = a.GetTransform();
        if (t.Version() != a.writtenVersion_) {
            // Moved by someone else: the crowd takes it from there and keeps its destination.
            bool had = a.hasPath_;
            Vec3 target = a.destination_;
            int old = a.crowdIndex_;
            crowd->removeAgent(old);
            dtCrowdAgentParams params = CrowdParams(a);
            Vec3 at = t.Position();
            a.crowdIndex_ = crowd->addAgent(&at.x, &params);
            if (a.crowdIndex_ < 0) {
                a.hasPath_ = false;
                continue;
            }
            a.writtenVersion_ = t.Version();
            if (had) RequestDestination(a, target);
        }
        dtCrowdAgentParams p = CrowdParams(a);
        float now[4] = {p.radius, p.height, p.maxAcceleration, p.maxSpeed};
        if (!std::equal(now, now + 4, a.pushed_)) {
            crowd->updateAgentParameters(a.crowdIndex_, &p);
            std::copy(now, now + 4, a.pushed_);
        }
    }
    // Agents that lost their place in the crowd wait to be placed again.
    for (auto& ref : s.agents_)
        if (ref->crowdIndex_ < 0) {
            ref->surface_ = nullptr;
            unplaced_.push_back(ref);
            placementsDue_ = true;
        }
    std::erase_if(s.agents_, [](const Ref<NavMeshAgent>& r) { return r->crowdIndex_ < 0; });
    crowd->update(dt, nullptr);
    for (auto& ref : s.agents_) {
        NavMeshAgent& a = *ref.Get();
        const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
        if (!ag || !ag->active) continue;
        Transform& t = a.GetTransform();
        Vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
        Vec3 vel(ag->vel[0], 0.f, ag->vel[2]);
        float planar = glm::length(vel);
        if (a.updateRotation && planar > 1e-3f) {
            Quat current = t.Rotation();
            Quat goal = glm::angleAxis(std::atan2(vel.x, vel.z), kUp);
            float angle = glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(current, goal)))));
            float step = a.angularSpeed * dt;
            Quat next = angle <= step || angle < 1e-3f ? goal : glm::slerp(current, goal, step / angle);
            t.SetPositionAndRotation(pos, next);
        } else {
            t.SetPosition(pos);
        }
        a.writtenVersion_ = t.Version();
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            crowd->resetMoveTarget(a.crowdIndex_);
            a.hasPath_ = false;
        } else if (a.hasPath_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                   a.remainingDistance() <= std::max(a.stoppingDistance, NavMeshAgent::kArrivalTolerance)) {
            crowd->resetMoveTarget(a.crowdIndex_);
            a.hasPath_ = false;
        }
    }
}

// ---- debug drawing ----

void NavigationSystem::Draw() {
    if (!drawDebug) return;
    const Color meshColor{0.f, 0.75f, 1.f, 1.f}, pathColor{1.f, 0.85f, 0.f, 1.f};
    const Vec3 lift(0.f, 0.05f, 0.f);
    for (auto& ref : surfaces_) {
        NavMeshSurface* s = ref.Get();
        if (!s || !s->data_) continue;
        const dtNavMesh* mesh = s->data_->Mesh();
        for (int i = 0; i < mesh->getMaxTiles(); ++i) {
            const dtMeshTile* tile = mesh->getTile(i);
            if (!tile || !tile->header) continue;
            for (int p = 0; p < tile->header->polyCount; ++p) {
                const dtPoly& poly = tile->polys[p];
                if (poly.getType() != DT_POLYTYPE_GROUND) continue;
                for (int e = 0; e < poly.vertCount; ++e) {
                    const float* va = &tile->verts[poly.verts[e] * 3];
                    const float* vb = &tile->verts[poly.verts[(e + 1) % poly.vertCount] * 3];
                    DebugDraw::Line(Vec3(va[0], va[1], va[2]) + lift, Vec3(vb[0], vb[1], vb[2]) + lift, meshColor);
                }
            }
        }
        for (auto& aref : s->agents_) {
            NavMeshAgent* a = aref.Get();
            if (!a || !a->hasPath_) continue;
            const dtCrowdAgent* ag = s->data_->Crowd()->getAgent(a->crowdIndex_);
            if (!ag || !ag->active) continue;
            Vec3 from(ag->npos[0], ag->npos[1], ag->npos[2]);
            for (int c = 0; c < ag->ncorners; ++c) {
                Vec3 to(ag->cornerVerts[c * 3], ag->cornerVerts[c * 3 + 1], ag->cornerVerts[c * 3 + 2]);
                DebugDraw::Line(from + lift, to + lift, pathColor);
                from = to;
            }
        }
    }
}

}  // namespace engine
