// Navigation on a market-sized floor (40 x 30 with 24 shelves): one crowd update of 60 agents walking from
// shelf to shelf through the engine, beside a bare DetourCrowd doing the same on the same mesh; and the
// rebuild of one tile when a navigation-static crate inside it is switched off and on.
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Colliders.h"

namespace {

using engine::Vec3;

constexpr float kFrame = 1.f / 60.f;
constexpr int kAgents = 60;

// The navigation floor the benchmarks below share; each run builds its own, so no crowd or crate
// state carries over. The runtime is the first member, so it exists before anything is created in
// it and goes last. The surface and crate pointers are borrowed from objects created in that
// runtime and must not outlive it.
struct Market {
    std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
    engine::NavMeshSurface* surface = nullptr;
    std::vector<Vec3> spots;  // in front of each shelf, where customers stop
    engine::SceneObject* crate = nullptr;

    engine::SceneObject& Static(engine::SceneObject& parent, const char* name, Vec3 at, Vec3 size) {
        auto& o = rt->CreateObject(name, &parent.GetTransform());
        o.GetTransform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>()->SetSize(size);
        o.AddComponent<engine::NavigationStatic>();
        return o;
    }

    Market() {
        rt->CreateScene("Market");
        auto& ground = rt->CreateObject("Ground");
        surface = ground.AddComponent<engine::NavMeshSurface>();
        surface->agentRadius = 0.4f;
        // The box is centred half its height below zero, so its top, the walkable face, lies at y
        // = 0.
        Static(ground, "Floor", {0.f, -0.5f, 0.f}, {40.f, 1.f, 30.f});
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 6; ++col) {
                // Shelf centres run from x = -15 to 15 and z = -9 to 9. Boxes 4 m wide at a 6 m
                // pitch leave 2 m gaps within a row, which still pass an agent once 0.4 m is taken
                // off each side.
                Vec3 at(-15.f + static_cast<float>(col) * 6.f, 1.f, -9.f + static_cast<float>(row) * 6.f);
                Static(ground, "Shelf", at, {4.f, 2.f, 1.f});
                // Dropped to floor level and 1.5 m from the shelf's centre, so 1 m from its face.
                // Front and back alternate in the list: even indices are fronts, odd ones backs.
                spots.push_back(at + Vec3(0.f, -1.f, 1.5f));
                spots.push_back(at + Vec3(0.f, -1.f, -1.5f));
            }
        // Inside one tile, clear of its border, so switching it rebuilds that tile alone.
        crate = &Static(ground, "Crate", {-18.f, 0.25f, -11.f}, {0.5f, 0.5f, 0.5f});
        // Builds the mesh now, since BareCrowd takes it from the surface right after construction.
        engine::NavigationSystem::Current().Flush();
    }

    // Agent i's k-th goal: a deterministic walk over the spots.
    Vec3 Goal(int agent, int k) const { return spots[static_cast<size_t>((agent * 7 + k * 5) % spots.size())]; }
    // The start is shifted from goal 0 towards the shelf. Agent 0 gets front spot 0, 1.5 m out,
    // and starts 0.9 m from the centre; odd agents land on back spots and shift the other way.
    Vec3 Start(int agent) const { return Goal(agent, 0) + Vec3(0.f, 0.f, agent % 2 ? 0.6f : -0.6f); }
};

