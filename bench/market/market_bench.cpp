// The demo market headless, as the game runs it:
// - one frame of a busy market (60 customers, 40 shelves, 4 staffed checkout counters, the player) at the
//   fixed step, alone and with the hired helper and staff cashier at work and dirt showing, split into game logic,
//   physics and navigation through the window's per-phase frame timer and two probes around the physics and navigation
//   systems, with the time inside Bullet's step and Detour's crowd update beside them, and the process's peak resident
//   memory;
// - a simulated demo day: one whole Open phase from a fresh data folder, its wall time against its game time;
// - a whole day: the Closed phase with the shelves stocked, the Open phase, the day counter's write, with
//   its slowest frame and its slowest stored-settings work in one frame.
// The player's avatar serves the demo's own counter from its station; a kinematic body stands in each
// other counter's station as its staff.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <recastnavigation/DetourCrowd.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/window/FrameTimer.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Cashier/CashierManager.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/Interactables/BoxBehavior.h"
#include "src/game/Interactables/BoxSpawnArea.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Player/PlayerManager.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/GlobalParameters.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/NpcManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::window::FramePhase;
using Quenlo::Tillbrook::Customers::CustomersManager;
using Quenlo::Tillbrook::Shelves::Shelf;
using Quenlo::Tillbrook::Singletons::EMarketPhase;
using Quenlo::Tillbrook::Singletons::MarketPhaseManager;

constexpr double kStep = 0.02;
constexpr int kCustomers = 60, kShelves = 40, kCashiers = 4;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Time inside the libraries' own calls; the benchmarks zero it where their measurement starts.
struct LibraryClock {
    Clock::duration bullet{}, detour{}, sqlite{};
    bool bulletSeen = false, detourSeen = false;
};
LibraryClock libraryClock;

// Stamps on either side of one engine system within its phase: the time between is that system's.
struct SystemProbe final : engine::RuntimeSystem {
    enum Where { kFixed, kAnimate };
    SystemProbe(Where w, int order, Clock::duration& total, Clock::time_point& start, bool begin)
        : where(w), order(order), total(total), start(start), begin(begin) {}
    int Order() const override { return order; }
    void FixedStep(float) override {
        if (where == kFixed) Stamp();
    }
    void Animate(float) override {
        if (where == kAnimate) Stamp();
    }
    void Stamp() {
        if (begin)
            start = Clock::now();
        else
            total += Clock::now() - start;
    }
    Where where;
    int order;
    Clock::duration& total;
    Clock::time_point& start;
    bool begin;
};

struct SystemTimes {
    Clock::duration physics{}, navigation{};
    Clock::time_point physicsStart, navigationStart;
    std::vector<std::unique_ptr<SystemProbe>> probes;

    explicit SystemTimes(engine::Runtime& rt) {
        using engine::SystemOrder::kNavigation;
        using engine::SystemOrder::kPhysics;
        probes.push_back(std::make_unique<SystemProbe>(SystemProbe::kFixed, kPhysics - 1, physics, physicsStart, true));
        probes.push_back(
            std::make_unique<SystemProbe>(SystemProbe::kFixed, kPhysics + 1, physics, physicsStart, false));
        probes.push_back(
            std::make_unique<SystemProbe>(SystemProbe::kAnimate, kNavigation - 1, navigation, navigationStart, true));
        probes.push_back(
            std::make_unique<SystemProbe>(SystemProbe::kAnimate, kNavigation + 1, navigation, navigationStart, false));
        for (auto& p : probes) rt.AddSystem(p.get());
        runtime = &rt;
    }
    ~SystemTimes() {
        for (auto& p : probes) runtime->RemoveSystem(p.get());
    }
    engine::Runtime* runtime;
};

// A runtime of its own on a fresh data folder, the demo content loaded and the market scene running.
struct Market {
    std::filesystem::path data;
    std::unique_ptr<engine::Runtime> runtime;
    bool ok = false;

