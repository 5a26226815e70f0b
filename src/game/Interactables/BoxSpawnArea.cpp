/*
 * Keeps a stock of boxes for its products and offers them only while the shelves have room for
 * them. SpawnLoop adds boxes on a timer once the sector is unlocked, and static events from boxes,
 * shelves and sectors drive the rest. A grab moves a box from boxesSpawned to boxesOnPlayerHands
 * and adds its units to the carried total, which a throw or destruction takes off again. That
 * total feeds ShouldActivateBoxes, which governs spawning, showing and asking for a box. The
 * listeners stay until OnDestroy, so Unlocked can reach an area that has switched itself off.
 */
#include "src/game/Interactables/BoxSpawnArea.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "src/game/Interactables/BoxBehavior.h"
#include "src/game/Interactables/BoxSpawnSpot.h"
#include "src/game/Interactables/ISectorGrid.h"
#include "src/game/Interactables/ShelfDemand.h"
#include "src/game/Singletons/BoxesManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Interactables {

Singletons::BoxesSpawnInfo& BoxSpawnArea::BoxesSpawnInfo() {
    return Singletons::SceneParameters::GetSceneParameters().boxesSpawnInfo;
}

Singletons::PlayerParameters& BoxSpawnArea::PlayerParameters() {
    return Singletons::SceneParameters::GetSceneParameters().playerParameters;
}

int32_t BoxSpawnArea::EmptySpaceInShelvesOfMyType() const { return ShelfDemand::EmptySpaceInShelvesOfTypes(resources); }

bool BoxSpawnArea::ShouldActivateBoxes() const {
    const int32_t space = EmptySpaceInShelvesOfMyType();
    // With 20 units carried, 30 free units pass and 10 do not. The second test matters when
    // nothing is carried: full shelves would otherwise pass as 0 >= 0.
    return space >= myBoxesOnPlayerHands && space > 0;
}

// Null spots are skipped, so an area without a usable spot counts as full and its loop spawns
// nothing. Each test is a new physics query, ended by the first free spot.
bool BoxSpawnArea::SpawnAreaIsFull() const {
    for (auto& spot : spawnSpots)
        if (spot && !spot->IsOccupied()) return false;
    return true;
}

BoxSpawnSpot* BoxSpawnArea::FirstFreeSpot() const {
    for (auto& spot : spawnSpots)
        if (spot && !spot->IsOccupied()) return spot.Get();
    return nullptr;
}

// One shared product is enough, wherever the box was spawned.
bool BoxSpawnArea::IsMine(const BoxBehavior& box) const {
    for (auto& mine : resources)
        if (mine && std::find(box.resources.begin(), box.resources.end(), mine) != box.resources.end()) return true;
    return false;
}

void BoxSpawnArea::Awake() {
    inventory.Reset(GetComponent<Quenlo::Bank::Inventory>());
    boxesSpawned.reserve(spawnSpots.size());
    BoxBehavior::OnAnyBoxGrabbed.Add(this, &BoxSpawnArea::BoxWasGrabbed);
    BoxBehavior::OnAnyBoxGrabbed.Add(this, &BoxSpawnArea::CheckForNoLongerNeedsBoxEvent);
    BoxBehavior::OnAnyBoxDestroyed.Add(this, &BoxSpawnArea::BoxWasDestroyed);
    ShelfDemand::OnShelfFillIsLow.Add(this, &BoxSpawnArea::CheckForNeedBoxEvent);
    ShelfDemand::OnShelfFilled.Add(this, &BoxSpawnArea::CheckForNoLongerNeedsBoxEvent);
    ISectorGrid::OnSectorUnlock.Add(this, &BoxSpawnArea::Unlocked);
}

void BoxSpawnArea::Start() {
    if (CheckUnlockValues()) StartSpawning();
}

// The events joined in Awake are static and outlive this area, so each Add there needs its Remove
// here.
void BoxSpawnArea::OnDestroy() {
    StopAllRoutines();
    BoxBehavior::OnAnyBoxGrabbed.Remove(this, &BoxSpawnArea::BoxWasGrabbed);
    BoxBehavior::OnAnyBoxGrabbed.Remove(this, &BoxSpawnArea::CheckForNoLongerNeedsBoxEvent);
    BoxBehavior::OnAnyBoxDestroyed.Remove(this, &BoxSpawnArea::BoxWasDestroyed);
    ShelfDemand::OnShelfFillIsLow.Remove(this, &BoxSpawnArea::CheckForNeedBoxEvent);
    ShelfDemand::OnShelfFilled.Remove(this, &BoxSpawnArea::CheckForNoLongerNeedsBoxEvent);
    ISectorGrid::OnSectorUnlock.Remove(this, &BoxSpawnArea::Unlocked);
    // The handlers on carried boxes capture this area and would be called after its end if they
    // stayed.
    for (auto& carried : boxesOnPlayerHands)
        if (auto* box = carried.box.Get()) box->OnThrown.Remove(carried.thrown);
    Singletons::BoxesManager::RemoveBoxSpawnAreaFromList(this);
}