void EngineCrowd(benchmark::State& state) {
    Market m;
    std::vector<engine::NavMeshAgent*> agents;
    // The goal each agent is heading for; it starts at 1 because goal 0 is where the agent stands.
    std::vector<int> legs(kAgents, 1);
    for (int i = 0; i < kAgents; ++i) {
        auto& o = m.rt->CreateObject("Customer");
        o.GetTransform().SetPosition(m.Start(i));
        auto* a = o.AddComponent<engine::NavMeshAgent>();
        a->radius = 0.4f;
        a->acceleration = 20.f;
        a->stoppingDistance = 0.3f;
        agents.push_back(a);
    }
    auto& system = engine::NavigationSystem::Current();
    system.Flush();
    for (int i = 0; i < kAgents; ++i) agents[static_cast<size_t>(i)]->SetDestination(m.Goal(i, 1));
    for (auto _ : state) {
        // Calls the navigation system directly rather than stepping the runtime, so no other
        // system's work enters the time.
        system.Animate(kFrame);
        for (int i = 0; i < kAgents; ++i)
            if (!agents[static_cast<size_t>(i)]->hasPath()) {
                // Choosing the next goal is left out of the measurement, here and in BareCrowd, so
                // the two compare crowd updates and the arrival checks.
                state.PauseTiming();
                agents[static_cast<size_t>(i)]->SetDestination(m.Goal(i, ++legs[static_cast<size_t>(i)]));
                state.ResumeTiming();
            }
    }
}
BENCHMARK(EngineCrowd)->Name("crowd_update/engine")->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BareCrowd(benchmark::State& state) {
    Market m;
    dtNavMesh* mesh = m.surface->Data()->Mesh();
    dtCrowd* crowd = dtAllocCrowd();
    // The crowd borrows the surface's mesh, so the market has to stay alive until the crowd is
    // freed.
    crowd->init(kAgents, 2.f, mesh);
    dtNavMeshQuery* query = m.surface->Data()->Query();
    const dtQueryFilter* filter = crowd->getFilter(0);
    const float ext[3] = {2.f, 2.f, 2.f};
    dtCrowdAgentParams p{};
    p.radius = 0.4f;
    p.height = 2.f;
    p.maxAcceleration = 20.f;
    p.maxSpeed = 3.5f;
    // With a 0.4 m radius this gives 4.8 m for neighbours and 12 m for path optimisation.
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    std::vector<int> legs(kAgents, 1), ids(kAgents);
    std::vector<Vec3> goals(kAgents);
    auto request = [&](int i) {
        Vec3 target = m.Goal(i, legs[static_cast<size_t>(i)]);
        dtPolyRef ref = 0;
        // Snaps the spot to the mesh within 2 m on each axis and keeps the snapped point, which is
        // both the move target and what arrival is measured against.
        query->findNearestPoly(&target.x, ext, filter, &ref, &goals[static_cast<size_t>(i)].x);
        crowd->requestMoveTarget(ids[static_cast<size_t>(i)], ref, &goals[static_cast<size_t>(i)].x);
    };
    for (int i = 0; i < kAgents; ++i) {
        Vec3 start = m.Start(i);
        ids[static_cast<size_t>(i)] = crowd->addAgent(&start.x, &p);
        request(i);
    }
    for (auto _ : state) {
        crowd->update(kFrame, nullptr);
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(ids[static_cast<size_t>(i)]);
            Vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
            // The same 0.3 m as the engine agents' stopping distance, so both crowds turn to their
            // next goal at a similar point.
            if (glm::distance(at, goals[static_cast<size_t>(i)]) <= 0.3f) {
                state.PauseTiming();
                ++legs[static_cast<size_t>(i)];
                request(i);
                state.ResumeTiming();
            }
        }
    }
    dtFreeCrowd(crowd);
}
BENCHMARK(BareCrowd)->Name("crowd_update/bare_detour")->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void RebuildOneTile(benchmark::State& state) {
    Market m;
    auto& system = engine::NavigationSystem::Current();
    bool on = true;
    for (auto _ : state) {
        // The crate starts switched on, so the first pass removes it and the next puts it back.
        // Each iteration is one switch and one rebuild, and the result averages both directions.
        on = !on;
        m.crate->SetActive(on);
        system.Flush();
    }
}
BENCHMARK(RebuildOneTile)->Name("rebuild_one_tile")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    return bench::RunAndPrint(argc, argv, [](const bench::MedianReporter& reporter) {
        // These names must match the ones given at registration, as the ratio is looked up by
        // them.
        reporter.PrintRatio("crowd update", "crowd_update/engine", "crowd_update/bare_detour");
    });
}
