// One physics step of a market-sized scene through the engine, beside a bare Bullet world doing the same
// work on the same shapes: 300 static boxes, 100 trigger boxes, 60 moving capsules, 20 queries per step;
// and the 20 queries alone. Before timing, both worlds run the same steps and the touching pairs they
// report are compared, so the two sides are known to do the same work.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/Ratios.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vec3;

// Both worlds advance by this much per step, 0.02 s, so the same number of steps covers the same
// simulated time.
constexpr float kStep = 0.02f;
constexpr float kMoverRadius = 0.4f;
constexpr float kMoverHeight = 1.8f;

// The position is the box's centre and the size holds full edge lengths; Bullet wants half of
// that, so BareMarket halves it.
struct BoxSpec {
    Vec3 position, size;
};

// The order of the three lists fixes each object's place number: statics 0 to 299, triggers 300 to
// 399, movers 400 to 459. Both worlds must add objects in this order, or their pairs can't be
// compared.
struct Market {
    std::vector<BoxSpec> statics;   // the floor and 299 shelves
    std::vector<BoxSpec> triggers;  // interaction spots in front of shelves, clear of the floor
    std::vector<Vec3> movers;       // customers and the player
};

// Nothing here is random, so each world can build its own copy and still get the same scene.
Market MakeMarket() {
    Market m;
    // Centred at -0.5 and 1 thick, the floor has its top at y = 0, where the 2-high shelves
    // centred at y = 1 stand.
    m.statics.push_back({{0, -0.5f, 0}, {90, 1, 90}});
    // Stops by size, not by i: the floor is already in, so i runs from 0 to 298, giving 20 columns
    // and 15 rows. The last shelf, i = 298, is column 18, row 14, at x = 34, z = 35.
    for (int i = 0; m.statics.size() < 300; ++i) {
        int col = i % 20, row = i / 20;
        m.statics.push_back({{-38.f + col * 4.f, 1.f, -35.f + row * 5.f}, {2, 2, 0.6f}});
    }
    for (int i = 0; i < 100; ++i) {
        // The product is taken before the remainder, and the added 1 steps over the floor. i = 99
        // gives 297 % 299 + 1 = 298, so the hundred picks are all different shelves.
        const BoxSpec& shelf = m.statics[1 + static_cast<size_t>(i) * 3 % 299];
        // Along z the trigger spans 0.6 to 1.8 from the shelf's centre, leaving a 0.3 gap to the
        // shelf's face. In height it spans 0.1 to 1.9, so it misses the floor.
        m.triggers.push_back({shelf.position + Vec3(0, 0, 1.2f), {1.8f, 1.8f, 1.2f}});
    }
    for (int i = 0; i < 60; ++i) {
        const BoxSpec& spot = m.triggers[static_cast<size_t>(i)];
        // The height works out as 1 + 0.9 - 1 + 0.01 = 0.91, which puts the capsule's bottom 0.01
        // above the floor. Its side starts level with the trigger's far face: 2.2 - 0.4 = 1.8 from
        // the shelf's centre.
        m.movers.push_back(spot.position + Vec3(0.3f, kMoverHeight * 0.5f - 1.f + 0.01f, 1.f));
    }
    return m;
}

// Each mover walks a small circle, so it keeps crossing triggers and touching the floor.
Vec3 WalkVelocity(int mover, int step) {
    // The heading turns 0.05 rad a step, so a full circle takes about 126 steps. At speed 2 and
    // 0.02 s a step, the unhindered radius is 2 / 2.5 = 0.8. The 0.7 per mover keeps them from
    // walking in unison.
    float a = mover * 0.7f + step * 0.05f;
    return {2.f * std::cos(a), 0.f, 2.f * std::sin(a)};
}

// 10 sphere scans (triggers included, into a 50-entry buffer), 5 box checks (triggers ignored), 5 rays down.
struct QueryPlan {
    std::array<Vec3, 10> spheres;
    std::array<Vec3, 5> boxes;
    std::array<Vec3, 5> rays;
};