    // With `staffed`, the returning player's market: the tutorials done, the helper (all its jobs) and the
    // staff cashier hired, and puddles every 10 to 20 s.
    explicit Market(bool staffed = false) {
        static int count = 0;
        data = std::filesystem::temp_directory_path() /
               ("tillbrook-market-bench-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        ::setenv("TILLBROOK_DATA_DIR", data.c_str(), 1);
        engine::Log::SetEcho(false);
        runtime = std::make_unique<engine::Runtime>();
        auto& db = runtime->Service<engine::AssetDatabase>();
        if (!db.LoadContent(TILLBROOK_SOURCE_CONTENT_DIR)) return;
        if (staffed && !Staffed(db)) return;
        runtime->Service<engine::SceneLoader>().LoadScene("Market1");
        runtime->StepSeconds(3.5, kStep);
        ok = MarketPhaseManager::Instance() && CustomersManager::Instance();
    }
    ~Market() {
        runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
    engine::Runtime& rt() { return *runtime; }

    static bool Staffed(engine::AssetDatabase& db) {
        for (const char* id : {"tutorials.market", "tutorials.upgrade", "tutorials.helpCashier", "tutorials.cleaning"})
            if (auto* t = db.Find<Quenlo::Tutorials::Tutorial>(id)) t->SetIndex(t->StepCount());
        auto* helper = db.Find<Quenlo::Upgrades::Upgrade>("staff.helper");
        auto* cashier = db.Find<Quenlo::Upgrades::Upgrade>("staff.cashier");
        auto* tuning = db.Find<Quenlo::Tillbrook::Singletons::GlobalParameters>("tuning.default");
        if (!helper || !cashier || !tuning) return false;
        helper->SetLevel(3);
        cashier->SetLevel(1);
        tuning->dirtMechanicParameters.minTimeBeforeSpawnNewDirt = 10.f;
        tuning->dirtMechanicParameters.maxTimeBeforeSpawnNewDirt = 20.f;
        return true;
    }

    static engine::Transform* Station(engine::SceneObject& cashier) {
        for (auto* child : cashier.GetTransform().Children())
            if (child->Owner().Name() == "Station") return child;
        return nullptr;
    }

    // A kinematic body in the counter's station, as staff standing there.
    void Staff(engine::SceneObject& cashier) {
        if (auto* station = Station(cashier)) {
            auto& stub = rt().CreateObject("Stand-in cashier");
            stub.GetTransform().SetPosition(station->Position());
            stub.AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
            stub.AddComponent<engine::Rigidbody>()->isKinematic = true;
        }
    }

    // The player's avatar in the counter's station, serving it; true once the counter knows.
    bool PlayerServes(engine::SceneObject& cashier) {
        auto* player = Quenlo::Tillbrook::Player::PlayerManager::Instance();
        auto* station = Station(cashier);
        auto* counter = cashier.GetComponent<Quenlo::Tillbrook::Cashier::CashierBehavior>();
        if (!player || !station || !counter) return false;
        player->Owner().GetTransform().SetPosition(station->Position());
        rt().StepFrames(5, kStep);
        return counter->PlayerInStation();
    }

    // Every shelf but the exotic one stocked, as the player leaves them before opening. The boxes still
    // waiting in the stock areas are put away, as they are once the player has picked one up (a carried
    // box asks for more room than the shelves have left).
    void Stock() {
        for (auto* shelf : rt().FindObjectsOfType<Shelf>())
            if (!shelf->IsExotic()) shelf->FillShelfImmediatly();
        for (auto* area : rt().FindObjectsOfType<Quenlo::Tillbrook::Interactables::BoxSpawnArea>())
            for (auto& box : area->BoxesSpawned())
                if (box) box->Owner().SetActive(false);
    }
};

// 40 shelves, 4 staffed counters; then the market opens and is kept at 60 customers.
struct BusyMarket : Market {
    std::vector<Shelf*> shelves;
    std::vector<Quenlo::Tillbrook::Cashier::CashierBehavior*> cashiers;

    explicit BusyMarket(bool staffed = false) : Market(staffed) {
        if (!ok) return;
        ok = false;
        auto* shelfOriginal = rt().FindObjectByName("Shelf1");
        auto* cashierOriginal = rt().FindObjectByName("Cashier");
        if (!shelfOriginal || !cashierOriginal) return;
        // The floor is 40 x 30 m. Counters in two columns of two, each queue running 8 m to its left; rows
        // of shelves at the back, clear of the two stock areas.
        const engine::Vec3 counter = cashierOriginal->GetTransform().Position();
        if (!PlayerServes(*cashierOriginal)) return;
        const engine::Vec3 offsets[] = {{0.f, 0.f, -3.f}, {12.f, 0.f, 0.f}, {12.f, 0.f, -3.f}};
        for (int i = 0; i < kCashiers - 1; ++i)
            if (auto* copy = rt().Instantiate(*cashierOriginal, counter + offsets[i],
                                              cashierOriginal->GetTransform().Rotation()))
                Staff(*copy);
        const engine::Quat facing = shelfOriginal->GetTransform().Rotation();
        std::vector<engine::Vec3> stockAreas;
        for (auto* area : rt().FindObjectsOfType<Quenlo::Tillbrook::Interactables::BoxSpawnArea>())
            stockAreas.push_back(area->GetTransform().Position());
        int have = static_cast<int>(Quenlo::Tillbrook::Shelves::ShelvesManager::Instance()->ActiveShelves().size());
        for (float z : {5.f, 8.f, 11.f, 14.f})
            for (int column = 0; column < 10 && have < kShelves; ++column) {
                const engine::Vec3 at(-15.75f + 3.5f * column, 0.f, z);
                bool clear = true;
                for (auto& area : stockAreas) clear = clear && glm::distance(area, at) > 3.f;
                if (clear && rt().Instantiate(*shelfOriginal, at, facing)) ++have;
            }
        rt().StepFrames(2, kStep);
        for (auto& ref : Quenlo::Tillbrook::Shelves::ShelvesManager::Instance()->ActiveShelves())
            if (Shelf* s = ref.Get()) shelves.push_back(s);
        if (const auto* list = Quenlo::Tillbrook::Cashier::CashierManager::ActiveCashiers())
            cashiers.assign(list->begin(), list->end());

        MarketPhaseManager::ChangePhaseNow();
        // Warm up: the crowd walks in, shops, and the queues form.
        for (int i = 0; i < 1500; ++i) {
            TopUp(i);
            rt().Step(kStep);
        }
        ok = MarketPhaseManager::Instance()->CurrentMarketPhase() == EMarketPhase::Open;
    }

    // Between measured frames: replace the customers who left and restock, so the market stays as busy.
    void TopUp(int frame) {
        auto* manager = CustomersManager::Instance();
        while (manager->NumberOfActiveCustomers() < kCustomers && manager->SpawnNewCustomer()) {
        }
        if (frame % 50 == 0)
            for (Shelf* s : shelves) s->FillShelfImmediatly();
    }
    int Queued() const {
        int n = 0;
        for (auto* c : cashiers) n += c->NumberOfCustomersOnQueue();
        return n;
    }
};

double PeakResidentMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

void BusyMarketFrame(benchmark::State& state, bool staffed) {
    BusyMarket market(staffed);
    if (!market.ok) {
        state.SkipWithError("the busy market did not come up (content, scene or phase)");
        return;
    }
    engine::window::FrameTimer timer(market.rt());
    SystemTimes systems(market.rt());
    double whole = 0, physics = 0, navigation = 0, bullet = 0, detour = 0;
    std::array<double, engine::window::FrameTimer::kPhases> phases{};
    int frame = 0, paid = 0;
    double customers = 0, queued = 0;
    auto token = Quenlo::Tillbrook::Customers::Customer::OnAnyFinishedPayingCashier.Add(
        [&](Quenlo::Bank::Inventory*) { ++paid; });
    int puddles = 0;
    auto cleaned = Quenlo::Tillbrook::Interactables::DirtClumpBehavior::OnAnyDirtCleaned.Add(
        [&](Quenlo::Tillbrook::Interactables::DirtClumpBehavior*) { ++puddles; });
    for (auto _ : state) {
        market.TopUp(++frame);
        customers += CustomersManager::Instance()->NumberOfActiveCustomers();
        queued += market.Queued();
        systems.physics = systems.navigation = {};
        libraryClock.bullet = libraryClock.detour = {};
        const auto start = Clock::now();
        timer.BeginFrame();
        market.rt().Step(kStep);
        const auto perPhase = timer.EndFrame();
        const auto elapsed = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        whole += Ms(elapsed);
        physics += Ms(systems.physics);
        navigation += Ms(systems.navigation);
        bullet += Ms(libraryClock.bullet);
        detour += Ms(libraryClock.detour);
        for (size_t i = 0; i < phases.size(); ++i) phases[i] += perPhase[i];
    }
    Quenlo::Tillbrook::Customers::Customer::OnAnyFinishedPayingCashier.Remove(token);
    Quenlo::Tillbrook::Interactables::DirtClumpBehavior::OnAnyDirtCleaned.Remove(cleaned);
    const double n = static_cast<double>(state.iterations());
    state.counters["paid_per_s"] = paid / (n * kStep);
    state.counters["frame_ms"] = whole / n;
    state.counters["logic_ms"] = (whole - physics - navigation) / n;
    state.counters["physics_ms"] = physics / n;
    state.counters["navigation_ms"] = navigation / n;
    state.counters["bullet_ms"] = bullet / n;
    state.counters["detour_ms"] = detour / n;
    for (auto phase : {FramePhase::Input, FramePhase::FixedSteps, FramePhase::Update, FramePhase::Animation,
                       FramePhase::LateUpdate, FramePhase::EndOfFrame}) {
        std::string name(engine::window::FramePhaseName(phase));
        for (auto& c : name)
            if (c == ' ') c = '_';
        state.counters["phase_" + name + "_ms"] = phases[static_cast<size_t>(phase)] / n;
    }
    state.counters["customers"] = customers / n;
    state.counters["queued"] = queued / n;
    state.counters["shelves"] = static_cast<double>(market.shelves.size());
    state.counters["cashiers"] = static_cast<double>(market.cashiers.size());
    state.counters["player_serving"] = static_cast<double>(
        std::count_if(market.cashiers.begin(), market.cashiers.end(), [](auto* c) { return c->PlayerInStation(); }));
    state.counters["peak_rss_mb"] = PeakResidentMb();
    if (staffed) {
        const auto* staff = Quenlo::Tillbrook::Singletons::NpcManager::ListOfActiveNpcs();
        state.counters["staff"] = staff ? static_cast<double>(staff->size()) : 0.0;
        state.counters["puddles_cleaned"] = puddles;
    }
}

void BM_BusyMarketFrame(benchmark::State& state) { BusyMarketFrame(state, false); }
BENCHMARK(BM_BusyMarketFrame)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same frame with the helper and the staff cashier at work and puddles showing.
void BM_BusyMarketFrameWithStaff(benchmark::State& state) { BusyMarketFrame(state, true); }
BENCHMARK(BM_BusyMarketFrameWithStaff)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

// One whole Open phase of the demo as authored: opened at once, run at the fixed step until it closes. The
// measured time is the Open phase; load_s (content, scene and its first 3.5 s) is reported beside it.
void BM_DemoDay(benchmark::State& state) {
    double wall = 0, game = 0, load = 0, bullet = 0, detour = 0, physics = 0, navigation = 0;
    int closed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto loadStart = Clock::now();
        auto market = std::make_unique<Market>();
        load += std::chrono::duration<double>(Clock::now() - loadStart).count();
        if (!market->ok) {
            state.SkipWithError("the demo market did not load");
            return;
        }
        market->Stock();
        auto* cashier = market->rt().FindObjectByName("Cashier");
        if (!cashier || !market->PlayerServes(*cashier)) {
            state.SkipWithError("the player could not take the counter");
            return;
        }
        std::optional<SystemTimes> systems(std::in_place, market->rt());
        libraryClock.bullet = libraryClock.detour = {};
        auto* phases = MarketPhaseManager::Instance();
        state.ResumeTiming();

        const auto start = Clock::now();
        MarketPhaseManager::ChangePhaseNow();
        double openFor = 0;
        while (phases->CurrentMarketPhase() == EMarketPhase::Open && openFor < 900.0) {
            market->rt().Step(kStep);
            openFor += kStep;
        }
        wall += std::chrono::duration<double>(Clock::now() - start).count();

        state.PauseTiming();
        game += openFor;
        closed += phases->CurrentMarketPhase() == EMarketPhase::Closed;
        physics += std::chrono::duration<double>(systems->physics).count();
        navigation += std::chrono::duration<double>(systems->navigation).count();
        bullet += std::chrono::duration<double>(libraryClock.bullet).count();
        detour += std::chrono::duration<double>(libraryClock.detour).count();
        systems.reset();  // unhooks from the runtime, so before it goes
        market.reset();
        state.ResumeTiming();
    }
    state.counters["load_s"] = load / static_cast<double>(state.iterations());
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
    state.counters["speedup"] = wall > 0 ? game / wall : 0;
    state.counters["bullet_share"] = wall > 0 ? bullet / wall : 0;
    state.counters["detour_share"] = wall > 0 ? detour / wall : 0;
    state.counters["physics_share"] = wall > 0 ? physics / wall : 0;
    state.counters["navigation_share"] = wall > 0 ? navigation / wall : 0;
    state.counters["closed"] = closed;
}
BENCHMARK(BM_DemoDay)->Iterations(1)->Unit(benchmark::kMillisecond);

// A whole day from a fresh data folder, as a player leaves it to the clock: the Closed phase (shelves
// stocked at its start) until its timer opens the market, the Open phase with the player serving, and
// the frames after closing that store the day counter. Reports the day's speed against real time, its
// slowest frame, and the most time one frame spent in the stored settings' database calls.
void BM_WholeDay(benchmark::State& state) {
    double wall = 0, game = 0, slowest = 0, slowestSettings = 0, settings = 0;
    int closedAgain = 0, frames = 0, settingsFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto market = std::make_unique<Market>();
        if (!market->ok) {
            state.SkipWithError("the demo market did not load");
            return;
        }
        auto* cashier = market->rt().FindObjectByName("Cashier");
        if (!cashier || !market->PlayerServes(*cashier)) {
            state.SkipWithError("the player could not take the counter");
            return;
        }
        auto* phases = MarketPhaseManager::Instance();
        if (phases->CurrentMarketPhase() != EMarketPhase::Closed) {
            state.SkipWithError("the day did not start Closed");
            return;
        }
        state.ResumeTiming();

        const auto start = Clock::now();
        double played = 0;
        bool opened = false, closed = false;
        auto frame = [&] {
            libraryClock.sqlite = {};
            const auto t0 = Clock::now();
            market->rt().Step(kStep);
            const double ms = Ms(Clock::now() - t0);
            slowest = std::max(slowest, ms);
            const double db = Ms(libraryClock.sqlite);
            slowestSettings = std::max(slowestSettings, db);
            settings += db;
            settingsFrames += db > 0;
            played += kStep;
            ++frames;
        };
        market->Stock();
        while (played < 1800.0 && !closed) {
            frame();
            opened = opened || phases->CurrentMarketPhase() == EMarketPhase::Open;
            closed = opened && phases->CurrentMarketPhase() == EMarketPhase::Closed;
        }
        for (int i = 0; i < 10; ++i) frame();  // the day counter's write and what follows the closing
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        game += played;
        closedAgain += closed;

        state.PauseTiming();
        market.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_s"] = game / n;
    state.counters["wall_s"] = wall / n;
    state.counters["speedup"] = wall > 0 ? game / wall : 0;
    state.counters["slowest_frame_ms"] = slowest;
    state.counters["slowest_settings_ms"] = slowestSettings;
    state.counters["settings_frames"] = settingsFrames / n;
    state.counters["settings_ms_per_day"] = settings / n;
    state.counters["frames"] = frames / n;
    state.counters["day_ended"] = closedAgain / n;
}
BENCHMARK(BM_WholeDay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The libraries' own work in the frame, timed by standing in for their entry points in the dynamic link
// and calling on to theirs (virtual ones too: the libraries' vtables bind through the dynamic symbols).
// Bullet: the dynamics world's step, and its broadphase and narrow phase wherever the engine calls them
// (the engine's own pair pass around them, its filters and its near callbacks' checks, are not Bullet's
// time); nested calls count once. Detour: the crowd update. SQLite: every statement run.
template <class Fn>
Fn NextDefinition(const char* symbol) {
    auto fn = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, symbol));
    if (!fn) {
        std::fprintf(stderr, "%s not found in its library\n", symbol);
        std::abort();
    }
    return fn;
}