// Only the first product decides the sector, and the object's active state follows the answer.
// Without a first product the area is switched off.
bool BoxSpawnArea::CheckUnlockValues() {
    if (resources.empty() || !resources.front()) {
        engine::Log::Error(Owner().Name() + " has no sector product, so its sector cannot be tested.");
        Owner().SetActive(false);
        return false;
    }
    const bool unlocked = ISectorGrid::IsSectorUnlock(resources.front().Get());
    Owner().SetActive(unlocked);
    return unlocked;
}

void BoxSpawnArea::Unlocked(Quenlo::Bank::Resource* resource) {
    CheckUnlockValues();
    // Any sector's unlock leads here, but only the one for the first product starts spawning. The
    // hierarchy test also holds it back while a parent is inactive.
    if (!resources.empty() && resources.front() == resource && Owner().ActiveInHierarchy()) StartSpawning();
}

void BoxSpawnArea::StartSpawning() {
    Singletons::BoxesManager::AddBoxSpawnAreaToList(this);
    // Start and Unlocked can both lead here; stopping the earlier loop keeps a single one running.
    StopRoutine(spawnLoop);
    spawnLoop = StartRoutine(SpawnLoop());
}

engine::Routine BoxSpawnArea::SpawnLoop() {
    // A random offset spreads out areas that start together.
    co_await engine::Seconds{engine::Random::Range(0.f, 0.2f)};
    while (true) {
        co_await engine::Seconds{BoxesSpawnInfo().timeToSpawnNewBox};
        // Where grabbing is limited to the closed phase, nothing spawns while the market is open;
        // the loop waits a full interval before it tests again.
        if (PlayerParameters().canOnlyGrabDuringClosedPhase &&
            Singletons::MarketPhaseManager::IsInPhase(Singletons::EMarketPhase::Open))
            continue;
        if (SpawnAreaIsFull() || !ShouldActivateBoxes()) continue;
        if (inventory) inventory->Add(1);
        SpawnNewBox();
        co_await engine::NextFrame{};
        RefreshSpawnedBoxes();
        // The returned answer is dropped on purpose: the call renews what LastResult reports for
        // each spot.
        for (auto& spot : spawnSpots)
            if (spot) spot->IsOccupied();
    }
}

void BoxSpawnArea::RefreshSpawnedBoxes() {
    // One answer holds for the whole stock, so its boxes are shown and grabbable together or
    // hidden and locked together.
    const bool offer = ShouldActivateBoxes();
    for (auto& ref : boxesSpawned)
        if (auto* box = ref.Get()) {
            box->SetCannotBeGrabbed(!offer);
            box->Owner().SetActive(offer);
        }
}

void BoxSpawnArea::SpawnNewBox() {
    auto* spot = FirstFreeSpot();
    if (!spawnBoxTemplate || !spot) return;
    auto& at = spot->Owner().GetTransform();
    auto& runtime = GetRuntime();
    engine::SceneObject* spawned =
        runtime.Instantiate(*spawnBoxTemplate, at.Position(), at.Rotation(), &Owner().GetTransform());
    if (!spawned) return;
    auto* box = spawned->GetComponent<BoxBehavior>();
    // An object without BoxBehavior could not be tracked, so it is removed at once; the flag
    // limits the error to one message per area, although the loop keeps trying.
    if (!box) {
        runtime.DestroyImmediate(spawned);
        if (!reportedTemplateWithoutBox)
            engine::Log::Error("The box template " + spawnBoxTemplate->Name() + " of " + Owner().Name() +
                               " has no BoxBehavior.");
        reportedTemplateWithoutBox = true;
        return;
    }
    boxesSpawned.emplace_back(box);
    // The new box follows the offer rule at once instead of standing open until the next refresh.
    const bool offer = ShouldActivateBoxes();
    box->SetCannotBeGrabbed(!offer);
    spawned->SetActive(offer);
    OnAnyBoxSpawned.Invoke();
}

