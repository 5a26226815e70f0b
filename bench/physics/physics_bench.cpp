// One physics step of a market-sized scene through the engine, beside a bare Bullet world doing the same
// work on the same shapes: 300 static boxes, 100 trigger boxes, 60 moving capsules, 20 queries per step.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vec3;

constexpr float kStep = 0.02f;
constexpr float kMoverRadius = 0.4f;
constexpr float kMoverHeight = 1.8f;

struct BoxSpec {
    Vec3 position, size;
};

struct Market {
    std::vector<BoxSpec> statics;   // the floor and 299 shelves
    std::vector<BoxSpec> triggers;  // interaction spots in front of shelves, clear of the floor
    std::vector<Vec3> movers;       // customers and the player
};

Market MakeMarket() {
    Market m;
    m.statics.push_back({{0, -0.5f, 0}, {90, 1, 90}});
    for (int i = 0; m.statics.size() < 300; ++i) {
        int col = i % 20, row = i / 20;
        m.statics.push_back({{-38.f + col * 4.f, 1.f, -35.f + row * 5.f}, {2, 2, 0.6f}});
    }
    for (int i = 0; i < 100; ++i) {
        const BoxSpec& shelf = m.statics[1 + static_cast<size_t>(i) * 3 % 299];
        m.triggers.push_back({shelf.position + Vec3(0, 0, 1.2f), {1.8f, 1.8f, 1.2f}});
    }
    for (int i = 0; i < 60; ++i) {
        const BoxSpec& spot = m.triggers[static_cast<size_t>(i)];
        m.movers.push_back(spot.position + Vec3(0.3f, kMoverHeight * 0.5f - 1.f + 0.01f, 1.f));
    }
    return m;
}

// Each mover walks a small circle, so it keeps crossing triggers and touching the floor.
Vec3 WalkVelocity(int mover, int step) {
    float a = mover * 0.7f + step * 0.05f;
    return {2.f * std::cos(a), 0.f, 2.f * std::sin(a)};
}

// 10 sphere scans (triggers included, into a 50-entry buffer), 5 box checks (triggers ignored), 5 rays down.
struct QueryPlan {
    std::array<Vec3, 10> spheres;
    std::array<Vec3, 5> boxes;
    std::array<Vec3, 5> rays;
};

// ---------------------------------------------------------------------------------------------------
// Through the engine

class Counter : public engine::Behaviour {
public:
    long* count = nullptr;
    void OnTriggerStay(engine::Collider&) override { ++*count; }
    void OnCollisionStay(const engine::Collision&) override { ++*count; }
};

void EngineStep(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime rt;
    Market m = MakeMarket();
    long contacts = 0;
    for (auto& s : m.statics) {
        auto& o = rt.CreateObject("Static");
        o.GetTransform().SetPosition(s.position);
        o.AddComponent<engine::BoxCollider>()->size = s.size;
    }
    for (auto& t : m.triggers) {
        auto& o = rt.CreateObject("Trigger");
        o.GetTransform().SetPosition(t.position);
        auto* c = o.AddComponent<engine::BoxCollider>();
        c->size = t.size;
        c->isTrigger = true;
    }
    std::vector<engine::Rigidbody*> bodies;
    for (auto& p : m.movers) {
        auto& o = rt.CreateObject("Mover");
        o.GetTransform().SetPosition(p);
        auto* c = o.AddComponent<engine::CapsuleCollider>();
        c->radius = kMoverRadius;
        c->height = kMoverHeight;
        auto* rb = o.AddComponent<engine::Rigidbody>();
        rb->constraints = engine::RigidbodyConstraints::FreezeRotation;
        o.AddComponent<Counter>()->count = &contacts;
        bodies.push_back(rb);
    }
    auto& world = engine::PhysicsWorld::Current();
    std::array<engine::Ref<engine::Collider>, 50> buffer;
    int step = 0;
    auto run = [&] {
        for (size_t i = 0; i < bodies.size(); ++i) {
            Vec3 v = WalkVelocity(static_cast<int>(i), step);
            v.y = bodies[i]->Velocity().y;
            bodies[i]->SetVelocity(v);
        }
        int found = 0;
        for (size_t i = 0; i < 10; ++i)
            found +=
                engine::Physics::OverlapSphereNonAlloc(bodies[i]->GetTransform().Position(), 1.5f, buffer,
                                                       engine::Physics::kAllLayers, engine::QueryTriggers::Collide);
        for (size_t i = 0; i < 5; ++i)
            found += static_cast<int>(engine::Physics::OverlapBox(m.triggers[i * 7].position, Vec3(0.9f),
                                                                  engine::Quat(1, 0, 0, 0), engine::Physics::kAllLayers,
                                                                  engine::QueryTriggers::Ignore)
                                          .size());
        for (size_t i = 0; i < 5; ++i) {
            Vec3 p = bodies[20 + i]->GetTransform().Position();
            engine::RaycastHit hit;
            found += engine::Physics::Raycast(p + Vec3(0, 20, 0), {0, -1, 0}, hit, 40.f) ? 1 : 0;
        }
        world.FixedStep(kStep);
        ++step;
        return found;
    };
    for (int i = 0; i < 50; ++i) run();
    contacts = 0;
    long found = 0;
    for (auto _ : state) found += run();
    state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(contacts) / state.iterations());
    state.counters["query hits/step"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
}
BENCHMARK(EngineStep)->Name("market_step/engine")->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------------
// Bare Bullet

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> bodies;

    ~BareWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

