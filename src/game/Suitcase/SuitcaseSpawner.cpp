/*
 * Places suitcases at spawn points while the cap, the tutorial and the ad allow it. The manager
 * polls in Update, picks a point that is ready and calls its Spawn; the point instantiates its
 * template at once or after a delay. Delayed spawns are counted both in the point and in
 * MonetizationHelper, and the two counts must rise and fall together. A successful placement
 * raises the static OnSpawn, at which the manager puts forward the ad offer.
 */
#include "src/game/Suitcase/SuitcaseSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/Ads/MonetizationHelper.h"

namespace Quenlo::Tillbrook::Suitcase {

using Ads::MonetizationHelper;

// ---- SuitcaseSpawner ----

void SuitcaseSpawner::Awake() { spawnTime = engine::Random::Range(minTimeToSpawn, maxTimeToSpawn); }

void SuitcaseSpawner::OnEnable() { shouldSpawn = true; }

// Order matters: the routines are stopped first, so none can place a suitcase afterwards, and then
// each spawn still waiting is released. With two waiting, the loop runs twice.
void SuitcaseSpawner::OnDisable() {
    shouldSpawn = false;
    // A delayed spawn given up with its point no longer holds a place under the cap.
    StopAllRoutines();
    while (pendingSpawns > 0) ReleasePending();
}

// The point's own count falls even when the helper is gone, which lets the loop in OnDisable end.
void SuitcaseSpawner::ReleasePending() {
    --pendingSpawns;
    if (auto* helper = MonetizationHelper::Instance()) helper->ReleasePendingSuitcase();
}

void SuitcaseSpawner::Spawn() {
    if (!withDelay) {
        Place();
        return;
    }
    // Reported before the wait, so the helper knows of this suitcase while there is no object to
    // count yet. spawnTime was drawn in Awake, so later spawns at this point wait equally long.
    ++pendingSpawns;
    if (auto* helper = MonetizationHelper::Instance()) helper->AddPendingSuitcase();
    StartRoutine(SpawnAfterDelay(spawnTime));
}

engine::Routine SuitcaseSpawner::SpawnAfterDelay(float seconds) {
    co_await engine::Seconds{seconds};
    // Given back before placing, so the suitcase is not counted as pending and placed at once. The
    // place is also freed when Place then finds nothing to instantiate.
    if (pendingSpawns > 0) ReleasePending();
    Place();
}

void SuitcaseSpawner::Place() {
    auto* original = suitcaseTemplate.Get();
    if (!original) return;
    auto& own = GetTransform();
    auto* object =
        GetRuntime().Instantiate(*original, own.Position() + positionOffset, original->GetTransform().Rotation());
    // OnSpawn stays silent on failure, so no offer is made for a suitcase that is not there.
    if (!object) return;
    object->GetTransform().SetParent(&own, true);
    OnSpawn.Invoke();
}

void SuitcaseSpawner::Describe(engine::Schema<SuitcaseSpawner>& s) {
    s.Field("withDelay", &SuitcaseSpawner::withDelay)
        .Field("minTimeToSpawn", &SuitcaseSpawner::minTimeToSpawn)
        .Field("maxTimeToSpawn", &SuitcaseSpawner::maxTimeToSpawn)
        .Field("suitcaseTemplate", &SuitcaseSpawner::suitcaseTemplate)
        .Field("positionOffset", &SuitcaseSpawner::positionOffset);
    s.Method("Spawn", &SuitcaseSpawner::Spawn);
}

// ---- SuitcaseSpawners ----

bool SuitcaseSpawners::ShouldSpawnSuitcase() { return MonetizationHelper::CanSpawnSuitcase(); }

void SuitcaseSpawners::Awake() {
    spawners.clear();
    // Read by the objects' own switches: while this object comes to life its children may not read as
    // active in the hierarchy yet.
    for (auto* spawn : Owner().GetComponentsInChildren<ISpawn>(true)) {
        auto* component = dynamic_cast<engine::Component*>(spawn);
        bool active = component != nullptr;
        // Climbs from the component's object to just below this one; one switched-off object on
        // the way leaves the point out. This object's own switch is not asked.
        for (auto* o = component ? &component->Owner() : nullptr; o && active && o != &Owner(); o = o->ParentObject())
            active = o->ActiveSelf();
        if (active) spawners.emplace_back(spawn);
    }
    SuitcaseSpawner::OnSpawn.Add(this, &SuitcaseSpawners::OfferPlaced);
}

void SuitcaseSpawners::OnDestroy() { SuitcaseSpawner::OnSpawn.Remove(this, &SuitcaseSpawners::OfferPlaced); }

void SuitcaseSpawners::Update() {
    if (!ShouldSpawnSuitcase()) return;
    // Without a tutorial assigned there is nothing to wait for.
    if (auto* t = tutorial.Get(); t && !t->IsDone()) return;
    auto* ad = suitcaseAd.Get();
    if (!ad || !ad->IsAvailable()) return;
    SpawnARandomSuit();
}

bool SuitcaseSpawners::TryGetRandomSpawn(const std::vector<engine::Ref<ISpawn>>& list, ISpawn*& chosen) {
    chosen = nullptr;
    if (list.empty()) return false;
    const size_t start = engine::Random::Index(list.size());
    // With four entries and a start of 2 the order is 2, 3, 0, 1. A dead or disabled entry passes
    // its turn to the next, so false means that none was usable.
    for (size_t i = 0; i < list.size(); ++i) {
        auto* spawn = list[(start + i) % list.size()].Get();
        if (spawn && spawn->ShouldSpawn()) {
            chosen = spawn;
            return true;
        }
    }
    return false;
}

void SuitcaseSpawners::SpawnARandomSuit() {
    ISpawn* chosen = nullptr;
    if (!TryGetRandomSpawn(spawners, chosen)) {
        engine::Log::Warning(NoSpawnWarning);
        return;
    }
    chosen->Spawn();
}

// The offer comes when a suitcase is there to be offered, also after a point's delay.
void SuitcaseSpawners::OfferPlaced() {
    if (auto* ad = suitcaseAd.Get()) ad->Offer();
}

void SuitcaseSpawners::Describe(engine::Schema<SuitcaseSpawners>& s) {
    s.Field("suitcaseAd", &SuitcaseSpawners::suitcaseAd).Field("tutorial", &SuitcaseSpawners::tutorial);
    s.Method("SpawnARandomSuit", &SuitcaseSpawners::SpawnARandomSuit);
}

}  // namespace Quenlo::Tillbrook::Suitcase

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Suitcase::SuitcaseSpawner, "Quenlo.Tillbrook.Suitcase.SuitcaseSpawner",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Suitcase::SuitcaseSpawners, "Quenlo.Tillbrook.Suitcase.SuitcaseSpawners",
                     engine::Behaviour)