struct BulletCall {
    BulletCall() {
        if (depth++ == 0) start = Clock::now();
        libraryClock.bulletSeen = true;
    }
    ~BulletCall() {
        if (--depth == 0) libraryClock.bullet += Clock::now() - start;
    }
    static inline int depth = 0;
    static inline Clock::time_point start;
};

int btDiscreteDynamicsWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
    using Fn = int (*)(btDiscreteDynamicsWorld*, btScalar, int, btScalar);
    static const auto real = NextDefinition<Fn>("_ZN23btDiscreteDynamicsWorld14stepSimulationEfif");
    BulletCall timed;
    return real(this, timeStep, maxSubSteps, fixedTimeStep);
}

void btDbvtBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    using Fn = void (*)(btDbvtBroadphase*, btDispatcher*);
    static const auto real = NextDefinition<Fn>("_ZN16btDbvtBroadphase25calculateOverlappingPairsEP12btDispatcher");
    BulletCall timed;
    real(this, dispatcher);
}

void btCollisionDispatcher::defaultNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                                const btDispatcherInfo& info) {
    using Fn = void (*)(btBroadphasePair&, btCollisionDispatcher&, const btDispatcherInfo&);
    static const auto real = NextDefinition<Fn>(
        "_ZN21btCollisionDispatcher19defaultNearCallbackER16btBroadphasePairRS_RK16btDispatcherInfo");
    BulletCall timed;
    real(pair, dispatcher, info);
}