void BareStep(benchmark::State& state) {
    Market m = MakeMarket();
    BareWorld w;
    w.world.setGravity(btVector3(0, -9.81f, 0));
    auto box = [&](const BoxSpec& s) {
        w.shapes.push_back(std::make_unique<btBoxShape>(btVector3(s.size.x, s.size.y, s.size.z) * 0.5f));
        return w.shapes.back().get();
    };
    for (auto& s : m.statics) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(box(s));
        o->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(s.position.x, s.position.y, s.position.z)));
        w.world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        w.objects.push_back(std::move(o));
    }
    for (auto& t : m.triggers) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(box(t));
        o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(t.position.x, t.position.y, t.position.z)));
        o->setUserIndex(1);  // a trigger
        w.world.addCollisionObject(o.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
        w.objects.push_back(std::move(o));
    }
    w.shapes.push_back(std::make_unique<btCapsuleShape>(kMoverRadius, kMoverHeight - 2 * kMoverRadius));
    btCollisionShape* capsule = w.shapes.back().get();
    for (auto& p : m.movers) {
        btVector3 inertia;
        capsule->calculateLocalInertia(1.f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, capsule, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        body->setAngularFactor(0.f);
        w.world.addRigidBody(body.get());
        w.bodies.push_back(body.get());
        w.objects.push_back(std::move(body));
    }

    struct Collect : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        bool triggers = true;
        std::vector<const btCollisionObject*> hits;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return triggers || o->getUserIndex() != 1;
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            const btCollisionObject* o =
                a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
            for (auto* h : hits)
                if (h == o) return 0;
            hits.push_back(o);
            return 0;
        }
    };
    btSphereShape scan(1.5f);
    btBoxShape spot(btVector3(0.9f, 0.9f, 0.9f));
    long contacts = 0;
    int step = 0;
    auto run = [&] {
        for (size_t i = 0; i < w.bodies.size(); ++i) {
            Vec3 v = WalkVelocity(static_cast<int>(i), step);
            btRigidBody* b = w.bodies[i];
            b->setLinearVelocity(btVector3(v.x, b->getLinearVelocity().y(), v.z));
            b->activate(true);
        }
        int found = 0;
        auto overlap = [&](btCollisionShape* shape, const btVector3& at, bool triggers) {
            btCollisionObject probe;
            probe.setCollisionShape(shape);
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            Collect cb;
            cb.probe = &probe;
            cb.triggers = triggers;
            w.world.contactTest(&probe, cb);
            return static_cast<int>(std::min<size_t>(cb.hits.size(), 50));
        };
        for (size_t i = 0; i < 10; ++i) found += overlap(&scan, w.bodies[i]->getWorldTransform().getOrigin(), true);
        for (size_t i = 0; i < 5; ++i) {
            Vec3 p = m.triggers[i * 7].position;
            found += overlap(&spot, btVector3(p.x, p.y, p.z), false);
        }
        for (size_t i = 0; i < 5; ++i) {
            btVector3 p = w.bodies[20 + i]->getWorldTransform().getOrigin();
            btCollisionWorld::ClosestRayResultCallback ray(p + btVector3(0, 20, 0), p - btVector3(0, 20, 0));
            w.world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
            found += ray.hasHit() ? 1 : 0;
        }
        w.world.stepSimulation(kStep, 0, kStep);
        // The contacts of the step, as a game would read them: touching manifolds.
        for (int i = 0; i < w.dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* mf = w.dispatcher.getManifoldByIndexInternal(i);
            bool trigger = mf->getBody0()->getUserIndex() == 1 || mf->getBody1()->getUserIndex() == 1;
            for (int j = 0; j < mf->getNumContacts(); ++j)
                if (mf->getContactPoint(j).getDistance() <= (trigger ? 0.f : 0.01f)) {
                    contacts += 2;  // both sides
                    break;
                }
        }
        ++step;
        return found;
    };
    for (int i = 0; i < 50; ++i) run();
    contacts = 0;
    long found = 0;
    for (auto _ : state) found += run();
    state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(contacts) / state.iterations());
    state.counters["query hits/step"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
}
BENCHMARK(BareStep)->Name("market_step/bare_bullet")->Unit(benchmark::kMicrosecond);

// Prints the engine's cost over the bare world's once both have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs)
            if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto e = times_.find("market_step/engine"), b = times_.find("market_step/bare_bullet");
        if (e != times_.end() && b != times_.end() && b->second > 0)
            std::printf("engine / bare Bullet: %.2fx\n", e->second / b->second);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