// The touching pairs of one step, by the objects' places in the market (statics, then triggers, then movers).
using Pairs = std::set<std::pair<int, int>>;

// Stores the smaller number first, so a pair of movers reported from both sides, as (405, 412) and
// (412, 405), is one entry in the set.
void AddPair(Pairs& pairs, int a, int b) { pairs.insert(a < b ? std::make_pair(a, b) : std::make_pair(b, a)); }

// ---------------------------------------------------------------------------------------------------
// Through the engine

class Recorder : public engine::Behaviour {
public:
    // These three are filled in by EngineMarket after the component is added and must be set
    // before the first contact arrives. The two pointers are borrowed.
    int index = 0;
    Pairs* pairs = nullptr;
    const std::unordered_map<const engine::SceneObject*, int>* indexOf = nullptr;

    // A touching pair is entered in its first step and stays in the later ones.
    void OnTriggerEnter(engine::Collider& other) override { Record(other.Owner()); }
    void OnTriggerStay(engine::Collider& other) override { Record(other.Owner()); }
    void OnCollisionEnter(const engine::Collision& c) override { Record(c); }
    void OnCollisionStay(const engine::Collision& c) override { Record(c); }

private:
    void Record(const engine::Collision& c) {
        if (auto* o = c.Object()) Record(*o);
    }
    void Record(const engine::SceneObject& other) {
        // Objects that are not part of the market have no place number and are left out of the
        // pairs.
        auto it = indexOf->find(&other);
        if (it != indexOf->end()) AddPair(*pairs, index, it->second);
    }
};

// The recorders keep the addresses of pairs and indexOf, so an EngineMarket has to stay where it
// was built.
struct EngineMarket {
    engine::Runtime rt;
    Market m = MakeMarket();
    std::unordered_map<const engine::SceneObject*, int> indexOf;
    std::vector<engine::Rigidbody*> bodies;
    std::array<engine::Ref<engine::Collider>, 50> buffer;
    Pairs pairs;
    int step = 0;

    EngineMarket() {
        auto place = [&](Vec3 at) -> engine::SceneObject& {
            auto& o = rt.CreateObject("Part");
            o.GetTransform().SetPosition(at);
            // The right side of an assignment is evaluated first, so size() is read before the new
            // entry goes in and the first object gets 0, not 1.
            indexOf[&o] = static_cast<int>(indexOf.size());
            return o;
        };
        for (auto& s : m.statics) place(s.position).AddComponent<engine::BoxCollider>()->SetSize(s.size);
        for (auto& t : m.triggers) {
            auto* c = place(t.position).AddComponent<engine::BoxCollider>();
            c->SetSize(t.size);
            c->SetTrigger(true);
        }
        for (auto& p : m.movers) {
            auto& o = place(p);
            auto* c = o.AddComponent<engine::CapsuleCollider>();
            c->SetRadius(kMoverRadius);
            c->SetHeight(kMoverHeight);
            auto* rb = o.AddComponent<engine::Rigidbody>();
            // The counterpart of the zero angular factor in BareMarket: the capsules slide upright
            // instead of tipping over.
            rb->constraints = engine::RigidbodyConstraints::FreezeRotation;
            auto* rec = o.AddComponent<Recorder>();
            rec->index = indexOf[&o];
            rec->pairs = &pairs;
            rec->indexOf = &indexOf;
            bodies.push_back(rb);
        }
        rt.Step(0);  // Start before the first contact
    }

