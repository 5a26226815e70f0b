/*
 * Registers dirt areas and runs the countdown that makes one of them dirty. A phase change starts
 * or stops the countdown, and each physics step advances it, spawns at zero and draws a new time.
 * What an area is doing is asked through function pointers set from outside, and the limits and
 * times come from the scene parameters.
 */
#include "src/game/Singletons/DirtSpotsManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/QenCollectionExtensions.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Singletons {

using Interactables::DirtSpawnArea;

namespace {
bool HasSpotActive(const DirtSpawnArea& area, const DirtSpotsManager::AreaQueries& queries) {
    // Until the queries are set, an area counts as free. Nothing spawns then either, because
    // SpawnDirtInRandomArea also needs its own pointer.
    return queries.hasSpotActive && queries.hasSpotActive(area);
}
}  // namespace

DirtMechanicParameters& DirtSpotsManager::Params() {
    return SceneParameters::GetSceneParameters().dirtMechanicParameters;
}

bool DirtSpotsManager::SetUp() {
    if (!Singleton::SetUp()) return false;
    dirtSpawnAreas.reserve(100);
    // Paired with the removal in OnDestroy; without it the event would keep calling a destroyed
    // manager.
    MarketPhaseManager::OnMarketPhaseChanged.Add(this, &DirtSpotsManager::OnMarketPhaseChanged);
    return true;
}

void DirtSpotsManager::OnDestroy() {
    MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &DirtSpotsManager::OnMarketPhaseChanged);
}

const std::vector<engine::Ref<DirtSpawnArea>>* DirtSpotsManager::SpawnAreas() {
    auto* manager = Instance();
    return manager ? &manager->dirtSpawnAreas : nullptr;
}

void DirtSpotsManager::AddDirt(const engine::Ref<DirtSpawnArea>& area) {
    auto* manager = Instance();
    if (!manager || !area) return;
    // No check for duplicates: an area added twice is twice as likely to be drawn and needs two
    // removals.
    manager->dirtSpawnAreas.push_back(area);
}

void DirtSpotsManager::RemoveDirt(DirtSpawnArea* area) {
    auto* manager = Instance();
    if (!manager || manager->dirtSpawnAreas.empty()) return;
    auto& areas = manager->dirtSpawnAreas;
    auto it = std::find_if(areas.begin(), areas.end(), [area](const auto& a) { return a.Get() == area; });
    if (it != areas.end()) areas.erase(it);
}

int32_t DirtSpotsManager::GetAreasClosedOff() {
    const auto* areas = SpawnAreas();
    if (!areas) return 0;
    return static_cast<int32_t>(
        std::count_if(areas->begin(), areas->end(), [](const auto& a) { return a && HasSpotActive(*a, areaQueries); }));
}

bool DirtSpotsManager::TutorialHolds() const {
    // Without a tutorial there is nothing to wait for.
    const auto* t = tutorial.Get();
    // Checked by the timer, which then stands still, and again in SpawnDirtInRandomArea, which can
    // be called directly.
    return Params().noDirtSpawnsDuringTutorial && t && !t->IsDone();
}

void DirtSpotsManager::SpawnDirtInRandomArea() {
    auto* manager = Instance();
    if (!manager || manager->dirtSpawnAreas.empty() || manager->TutorialHolds()) return;
    // The free areas are gathered first, so the draw cannot land on an occupied one or on a handle
    // whose area is gone.
    std::vector<DirtSpawnArea*> open;
    for (auto& area : manager->dirtSpawnAreas)
        if (auto* a = area.Get(); a && !HasSpotActive(*a, areaQueries)) open.push_back(a);
    if (open.empty() || !areaQueries.spawnRandomDirtSpot) return;
    areaQueries.spawnRandomDirtSpot(*QenIListExtensions::GetRandom(open, manager));
}

void DirtSpotsManager::ResetTimer() {
    const auto& params = Params();
    timeUntilNextDirtSpawn = engine::Random::Range(params.minTimeBeforeSpawnNewDirt, params.maxTimeBeforeSpawnNewDirt);
}

void DirtSpotsManager::OnMarketPhaseChanged(EMarketPhase phase) {
    // The flag's name reads the other way round: set, the countdown runs only while the market is Open.
    timerIsRunning = phase == EMarketPhase::Open || !Params().dirtOnlySpawnsDuringClosedMarket;
    // A change into a running phase draws a fresh time, discarding what was left. Before the first
    // phase change timerIsRunning is false, so nothing counts down.
    if (timerIsRunning) ResetTimer();
}

void DirtSpotsManager::SpawnDirtTimerUpdate() {
    // A hold keeps the remaining time and the countdown resumes from there. With a maximum of 3,
    // the third occupied area stops it; a maximum of 0 stops it for good.
    if (!timerIsRunning || GetAreasClosedOff() >= Params().maxAreasClosedOffAtOnce || TutorialHolds()) return;
    // The test precedes the subtraction, so the spawn comes one step after the time runs out. With
    // 0.05 left and steps of 0.02 the values are 0.03, 0.01 and -0.01, and the fourth call spawns.
    if (timeUntilNextDirtSpawn <= 0.f) {
        SpawnDirtInRandomArea();
        // Reset even if no area was free, so the next attempt waits a full new interval.
        ResetTimer();
    } else {
        timeUntilNextDirtSpawn -= engine::Time::FixedDeltaTime();
    }
}

void DirtSpotsManager::Describe(engine::Schema<DirtSpotsManager>& s) {
    s.Field("tutorial", &DirtSpotsManager::tutorial);
}

}  // namespace Quenlo::Tillbrook::Singletons

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Singletons::DirtSpotsManager, "Quenlo.Tillbrook.Singletons.DirtSpotsManager",
                     Quenlo::Utils::SingletonBase)
