/*
 * Closes off a part of the floor when one of its puddles is switched on and opens it when the last
 * one is gone. The dirt manager reaches areas through the two queries set at load, and areas join
 * and leave it as they are enabled and disabled. SpawnRandomDirtSpot shows the blocking collider
 * and visual and subscribes to the puddles' shared cleaned event; OnAnyDirtCleaned undoes this and
 * unsubscribes.
 */
#include "src/game/Interactables/DirtSpawnArea.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Utils/QenCollectionExtensions.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Singletons/DirtSpotsManager.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Interactables {

namespace {
// The dirt manager sits below the areas and asks them through these.
[[maybe_unused]] const bool queriesSet =
    (Singletons::DirtSpotsManager::SetAreaQueries({[](const DirtSpawnArea& area) { return area.HasSpotActive(); },
                                                   [](DirtSpawnArea& area) { area.SpawnRandomDirtSpot(); }}),
     true);
}  // namespace

Singletons::DirtMechanicParameters& DirtSpawnArea::DirtParams() {
    return Singletons::SceneParameters::GetSceneParameters().dirtMechanicParameters;
}

void DirtSpawnArea::Awake() {
    // Hidden puddles are included, as those are the ones SpawnRandomDirtSpot can choose from.
    for (auto* puddle : Owner().GetComponentsInChildren<DirtClumpBehavior>(true))
        spawnSpotsInThisArea.emplace_back(puddle);
    collider.Reset(GetComponent<engine::Collider>());
    // An area starts open, so its collider stays off until a puddle is spawned.
    if (auto* c = collider.Get()) c->SetEnabled(false);
}

void DirtSpawnArea::OnEnable() { Singletons::DirtSpotsManager::AddDirt(this); }
void DirtSpawnArea::OnDisable() { Singletons::DirtSpotsManager::RemoveDirt(this); }

// The cleaned event is static and outlives the area, so the handler has to be taken off before the
// object goes.
void DirtSpawnArea::OnDestroy() {
    Singletons::DirtSpotsManager::RemoveDirt(this);
    DirtClumpBehavior::OnAnyDirtCleaned.Remove(this, &DirtSpawnArea::OnAnyDirtCleaned);
}

bool DirtSpawnArea::HasSpotActive() const {
    for (auto& puddle : spawnSpotsInThisArea)
        if (auto* p = puddle.Get(); p && p->Owner().ActiveInHierarchy()) return true;
    return false;
}

void DirtSpawnArea::SpawnRandomDirtSpot() {
    std::vector<DirtClumpBehavior*> free;
    for (auto& puddle : spawnSpotsInThisArea)
        if (auto* p = puddle.Get(); p && !p->Owner().ActiveInHierarchy()) free.push_back(p);
    // With every puddle already showing there is nothing to spawn, and the area neither changes
    // nor raises an event.
    if (free.empty()) return;
    QenIListExtensions::GetRandom(free, this)->Owner().SetActive(true);
    if (auto* visual = visualOnlyWhenClosedOff.Get()) visual->SetActive(true);
    if (auto* c = collider.Get()) c->SetEnabled(true);
    // A hide still pending from the last cleaning would otherwise switch off the visual of this
    // new closing.
    StopRoutine(hideVisual);
    // Once per closing: a second puddle in the same area must not hear the cleaning twice.
    DirtClumpBehavior::OnAnyDirtCleaned.Remove(this, &DirtSpawnArea::OnAnyDirtCleaned);
    DirtClumpBehavior::OnAnyDirtCleaned.Add(this, &DirtSpawnArea::OnAnyDirtCleaned);
    OnAreaSpawnedDirt.Invoke();
    OnAnyAreaSpawnedDirt.Invoke(this);
}

void DirtSpawnArea::OnAnyDirtCleaned(DirtClumpBehavior* puddle) {
    bool mine = false;
    for (auto& p : spawnSpotsInThisArea) mine = mine || p.Get() == puddle;
    // The event comes from puddles of all areas, so foreign ones are skipped. If two of this
    // area's puddles show, cleaning the first leaves it closed and still subscribed; the second
    // opens it.
    if (!mine || HasSpotActive()) return;
    hideVisual = StartRoutine(HideVisualAfterDelay());
    // The way is free at once, while the visual stays for disableVisualAfterDelay seconds.
    if (auto* c = collider.Get()) c->SetEnabled(false);
    DirtClumpBehavior::OnAnyDirtCleaned.Remove(this, &DirtSpawnArea::OnAnyDirtCleaned);
    // Only shows the amount; the coins themselves were added by the puddle's CleanUp.
    OnPlayCoinText.Invoke(DirtParams().coinsForCleaningSpot);
    OnAreaCleanedOfDirt.Invoke();
    OnAnyAreaCleanedOfDirt.Invoke(this);
}

engine::Routine DirtSpawnArea::HideVisualAfterDelay() {
    co_await engine::Seconds{disableVisualAfterDelay};
    if (auto* visual = visualOnlyWhenClosedOff.Get()) visual->SetActive(false);
    hideVisual = {};
}

void DirtSpawnArea::Describe(engine::Schema<DirtSpawnArea>& s) {
    s.Field("visualOnlyWhenClosedOff", &DirtSpawnArea::visualOnlyWhenClosedOff)
        .Field("disableVisualAfterDelay", &DirtSpawnArea::disableVisualAfterDelay);
    s.Method("SpawnRandomDirtSpot", &DirtSpawnArea::SpawnRandomDirtSpot);
}

}  // namespace Quenlo::Tillbrook::Interactables

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Interactables::DirtSpawnArea, "Quenlo.Tillbrook.Interactables.DirtSpawnArea",
                     engine::Behaviour)