    // Returns the hits of all 20 queries added up. It reads poses but moves nothing, so it can be
    // called again without a step in between.
    int Queries() {
        int found = 0;
        // The buffer bounds each scan at 50 objects, which is why the bare side cuts its own count
        // at 50.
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
            // Movers 20 to 24 are used. The ray starts 20 above and is 40 long, ending 20 below,
            // the same segment the bare side casts. It adds at most 1, whatever it passes through.
            Vec3 p = bodies[20 + i]->GetTransform().Position();
            engine::RaycastHit hit;
            found += engine::Physics::Raycast(p + Vec3(0, 20, 0), {0, -1, 0}, hit, 40.f) ? 1 : 0;
        }
        return found;
    }

    // The order matters: velocities first, then the queries on the poses left by the previous
    // step, then the step itself. Afterwards pairs holds this step's contacts and nothing older.
    int Run() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            Vec3 v = WalkVelocity(static_cast<int>(i), step);
            // Keeps the vertical speed that physics gave the body. Taking the 0 from WalkVelocity
            // would cancel gravity's gain on every step.
            v.y = bodies[i]->Velocity().y;
            bodies[i]->SetVelocity(v);
        }
        int found = Queries();
        // Cleared just before the step because the recorders fill it from the contact callbacks.
        pairs.clear();
        engine::PhysicsWorld::Current().FixedStep(kStep);
        ++step;
        return found;
    }
};

// ---------------------------------------------------------------------------------------------------
// Bare Bullet

struct BareMarket {
    // The world refers to the configuration, dispatcher, broadphase and solver, so they are
    // declared before it and outlive it.
    Market m = MakeMarket();
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    // Owns every collision object, the rigid bodies included; the bodies list only borrows
    // pointers to the movers among them.
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> bodies;
    btSphereShape scan{1.5f};
    btBoxShape spot{btVector3(0.9f, 0.9f, 0.9f)};
    Pairs pairs;
    int step = 0;

    // Kept in an object's user index to mark it as a trigger. Bullet starts that index at -1, so
    // statics and movers don't match.
    static constexpr int kTrigger = 1;