void BoxSpawnArea::BoxWasGrabbed(BoxBehavior* box) {
    if (!box || !IsMine(*box)) return;
    const bool carried = std::any_of(boxesOnPlayerHands.begin(), boxesOnPlayerHands.end(),
                                     [box](const CarriedBox& c) { return c.box.Get() == box; });
    if (!carried) {
        // The units are stored with the entry so that exactly the same number comes off later: 20
        // carried plus a box of 10 makes 30, and throwing it gives 20 again.
        CarriedBox entry{engine::Ref<BoxBehavior>(box), box->BoxValue(), {}};
        engine::Ref<BoxBehavior> ref(box);
        entry.thrown = box->OnThrown.Add(this, [this, ref] { BoxWasThrown(ref.Get()); });
        boxesOnPlayerHands.push_back(entry);
        SetMyBoxesOnPlayerHands(myBoxesOnPlayerHands + entry.units);
    }
    auto spawned = std::find(boxesSpawned.begin(), boxesSpawned.end(), box);
    // Only a box that stood here leaves this area's stock.
    if (spawned != boxesSpawned.end()) {
        boxesSpawned.erase(spawned);
        if (inventory) inventory->Remove(1);
    }
    // The larger carried total can close the offer: with 15 units free and boxes of 10, the second
    // grab makes 20 and the remaining boxes are hidden.
    RefreshSpawnedBoxes();
}

// The box must not be null, which both callers check. A box that is not listed changes nothing, so
// a throw followed by destruction is subtracted once.
void BoxSpawnArea::ForgetBoxOnHands(BoxBehavior* box) {
    auto it = std::find_if(boxesOnPlayerHands.begin(), boxesOnPlayerHands.end(),
                           [box](const CarriedBox& c) { return c.box.Get() == box; });
    if (it == boxesOnPlayerHands.end()) return;
    box->OnThrown.Remove(it->thrown);
    SetMyBoxesOnPlayerHands(myBoxesOnPlayerHands - it->units);
    // Erased last, because the entry's token and units are read through the iterator above.
    boxesOnPlayerHands.erase(it);
}

void BoxSpawnArea::BoxWasThrown(BoxBehavior* box) {
    if (box) ForgetBoxOnHands(box);
}

// The box may have been carried or still standing here, so both lists are searched.
void BoxSpawnArea::BoxWasDestroyed(BoxBehavior* box) {
    if (!box || !IsMine(*box)) return;
    ForgetBoxOnHands(box);
    auto spawned = std::find(boxesSpawned.begin(), boxesSpawned.end(), box);
    if (spawned != boxesSpawned.end()) boxesSpawned.erase(spawned);
}

void BoxSpawnArea::CheckForNeedBoxEvent(Shelves::Shelf* shelf) {
    // An open request blocks further ones until either CheckForNoLongerNeedsBoxEvent clears the
    // flag.
    if (!playerNeedsBox || !shelf || raisedNeedBoxEvent) return;
    Quenlo::Bank::Resource* product = ShelfDemand::ProductOf(*shelf);
    // No request goes out for a product of another area, or while the player already carries more
    // than the shelves can take.
    if (std::find(resources.begin(), resources.end(), product) == resources.end() || !ShouldActivateBoxes()) return;
    playerNeedsBox->Raise(this);
    raisedNeedBoxEvent = true;
}

// Grabbing any box with one of this area's products answers the request, even one from elsewhere.
void BoxSpawnArea::CheckForNoLongerNeedsBoxEvent(BoxBehavior* box) {
    if (!box || !IsMine(*box) || !playerNoLongerNeedsBox || !raisedNeedBoxEvent) return;
    playerNoLongerNeedsBox->Raise(this);
    raisedNeedBoxEvent = false;
}

void BoxSpawnArea::CheckForNoLongerNeedsBoxEvent(Shelves::Shelf*) {
    // Which shelf was filled does not matter: the request is withdrawn only when no shelf of these
    // products has space left.
    if (!playerNoLongerNeedsBox || !raisedNeedBoxEvent || ShelvesMyTypeHaveEmptySpace()) return;
    playerNoLongerNeedsBox->Raise(this);
    raisedNeedBoxEvent = false;
}

void BoxSpawnArea::Describe(engine::Schema<BoxSpawnArea>& s) {
    s.Field("resources", &BoxSpawnArea::resources)
        .Field("spawnBoxTemplate", &BoxSpawnArea::spawnBoxTemplate)
        .Field("spawnSpots", &BoxSpawnArea::spawnSpots)
        .Field("playerNeedsBox", &BoxSpawnArea::playerNeedsBox)
        .Field("playerNoLongerNeedsBox", &BoxSpawnArea::playerNoLongerNeedsBox);
}

}  // namespace Quenlo::Tillbrook::Interactables

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Interactables::BoxSpawnArea, "Quenlo.Tillbrook.Interactables.BoxSpawnArea",
                     engine::Behaviour)