void dtCrowd::update(const float dt, dtCrowdAgentDebugInfo* debug) {
    using Update = void (*)(dtCrowd*, float, dtCrowdAgentDebugInfo*);
    static const auto real = NextDefinition<Update>("_ZN7dtCrowd6updateEfP21dtCrowdAgentDebugInfo");
    libraryClock.detourSeen = true;
    const auto start = Clock::now();
    real(this, dt, debug);
    libraryClock.detour += Clock::now() - start;
}

// Nested calls (a statement run by sqlite3_exec) count once.
struct SqliteCall {
    SqliteCall() {
        if (depth++ == 0) start = Clock::now();
    }
    ~SqliteCall() {
        if (--depth == 0) libraryClock.sqlite += Clock::now() - start;
    }
    static inline int depth = 0;
    static inline Clock::time_point start;
};

extern "C" int sqlite3_step(sqlite3_stmt* statement) {
    using Fn = int (*)(sqlite3_stmt*);
    static const auto real = NextDefinition<Fn>("sqlite3_step");
    SqliteCall timed;
    return real(statement);
}

extern "C" int sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* arg,
                            char** error) {
    using Fn = int (*)(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char**);
    static const auto real = NextDefinition<Fn>("sqlite3_exec");
    SqliteCall timed;
    return real(db, sql, callback, arg, error);
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!libraryClock.bulletSeen || !libraryClock.detourSeen)
        std::fprintf(stderr, "a library's step was not seen: its time reads 0\n");
    return 0;
}
