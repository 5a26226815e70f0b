// The demo market headless with every system a returning player has running: the HUD, the tutorials done,
// the helper (all its jobs) and the staff cashier hired, puddles every 10 to 20 s, the sounds rendered on
// the loopback device, the warnings and the indicators of the scene.
// - one busy frame (40 shelves, 4 counters, the player serving one) at 60 and at 200 customers: the whole
//   step, game logic (the step less the physics and navigation systems), and the time inside Bullet's,
//   Detour's and OpenAL Soft's own calls;
// - a whole day from a fresh data folder (Closed phase with the shelves stocked, Open phase, the closing)
//   against real time, with the share of the wall time spent in each library's own calls;
// - the whole first run from a fresh data folder to a land cell bought in the second market, played by the
//   whole-run test's scripted player through the same input, against real time: the game's frames alone
//   (the script's own look-ups between frames left out) and with the script, and the libraries' shares;
// - the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <recastnavigation/DetourCrowd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <AL/alc.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/StoredSettings.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Cashier/CashierManager.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/Interactables/BoxBehavior.h"
#include "src/game/Interactables/BoxSpawnArea.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Player/PlayerManager.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/DirtSpotsManager.h"
#include "src/game/Singletons/GlobalParameters.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "tests/game/Demo/ScriptedPlayer.h"
#include "tests/game/Demo/WholeRun.h"

namespace {

using Clock = std::chrono::steady_clock;
using Quenlo::Tillbrook::Customers::CustomersManager;
using Quenlo::Tillbrook::Shelves::Shelf;
using Quenlo::Tillbrook::Singletons::EMarketPhase;
using Quenlo::Tillbrook::Singletons::MarketPhaseManager;

constexpr double kStep = 0.02;
constexpr int kShelves = 40, kCashiers = 4;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Time inside the libraries' own calls (see the stand-ins at the end); zeroed where a measurement starts.
struct LibraryClock {
    Clock::duration bullet{}, detour{}, openal{};
    bool bulletSeen = false, detourSeen = false, openalSeen = false;
    void Reset() { bullet = detour = openal = {}; }
};
LibraryClock libraryClock;

// Stamps on either side of one engine system within the fixed step or the animation phase.
struct SystemProbe final : engine::RuntimeSystem {
    SystemProbe(bool fixed, int order, Clock::duration& total, Clock::time_point& start, bool begin)
        : fixed(fixed), order(order), total(total), start(start), begin(begin) {}
    int Order() const override { return order; }
    void FixedStep(float) override {
        if (fixed) Stamp();
    }
    void Animate(float) override {
        if (!fixed) Stamp();
    }
    void Stamp() {
        if (begin)
            start = Clock::now();
        else
            total += Clock::now() - start;
    }
    bool fixed;
    int order;
    Clock::duration& total;
    Clock::time_point& start;
    bool begin;
};

struct SystemTimes {
    Clock::duration physics{}, navigation{};
    Clock::time_point physicsStart, navigationStart;
    std::vector<std::unique_ptr<SystemProbe>> probes;
    engine::Runtime& runtime;