    BareMarket() {
        // Bullet's own default is -10, so the value is set explicitly.
        world.setGravity(btVector3(0, -9.81f, 0));
        auto add = [&](std::unique_ptr<btCollisionObject> o, Vec3 at) {
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
            // The second user index holds the place number, read before the object is stored, so
            // it counts from 0 as indexOf does.
            o->setUserIndex2(static_cast<int>(objects.size()));
            objects.push_back(std::move(o));
            return objects.back().get();
        };
        auto box = [&](const BoxSpec& s) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(s.size.x, s.size.y, s.size.z) * 0.5f));
            return shapes.back().get();
        };
        for (auto& s : m.statics) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(box(s));
            // Bullet multiplies the frictions of the two objects, so a mover against a static gets
            // 0.6 * 0.6 = 0.36. Changing either value changes the sliding.
            o->setFriction(0.6f);
            // The mask leaves out other statics, so shelves standing on the floor make no pairs
            // with it or with each other.
            world.addCollisionObject(add(std::move(o), s.position), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        for (auto& t : m.triggers) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(box(t));
            // Contacts with a trigger are still found and kept in manifolds, where Run reads them,
            // but the solver doesn't push the mover out.
            o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->setUserIndex(kTrigger);
            world.addCollisionObject(add(std::move(o), t.position), btBroadphaseProxy::SensorTrigger,
                                     btBroadphaseProxy::AllFilter);
        }
        // Bullet's capsule height covers only the cylinder between the two caps: 1.8 - 0.8 = 1.0.
        // All the movers share this one shape.
        shapes.push_back(std::make_unique<btCapsuleShape>(kMoverRadius, kMoverHeight - 2 * kMoverRadius));
        btCollisionShape* capsule = shapes.back().get();
        for (auto& p : m.movers) {
            btVector3 inertia;
            capsule->calculateLocalInertia(1.f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, capsule, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setAngularFactor(0.f);
            body->setFriction(0.6f);  // the engine's friction and sleep thresholds
            body->setSleepingThresholds(0.1f, 0.1f);
            auto* b = static_cast<btRigidBody*>(add(std::move(body), p));
            world.addRigidBody(b);
            bodies.push_back(b);
        }
    }
    ~BareMarket() {
        // The members are destroyed after this body, objects before world. Without the removal the
        // world would still hold pointers to freed objects when its own destructor runs.
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    // Gathers the distinct objects that touch the probe, so a query counts objects and not contact
    // points.
    struct Collect : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        bool triggers = true;
        std::vector<const btCollisionObject*> hits;
        // Replaces the group and mask test of the base class, so the trigger mark alone decides
        // what is tested.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return triggers || o->getUserIndex() != kTrigger;
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            // Bullet may hand over the probe on either side, so the other object is whichever one
            // is not the probe.
            const btCollisionObject* o =
                a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
            // One object can report several points, as a box face does, and must count once. The
            // lists are short enough for a plain search.
            for (auto* h : hits)
                if (h == o) return 0;
            hits.push_back(o);
            return 0;
        }
    };

    // The probe is never added to the world, so it can live on the stack and movers don't collide
    // with it. A scan centred on a mover finds that mover too.
    int Overlap(btCollisionShape* shape, const btVector3& at, bool triggers) {
        btCollisionObject probe;
        probe.setCollisionShape(shape);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        Collect cb;
        cb.probe = &probe;
        cb.triggers = triggers;
        world.contactTest(&probe, cb);
        // Matches the engine side's 50-entry buffer: 63 objects found would count as 50.
        return static_cast<int>(std::min<size_t>(cb.hits.size(), 50));
    }

    int Queries() {
        int found = 0;
        for (size_t i = 0; i < 10; ++i) found += Overlap(&scan, bodies[i]->getWorldTransform().getOrigin(), true);
        for (size_t i = 0; i < 5; ++i) {
            Vec3 p = m.triggers[i * 7].position;
            found += Overlap(&spot, btVector3(p.x, p.y, p.z), false);
        }
        for (size_t i = 0; i < 5; ++i) {
            btVector3 p = bodies[20 + i]->getWorldTransform().getOrigin();
            btCollisionWorld::ClosestRayResultCallback ray(p + btVector3(0, 20, 0), p - btVector3(0, 20, 0));
            world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
            found += ray.hasHit() ? 1 : 0;
        }
        return found;
    }

    int Run() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            Vec3 v = WalkVelocity(static_cast<int>(i), step);
            btRigidBody* b = bodies[i];
            b->setLinearVelocity(btVector3(v.x, b->getLinearVelocity().y(), v.z));
            // Setting a velocity doesn't wake a sleeping body in Bullet, and a sleeping one would
            // not move.
            b->activate(true);
        }
        int found = Queries();
        // With 0 substeps Bullet takes exactly one step of the given length, with no leftover time
        // carried over or interpolated.
        world.stepSimulation(kStep, 0, kStep);
        // The pairs of the step as a game reads them, by the engine's rule: a trigger pair while a point
        // overlaps, a solid pair while a point is within the contact offset; only pairs with a mover, the
        // side that listens.
        pairs.clear();
        // Place numbers from 400 up are movers, so a pair with both numbers below that has no
        // listener.
        const int firstMover = static_cast<int>(m.statics.size() + m.triggers.size());
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
            int a = mf->getBody0()->getUserIndex2(), b = mf->getBody1()->getUserIndex2();
            if (a < firstMover && b < firstMover) continue;
            bool trigger = mf->getBody0()->getUserIndex() == kTrigger || mf->getBody1()->getUserIndex() == kTrigger;
            // A manifold can outlast the touch and hold no points, or only separated ones, so its
            // existence proves nothing. A gap of 0.008 counts for a solid pair but not for a
            // trigger. One near enough point settles the pair.
            for (int j = 0; j < mf->getNumContacts(); ++j)
                if (mf->getContactPoint(j).getDistance() <= (trigger ? 0.f : 0.01f)) {
                    AddPair(pairs, a, b);
                    break;
                }
        }
        ++step;
        return found;
    }
};

// ---------------------------------------------------------------------------------------------------

constexpr int kWarmSteps = 50;