    explicit SystemTimes(engine::Runtime& rt) : runtime(rt) {
        using engine::SystemOrder::kNavigation;
        using engine::SystemOrder::kPhysics;
        probes.push_back(std::make_unique<SystemProbe>(true, kPhysics - 1, physics, physicsStart, true));
        probes.push_back(std::make_unique<SystemProbe>(true, kPhysics + 1, physics, physicsStart, false));
        probes.push_back(std::make_unique<SystemProbe>(false, kNavigation - 1, navigation, navigationStart, true));
        probes.push_back(std::make_unique<SystemProbe>(false, kNavigation + 1, navigation, navigationStart, false));
        for (auto& p : probes) rt.AddSystem(p.get());
    }
    ~SystemTimes() {
        for (auto& p : probes) runtime.RemoveSystem(p.get());
    }
    void Reset() { physics = navigation = {}; }
};

double PeakResidentMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// The returning player's market on a fresh data folder: content loaded, the tutorials done, staff hired,
// dirt tuned to show during a short run, the first market scene running.
// An empty data folder of its own for as long as it lives.
struct FreshData {
    std::filesystem::path data;
    FreshData() {
        static int count = 0;
        data = std::filesystem::temp_directory_path() /
               ("tillbrook-game-bench-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        ::setenv("TILLBROOK_DATA_DIR", data.c_str(), 1);
        engine::StoredSettings::CloseCurrent();  // the stored settings are the process's: reopened from here
        engine::Log::SetEcho(false);
    }
    ~FreshData() {
        engine::StoredSettings::CloseCurrent();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
};

struct Market : FreshData {
    std::unique_ptr<engine::Runtime> runtime;
    bool ok = false;
    std::string error;

    Market() {
        runtime = std::make_unique<engine::Runtime>();
        auto& db = runtime->Service<engine::AssetDatabase>();
        if (!db.LoadContent(TILLBROOK_SOURCE_CONTENT_DIR)) {
            error = "the content did not load";
            return;
        }
        for (const char* id : {"tutorials.market", "tutorials.upgrade", "tutorials.helpCashier", "tutorials.cleaning"})
            if (auto* t = db.Find<Quenlo::Tutorials::Tutorial>(id)) t->SetIndex(t->StepCount());
        auto* helper = db.Find<Quenlo::Upgrades::Upgrade>("staff.helper");
        auto* cashier = db.Find<Quenlo::Upgrades::Upgrade>("staff.cashier");
        auto* tuning = db.Find<Quenlo::Tillbrook::Singletons::GlobalParameters>("tuning.default");
        if (!helper || !cashier || !tuning) {
            error = "the staff upgrades or the tuning are missing";
            return;
        }
        helper->SetLevel(3);
        cashier->SetLevel(1);
        tuning->dirtMechanicParameters.minTimeBeforeSpawnNewDirt = 10.f;
        tuning->dirtMechanicParameters.maxTimeBeforeSpawnNewDirt = 20.f;
        runtime->Service<engine::SceneLoader>().LoadScene("Market1");
        runtime->StepSeconds(3.5, kStep);
        ok = MarketPhaseManager::Instance() && CustomersManager::Instance() &&
             engine::AudioSystem::Of(*runtime).Output() == engine::AudioOutput::Loopback;
        if (!ok) error = "the market scene did not come up with the loopback sound";
    }
    ~Market() { runtime.reset(); }
    engine::Runtime& rt() { return *runtime; }

    static engine::Transform* Station(engine::SceneObject& cashier) {
        for (auto* child : cashier.GetTransform().Children())
            if (child->Owner().Name() == "Station") return child;
        return nullptr;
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

    // Every shelf but the exotic one stocked; the boxes waiting in the stock areas put away.
    void Stock() {
        for (auto* shelf : rt().FindObjectsOfType<Shelf>())
            if (!shelf->IsExotic()) shelf->FillShelfImmediatly();
        for (auto* area : rt().FindObjectsOfType<Quenlo::Tillbrook::Interactables::BoxSpawnArea>())
            for (auto& box : area->BoxesSpawned())
                if (box) box->Owner().SetActive(false);
    }
};

// 40 shelves and 4 counters (the player at the demo's own, copies beside it), then open and kept at
// `customers`.
struct BusyMarket : Market {
    int customers;
    std::vector<Shelf*> shelves;
    std::vector<Quenlo::Tillbrook::Cashier::CashierBehavior*> cashiers;

    explicit BusyMarket(int customers) : customers(customers) {
        if (!ok) return;
        ok = false;
        auto* shelfOriginal = rt().FindObjectByName("Shelf1");
        auto* cashierOriginal = rt().FindObjectByName("Cashier");
        if (!shelfOriginal || !cashierOriginal || !PlayerServes(*cashierOriginal)) {
            error = "the shelf, the counter or the player is missing";
            return;
        }
        const engine::Vec3 counter = cashierOriginal->GetTransform().Position();
        const engine::Vec3 offsets[] = {{0.f, 0.f, -3.f}, {12.f, 0.f, 0.f}, {12.f, 0.f, -3.f}};
        for (int i = 0; i < kCashiers - 1; ++i)
            rt().Instantiate(*cashierOriginal, counter + offsets[i], cashierOriginal->GetTransform().Rotation());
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
        for (int i = 0; i < 1500; ++i) {  // the crowd walks in, shops, and the queues form
            TopUp(i);
            rt().Step(kStep);
        }
        ok = MarketPhaseManager::Instance()->CurrentMarketPhase() == EMarketPhase::Open;
        if (!ok) error = "the market closed during the warm-up";
    }

    // Between measured frames: replace the customers who left and restock, so the market stays as busy.
    void TopUp(int frame) {
        auto* manager = CustomersManager::Instance();
        while (manager->NumberOfActiveCustomers() < customers && manager->SpawnNewCustomer()) {
        }
        if (frame % 50 == 0)
            for (Shelf* s : shelves) s->FillShelfImmediatly();
    }
};

void BM_EverySystemFrame(benchmark::State& state) {
    BusyMarket market(static_cast<int>(state.range(0)));
    if (!market.ok) {
        state.SkipWithError(market.error.c_str());
        return;
    }
    SystemTimes systems(market.rt());
    auto& audio = engine::AudioSystem::Of(market.rt());
    double whole = 0, physics = 0, navigation = 0, bullet = 0, detour = 0, openal = 0, customers = 0, voices = 0;
    int frame = 0, puddles = 0;
    auto cleaned = Quenlo::Tillbrook::Interactables::DirtClumpBehavior::OnAnyDirtCleaned.Add(
        [&](Quenlo::Tillbrook::Interactables::DirtClumpBehavior*) { ++puddles; });
    for (auto _ : state) {
        market.TopUp(++frame);
        customers += CustomersManager::Instance()->NumberOfActiveCustomers();
        systems.Reset();
        libraryClock.Reset();
        const auto start = Clock::now();
        market.rt().Step(kStep);
        const auto elapsed = Clock::now() - start;
        state.SetIterationTime(Seconds(elapsed));
        whole += Ms(elapsed);
        physics += Ms(systems.physics);
        navigation += Ms(systems.navigation);
        bullet += Ms(libraryClock.bullet);
        detour += Ms(libraryClock.detour);
        openal += Ms(libraryClock.openal);
        voices += audio.PlayingVoices();
    }
    Quenlo::Tillbrook::Interactables::DirtClumpBehavior::OnAnyDirtCleaned.Remove(cleaned);
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = whole / n;
    state.counters["logic_ms"] = (whole - physics - navigation) / n;
    state.counters["physics_ms"] = physics / n;
    state.counters["navigation_ms"] = navigation / n;
    state.counters["bullet_ms"] = bullet / n;
    state.counters["detour_ms"] = detour / n;
    state.counters["openal_ms"] = openal / n;
    state.counters["customers"] = customers / n;
    state.counters["voices"] = voices / n;
    state.counters["shelves"] = static_cast<double>(market.shelves.size());
    state.counters["cashiers"] = static_cast<double>(market.cashiers.size());
    const auto* dirtAreas = Quenlo::Tillbrook::Singletons::DirtSpotsManager::SpawnAreas();
    state.counters["dirt_areas"] = dirtAreas ? static_cast<double>(dirtAreas->size()) : 0.0;
    state.counters["puddles_cleaned"] = puddles;
    state.counters["peak_rss_mb"] = PeakResidentMb();
}
BENCHMARK(BM_EverySystemFrame)
    ->ArgName("customers")
    ->Arg(60)
    ->Arg(200)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The share of `wall` seconds spent in each library's own calls and in the engine's physics and navigation
// systems.
void Shares(benchmark::State& state, double wall, double bullet, double detour, double openal, double physics,
            double navigation) {
    const auto share = [wall](double part) { return wall > 0 ? part / wall : 0; };
    state.counters["bullet_share"] = share(bullet);
    state.counters["detour_share"] = share(detour);
    state.counters["openal_share"] = share(openal);
    state.counters["physics_share"] = share(physics);
    state.counters["navigation_share"] = share(navigation);
}

// A whole day of the returning player's market from a fresh data folder: the Closed phase with the shelves
// stocked until its timer opens the market, the Open phase with the player serving, and the closing.
void BM_EverySystemDay(benchmark::State& state) {
    double wall = 0, game = 0, bullet = 0, detour = 0, openal = 0, physics = 0, navigation = 0;
    int ended = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto market = std::make_unique<Market>();
        auto* cashier = market->ok ? market->rt().FindObjectByName("Cashier") : nullptr;
        if (!cashier || !market->PlayerServes(*cashier)) {
            state.SkipWithError(market->ok ? "the player could not take the counter" : market->error.c_str());
            return;
        }
        auto* phases = MarketPhaseManager::Instance();
        std::optional<SystemTimes> systems(std::in_place, market->rt());
        libraryClock.Reset();
        market->Stock();
        state.ResumeTiming();

        const auto start = Clock::now();
        double played = 0;
        bool opened = false, closed = false;
        while (played < 1800.0 && !closed) {
            market->rt().Step(kStep);
            played += kStep;
            opened = opened || phases->CurrentMarketPhase() == EMarketPhase::Open;
            closed = opened && phases->CurrentMarketPhase() == EMarketPhase::Closed;
        }
        wall += Seconds(Clock::now() - start);
        game += played;
        ended += closed;
        physics += Seconds(systems->physics);
        navigation += Seconds(systems->navigation);
        bullet += Seconds(libraryClock.bullet);
        detour += Seconds(libraryClock.detour);
        openal += Seconds(libraryClock.openal);

        state.PauseTiming();
        systems.reset();  // unhooks from the runtime, so before it goes
        market.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_s"] = game / n;
    state.counters["wall_s"] = wall / n;
    state.counters["speedup"] = wall > 0 ? game / wall : 0;
    Shares(state, wall, bullet, detour, openal, physics, navigation);
    state.counters["day_ended"] = ended / n;
    state.counters["peak_rss_mb"] = PeakResidentMb();
}
BENCHMARK(BM_EverySystemDay)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first run as the whole-run test plays it, stage by stage, with a restart on the same data folder
// after each stage but the last: the market tutorial's day, the cashier, the vending machine and the dairy
// sector, the helper, the new market and the journey, the franchise income and a land cell.
struct WholeRunSession {
    std::unique_ptr<engine::Runtime> runtime;
    std::optional<SystemTimes> systems;
    std::unique_ptr<markettest::ScriptedPlayer> player;
    std::unique_ptr<markettest::WholeRun> run;
    Clock::duration stepping{};  // wall time inside the game's frames
    double game = 0;             // game time of the runtimes that ended
    double physics = 0, navigation = 0;
    int days = 0;

    // The start-up scene's splash and tap-to-play lead into the market the stored progress names.
    bool Start(const std::string& market) {
        runtime = std::make_unique<engine::Runtime>();
        if (!runtime->Service<engine::AssetDatabase>().LoadContent(TILLBROOK_SOURCE_CONTENT_DIR)) return false;
        systems.emplace(*runtime);
        const auto start = Clock::now();
        runtime->Service<engine::SceneLoader>().LoadScene(0);
        auto inMarket = [&] { return runtime->ActiveScene() && runtime->ActiveScene()->Name() == market; };
        for (double t = 0; t < 60.0 && !inMarket(); t += kStep) runtime->Step(kStep);
        runtime->StepSeconds(3.5, kStep);
        stepping += Clock::now() - start;
        player = std::make_unique<markettest::ScriptedPlayer>(*runtime);
        player->beforeFrame = [this] { frameStart_ = Clock::now(); };
        player->afterFrame = [this] { stepping += Clock::now() - frameStart_; };
        run = std::make_unique<markettest::WholeRun>(*runtime, *player);
        return inMarket();
    }
    void End() {
        if (run) days += run->daysPlayed;
        run.reset();
        player.reset();
        if (systems) {
            physics += Seconds(systems->physics);
            navigation += Seconds(systems->navigation);
            systems.reset();  // unhooks from the runtime, so before it goes
        }
        if (runtime) game += runtime->Clock().unscaledTime;
        runtime.reset();  // quitting saves the stored settings; the next start reads them afresh
        engine::StoredSettings::CloseCurrent();
    }
    ~WholeRunSession() { End(); }

    // Plays every stage; the stage that stopped, with the script's reason, otherwise empty.
    std::string Play() {
        auto firstDay = [this] {
            auto& day = run->Day();
            return player->WalkTo(player->Position() + engine::Vec3(0, 0, 1.5f), 0.5f, 5.f) && day.StockShelves() &&
                   day.BoostExoticShelf() && day.OpenWithFloorButton() && day.ServeUntilClosed() && day.CollectPile() &&
                   day.BuyExpansion("Expansion gumball");
        };
        const std::vector<std::pair<std::string, std::function<bool()>>> stages = {
            {"the first day", firstDay},
            {"the cashier", [this] { return run->Hire("CashierHire"); }},
            {"the expansions",
             [this] { return run->EarnAndExpand("Expansion vending") && run->EarnAndExpand("Expansion dairy"); }},
            {"the helper", [this] { return run->Hire("HelperHire"); }},
            {"the journey", [this] { return run->TravelToSecondMarket(); }},
            {"the land cell", [this] { return run->CollectFranchise() && run->BuyLandCell(); }},
        };
        if (!Start("Market1")) return "the start";
        for (size_t i = 0; i < stages.size(); ++i) {
            if (!stages[i].second()) return stages[i].first + ": " + run->failure;
            if (i + 1 == stages.size()) break;
            const std::string scene = run->Scene();
            End();
            if (!Start(scene)) return "the restart after " + stages[i].first;
        }
        return {};
    }

private:
    Clock::time_point frameStart_;
};

void BM_WholeRun(benchmark::State& state) {
    double wall = 0, frames = 0, game = 0, bullet = 0, detour = 0, openal = 0, physics = 0, navigation = 0;
    double days = 0;
    for (auto _ : state) {
        FreshData folder;
        WholeRunSession session;
        libraryClock.Reset();
        const auto start = Clock::now();
        const std::string stopped = session.Play();
        session.End();
        wall += Seconds(Clock::now() - start);
        if (!stopped.empty()) {
            state.SkipWithError(("the whole run stopped at " + stopped).c_str());
            return;
        }
        frames += Seconds(session.stepping);
        game += session.game;
        days += session.days;
        physics += session.physics;
        navigation += session.navigation;
        bullet += Seconds(libraryClock.bullet);
        detour += Seconds(libraryClock.detour);
        openal += Seconds(libraryClock.openal);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_min"] = game / n / 60;
    state.counters["days"] = days / n;
    state.counters["frames_wall_s"] = frames / n;
    state.counters["wall_s"] = wall / n;
    state.counters["speedup"] = frames > 0 ? game / frames : 0;
    state.counters["speedup_with_script"] = wall > 0 ? game / wall : 0;
    Shares(state, frames, bullet, detour, openal, physics, navigation);
    state.counters["peak_rss_mb"] = PeakResidentMb();
}
BENCHMARK(BM_WholeRun)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The libraries' own work, timed by standing in for their entry points in the dynamic link and calling on
// to theirs (virtual ones too: the libraries' vtables bind through the dynamic symbols). Bullet: the
// dynamics world's step, its broadphase and narrow phase (nested calls count once). Detour: the crowd
// update. OpenAL Soft: the loopback render, where all its mixing happens.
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
    using Fn = void (*)(dtCrowd*, float, dtCrowdAgentDebugInfo*);
    static const auto real = NextDefinition<Fn>("_ZN7dtCrowd6updateEfP21dtCrowdAgentDebugInfo");
    libraryClock.detourSeen = true;
    const auto start = Clock::now();
    real(this, dt, debug);
    libraryClock.detour += Clock::now() - start;
}

extern "C" void alcRenderSamplesSOFT(ALCdevice* device, ALCvoid* buffer, ALCsizei samples) {
    using Fn = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
    static const auto real = NextDefinition<Fn>("alcRenderSamplesSOFT");
    libraryClock.openalSeen = true;
    const auto start = Clock::now();
    real(device, buffer, samples);
    libraryClock.openal += Clock::now() - start;
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!libraryClock.bulletSeen || !libraryClock.detourSeen || !libraryClock.openalSeen)
        std::fprintf(stderr, "a library's entry point was not seen: its time reads 0\n");
    return 0;
}