// World needs a default constructor, Run() and a pairs set. Building the scene and the warm-up
// happen before the timed loop.
template <class World>
void MarketStep(benchmark::State& state) {
    engine::Log::SetEcho(false);
    World w;
    for (int i = 0; i < kWarmSteps; ++i) w.Run();
    long pairs = 0, found = 0;
    for (auto _ : state) {
        found += w.Run();
        pairs += static_cast<long>(w.pairs.size());
    }
    // The sums are divided by the iterations, so runs of different length can be compared.
    state.counters["pairs/step"] = benchmark::Counter(static_cast<double>(pairs) / state.iterations());
    state.counters["query hits/step"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
}
// The names given here are the keys main uses to look up the ratios, so they must be changed
// together.
BENCHMARK(MarketStep<EngineMarket>)->Name("market_step/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(MarketStep<BareMarket>)->Name("market_step/bare_bullet")->Unit(benchmark::kMicrosecond);

// The same 20 queries against the world as it stands after the warm-up steps.
template <class World>
void MarketQueries(benchmark::State& state) {
    engine::Log::SetEcho(false);
    World w;
    for (int i = 0; i < kWarmSteps; ++i) w.Run();
    long found = 0;
    // No step runs in between, so each iteration repeats the same queries on the same poses.
    for (auto _ : state) found += w.Queries();
    state.counters["query hits"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
}
BENCHMARK(MarketQueries<EngineMarket>)->Name("market_queries/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(MarketQueries<BareMarket>)->Name("market_queries/bare_bullet")->Unit(benchmark::kMicrosecond);

// Runs both worlds through the same steps and says how far their touching pairs and query hits agree. The
// engine's bodies join on its first step and it wraps each body's shapes in a compound, so its first
// two steps and a few late pairs differ a little: the check asks for 95% of the pairs in common.
bool CheckSameContacts() {
    engine::Log::SetEcho(false);
    EngineMarket e;
    BareMarket b;
    constexpr int kSettle = 2;
    size_t common = 0, either = 0, enginePairs = 0, barePairs = 0;
    long engineHits = 0, bareHits = 0;
    for (int i = 0; i < kWarmSteps; ++i) {
        int he = e.Run(), hb = b.Run();
        // The first two steps still run, to keep both worlds in pace, but are not counted; 48 of
        // the 50 are.
        if (i < kSettle) continue;
        engineHits += he;
        bareHits += hb;
        enginePairs += e.pairs.size();
        barePairs += b.pairs.size();
        for (auto& p : e.pairs) common += b.pairs.count(p);
        either += e.pairs.size() + b.pairs.size();
    }
    // The sum of both sizes counts shared pairs twice, so taking them off once leaves the union.
    // With 100 and 98 pairs, 97 of them shared, it is 198 - 97 = 101, and 97 / 101 = 96% passes.
    either -= common;
    double shared = either ? static_cast<double>(common) / static_cast<double>(either) : 1.0;
    const double steps = kWarmSteps - kSettle;
    std::printf(
        "touching pairs: engine %.1f, bare Bullet %.1f a step, %.1f%% in common; query hits: engine %.1f, "
        "bare Bullet %.1f a step\n",
        static_cast<double>(enginePairs) / steps, static_cast<double>(barePairs) / steps, shared * 100,
        static_cast<double>(engineHits) / steps, static_cast<double>(bareHits) / steps);
    // Hits are compared as totals over the counted steps, so differences in opposite directions
    // can cancel out; pairs are matched step by step.
    return shared >= 0.95 && std::abs(engineHits - bareHits) <= 0.05 * static_cast<double>(bareHits);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Runs ahead of the benchmarks. A mismatch doesn't stop them, but it is reported after the
    // ratios and makes the exit code 1.
    bool same = CheckSameContacts();
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("physics step", "market_step/engine", "market_step/bare_bullet", "<= 1.2x");
    reporter.PrintRatio("physics queries", "market_queries/engine", "market_queries/bare_bullet", "<= 1.5x");
    if (!same) std::printf("the two worlds disagree: the ratios compare different work\n");
    benchmark::Shutdown();
    return same ? 0 : 1;
}
