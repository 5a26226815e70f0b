/*
 * Turns filling over time into whole units of stock and reports what each stock change means.
 * Update, the fill routine and outside callers all feed SetFillProgress, which keeps the fraction
 * and adds whole units to the inventory. The inventory's change event then leads to
 * OnStockChanged, which charges the carried box, saves the count and raises the low, normal and
 * full events. EnterInteraction and LeaveInteraction only choose the box and switch the filling on
 * and off. Interaction stays closed until the start-up routine has restored the stock and waited
 * out its delay.
 */
#include "src/game/Shelves/Shelf.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/Interactables/BoxBehavior.h"
#include "src/game/Shelves/ShelfInteractionArea.h"
#include "src/game/Shelves/ShelfVisual.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/NpcManager.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Shelves {

namespace {
std::string ProductText(const Quenlo::Bank::Resource* product) { return product ? product->Name() : "None"; }
std::string InteractorName(Interactables::IInteractor* interactor) {
    if (auto* object = dynamic_cast<engine::Object*>(interactor)) return object->Name();
    return interactor ? "an interactor" : "None";
}
}  // namespace

Quenlo::Bank::Resource* Shelf::Product() const {
    auto* stock = inventory.Get();
    if (!stock || stock->Slots().empty()) return nullptr;
    return stock->Slots()[0].resource.Get();
}

engine::Transform* Shelf::ObjectInteractingWith() const {
    auto* object = objectInteractingWith.Get();
    return object ? &object->GetTransform() : nullptr;
}

void Shelf::SetObjectInteractingWith(engine::Transform* value) {
    objectInteractingWith.Reset(value ? &value->Owner() : nullptr);
}

engine::Transform* Shelf::TransformFillingShelf() const {
    auto* object = transformFillingShelf.Get();
    return object ? &object->GetTransform() : nullptr;
}

bool Shelf::CanInteractWith() const { return inventory && !inventory->IsFull(); }

Singletons::ShelfParameters& Shelf::ShelfParameters() {
    return Singletons::SceneParameters::GetSceneParameters().shelfParameters;
}

// Takes progress in units. With 0.8 stored and 0.6 more passed in as 1.4, one unit goes to the
// inventory and 0.4 stays; negative values count as 0. Units that come due while the inventory is
// already full are dropped, not kept for later.
void Shelf::SetFillProgress(float value) {
    fillProgress = std::max(0.f, value);
    const auto whole = static_cast<int32_t>(std::floor(fillProgress));
    // Subtracted before the Add below, because the stock change can lead back here through the
    // box's OnEmptied and StopFill; the units being added must no longer be part of the progress
    // by then.
    fillProgress -= static_cast<float>(whole);
    // No add of zero units: the inventory would report a still-empty shelf as emptied, which ends a boost
    // that should end only when customers empty the shelf.
    if (whole > 0 && inventory && !inventory->IsFull()) inventory->Add(whole);
}

// Ends the filling but leaves the box references in place; LeaveInteraction clears those. Also the
// answer to a box that runs empty, so it must cope with being called again on leaving.
void Shelf::StopFill(Interactables::IGrabbable* grabbable) {
    if (grabbable) grabbable->OnEmptied.Remove(this, &Shelf::OnBoxEmptied);
    filling = false;
    // Progress is kept below one, so the floor is 0: a started unit, say 0.6, is discarded and the
    // next filling begins from nothing.
    SetFillProgress(std::floor(fillProgress));
}

void Shelf::FillShelfImmediatly() {
    if (inventory) inventory->SetAmount(inventory->MaxAmount());
}

void Shelf::FillShelfUntilFull(float fillingSpeed) {
    // A second routine beside the first would add to the same progress and fill at the sum of both
    // speeds.
    StopRoutine(fillUntilFullRoutine);
    fillUntilFullRoutine = StartRoutine(FillUntilFullRoutine(fillingSpeed));
}

engine::Routine Shelf::FillUntilFullRoutine(float fillingSpeed) {
    // The inventory is tested again on each pass because it may fill up or disappear between
    // frames. The speed is in units per second.
    while (inventory && !inventory->IsFull()) {
        SetFillProgress(fillProgress + fillingSpeed * engine::Time::DeltaTime());
        co_await engine::NextFrame{};
    }
}

void Shelf::AutoFillShelfWithoutBox() { FillShelfUntilFull(fillSpeed); }

// The checks run from cheapest to most specific, and filling starts only when all of them pass.
// Stock is not moved here; Update does that from the next time it runs with the flag set.
void Shelf::EnterInteraction(Interactables::IInteractor* interactor, float) {
    if (!isInteractionActive) {
        if (printLogs)
            engine::Log::Info("{} is inactive, but {} attempted an interaction.", Owner().Name(),
                              InteractorName(interactor));
        return;
    }
    // A filling in progress keeps its box: switching here would leave the OnEmptied handler
    // attached to the old one.
    if (filling) {
        if (printLogs)
            engine::Log::Warning(Owner().Name() + " fill coroutine was not null, attempted enter interaction.");
        return;
    }
    auto& params = ShelfParameters();
    if (params.canOnlyFillDuringClosedPhase &&
        !Singletons::MarketPhaseManager::IsInPhase(Singletons::EMarketPhase::Closed))
        return;
    // Exotic shelves cannot be filled by hand, whatever the interactor carries.
    if (isExotic) return;
    if (params.checkForItemInHand) {
        if (!interactor || interactor->IsEmptyHanded()) {
            if (printLogs) engine::Log::Info("No object in hand.");
            return;
        }
        Quenlo::Bank::Resource* product = Product();
        // True when one of the types the box offers is the shelf's product.
        auto holds = [product](const Interactables::BoxBehavior& box) {
            for (auto& type : box.GrabbableTypes())
                if (type.Get() == product) return true;
            return false;
        };
        Interactables::BoxBehavior* chosen = nullptr;
        auto& stack = interactor->GrabbedObjects();
        // Searches from the end of the grabbed list, so the last matching box wins. With boxes A,
        // B, A on a shelf that sells A, the third is taken. A shelf without a product accepts the
        // last box of whatever type.
        for (auto it = stack.rbegin(); it != stack.rend() && !chosen; ++it)
            if (auto* box = it->Get(); box && (!product || holds(*box))) chosen = box;
        // Set even when nothing was chosen, so a failed attempt clears the references left by an
        // earlier one.
        objectFillingShelf.Reset(chosen);
        boxFillingShelf.Reset(chosen);
        transformFillingShelf.Reset(chosen ? &chosen->Owner() : nullptr);
        if (!chosen || (product && !holds(*chosen))) {
            if (printLogs) engine::Log::Info("Object had a different type than the shelf " + Owner().Name());
            return;
        }
    }
    // When the item check is switched off there may be no box at all; the shelf then fills without
    // charging anything.
    if (auto* box = objectFillingShelf.Get()) box->OnEmptied.Add(this, &Shelf::OnBoxEmptied);
    filling = true;
    OnInteractionStarted.Invoke();
}

void Shelf::LeaveInteraction(Interactables::IInteractor*, float) {
    // Must come before the resets, since it needs the box to take the handler off.
    StopFill(objectFillingShelf.Get());
    boxFillingShelf.Reset();
    transformFillingShelf.Reset();
    objectFillingShelf.Reset();
    OnInteractionEnded.Invoke();
}

// Runs for every change of the inventory while the shelf is enabled, whether by filling, sale,
// restore or resize.
void Shelf::OnStockChanged(int32_t oldAmount, int32_t newAmount) {
    // Only a rise is charged to the box: stock going from 4 to 7 takes 3 units from it, while a
    // sale takes none.
    if (newAmount > oldAmount)
        if (auto* box = objectFillingShelf.Get(); box && boxFillingShelf) box->ReduceValue(newAmount - oldAmount);
    // Nothing is stored before the tutorial is done, so stock changes made during it do not
    // overwrite the saved count.
    if (tutorial && tutorial->IsDone() && storeFillPersistence) storeFillPersistence->Save(newAmount);
    CallShelfFillEvents();
    OnShelfFillChanged.Invoke(this, newAmount);
    OnShelfFillChangedValue.Invoke(this, newAmount, oldAmount);
    // The filling flag is not cleared here. While it stays set, Update merely pauses on a full
    // shelf and goes on once a unit is taken.
    if (inventory && inventory->IsFull()) {
        OnInteractionInterrupted.Invoke();
        OnShelfFilled.Invoke(this);
    }
}

void Shelf::CallShelfFillEvents() {
    if (!inventory) return;
    const float max = static_cast<float>(inventory->MaxAmount());
    // An inventory with no capacity counts as 0 percent, which also avoids a division by zero.
    const float percent = max > 0.f ? static_cast<float>(inventory->Amount()) * 100.f / max : 0.f;
    auto& params = ShelfParameters();
    const bool tutorialDone = tutorial && tutorial->IsDone();
    const auto threshold =
        static_cast<float>(tutorialDone ? params.showWarningIconThreshold : params.tutorialWarningIconThreshold);
    // The limit itself counts as low: 3 of 20 units is 15 percent, low at a threshold of 15. Even
    // then the shelf is reported as normal when the NPC manager answers yes for its product.
    if (percent <= threshold && !Singletons::NpcManager::IsHaveNPC(Product())) {
        OnShelfFillIsLow.Invoke(this);
        if (shelfFillIsLowEvent) shelfFillIsLowEvent->Raise(this);
    } else {
        OnShelfFillIsNormal.Invoke(this);
        if (shelfFillNormalEvent) shelfFillNormalEvent->Raise(this);
    }
}

void Shelf::OnMarketPhaseChanged(Singletons::EMarketPhase) { CallShelfFillEvents(); }

void Shelf::CheckInteractionAreas() {
    if (auto* visual = shelfVisual.Get()) visual->CheckInteractionAreas();
}

// Picks the active area with the fewest customers, and the nearer one on a tie. With counts 1, 0,
// 0 at distances 1, 5, 3 the third is chosen. The call changes state: a choice among several
// raises that area's count, so repeated calls spread customers out. Don't use it as a plain query.
engine::Vec3 Shelf::GetClosestInteractionArea(const engine::Vec3& closestToPosition) {
    auto& own = Owner().GetTransform();
    const engine::Vec3 fallback = own.Position() + 3.f * own.Forward();
    auto* visual = shelfVisual.Get();
    if (!visual || visual->InteractionAreas().empty()) {
        // Answered as a shelf whose spots are all switched off, so a customer still has somewhere to go.
        engine::Log::Error("NOT FOUND SHELF INTERACTION AREA FOR " + ProductText(Product()));
        return fallback;
    }
    std::vector<ShelfInteractionArea*> active;
    for (auto& ref : visual->InteractionAreas())
        if (auto* area = ref.Get(); area && area->Owner().ActiveInHierarchy()) active.push_back(area);
    if (active.empty()) return fallback;
    if (active.size() == 1) return active.front()->Owner().GetTransform().Position();
    auto distance = [&](ShelfInteractionArea* area) {
        engine::Vec3 d = area->Owner().GetTransform().Position() - closestToPosition;
        // Squared distance gives the same order as the real one and saves the square root.
        return glm::dot(d, d);
    };
    ShelfInteractionArea* chosen = active.front();
    for (auto* area : active) {
        if (area->CustomersInArea() < chosen->CustomersInArea() ||
            (area->CustomersInArea() == chosen->CustomersInArea() && distance(area) < distance(chosen)))
            chosen = area;
    }
    chosen->SetCustomersInArea(chosen->CustomersInArea() + 1);
    return chosen->Owner().GetTransform().Position();
}

void Shelf::TeleporToFront(engine::Transform& obj) {
    auto& own = Owner().GetTransform();
    obj.SetPosition(own.Position() + 2.f * own.Forward());
}

// Makes the capacity equal to the number of product places in the visual, so it needs the visual
// to be found first. Exotic shelves start empty, and others are either filled or keep their share
// of stock.
void Shelf::SizeToVisual(bool startFull) {
    auto* visual = shelfVisual.Get();
    if (!inventory || inventory->Slots().empty() || !visual) return;
    auto slot = (*inventory)[0];
    const auto places = static_cast<int32_t>(visual->Products().size());
    if (isExotic)
        slot.amount = 0;
    else if (startFull)
        slot.amount = places;
    else
        slot.amount =
            slot.maxAmount > 0 ? static_cast<int32_t>(static_cast<int64_t>(slot.amount) * places / slot.maxAmount) : 0;
    slot.maxAmount = places;
    // The slot above is a local copy, so the change counts only once it is written back.
    inventory->SetSlot(0, slot);
}

void Shelf::OnChangedSector(Quenlo::Bank::Resource* resource) {
    if (!inventory || inventory->Slots().empty()) return;
    auto slot = (*inventory)[0];
    // The product is replaced before SizeToVisual, which reads the slot again and would otherwise
    // write back the old resource.
    slot.resource.Reset(resource);
    inventory->SetSlot(0, slot);
    // The sector selection may call before this shelf's own creation step looked for its look.
    if (!shelfVisual) shelfVisual.Reset(Owner().GetComponentInChildren<ShelfVisual>(true));
    SizeToVisual(true);
    CheckInteractionAreas();
}

void Shelf::Awake() {
    isInteractionActive = false;
    // Tied to Awake and OnDestroy, not to enabling, so a disabled shelf still judges its stock on
    // a phase change.
    Singletons::MarketPhaseManager::OnMarketPhaseChanged.Add(this, &Shelf::OnMarketPhaseChanged);
    shelfVisual.Reset(Owner().GetComponentInChildren<ShelfVisual>(true));
    SizeToVisual(false);
}

void Shelf::OnEnable() {
    startUpRoutine = StartRoutine(StartUpRoutine());
    if (inventory) inventory->OnAmountChanged.Add(this, &Shelf::OnStockChanged);
    if (auto* manager = ShelvesManager::Instance()) manager->AddActive(this);
}

engine::Routine Shelf::StartUpRoutine() {
    isInteractionActive = false;
    // The frame's wait lets OnEnable finish attaching OnStockChanged, so the restored amount
    // passes through the same events as any other change.
    co_await engine::NextFrame{};
    if (storeFillPersistence && storeFillPersistence->HasKey() && inventory && !inventory->Slots().empty()) {
        inventory->SetAmount(storeFillPersistence->Load((*inventory)[0].maxAmount));
        OnShelfFillRestored.Invoke(this);
    }
    co_await engine::Seconds{StartUpDelay};
    CheckInteractionAreas();
    isInteractionActive = true;
    // Areas are checked a second time two seconds after the shelf opens, to catch what changed
    // around it meanwhile.
    co_await engine::Seconds{2.0};
    CheckInteractionAreas();
}

void Shelf::Start() { SetFillProgress(0.f); }

void Shelf::Update() {
    if (filling && inventory && !inventory->IsFull())
        SetFillProgress(fillProgress + fillSpeed * engine::Time::DeltaTime());
}

void Shelf::OnDisable() {
    if (inventory) inventory->OnAmountChanged.Remove(this, &Shelf::OnStockChanged);
    if (auto* manager = ShelvesManager::Instance()) manager->RemoveActive(this);
    // Both routines are stopped so that neither touches the stock of a disabled shelf; enabling
    // starts only the start-up one again.
    StopRoutine(startUpRoutine);
    StopRoutine(fillUntilFullRoutine);
}

void Shelf::OnDestroy() {
    Singletons::MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &Shelf::OnMarketPhaseChanged);
    if (auto* box = objectFillingShelf.Get()) box->OnEmptied.Remove(this, &Shelf::OnBoxEmptied);
}

void Shelf::Describe(engine::Schema<Shelf>& s) {
    s.Field("fillSpeed", &Shelf::fillSpeed)
        .Field("tutorial", &Shelf::tutorial)
        .Field("inventory", &Shelf::inventory)
        .Field("storeFillPersistence", &Shelf::storeFillPersistence)
        .Field("shelfFillIsLowEvent", &Shelf::shelfFillIsLowEvent)
        .Field("shelfFillNormalEvent", &Shelf::shelfFillNormalEvent)
        .Field("printLogs", &Shelf::printLogs)
        .Field("isExotic", &Shelf::isExotic);
    s.Method("FillShelfImmediatly", &Shelf::FillShelfImmediatly)
        .Method("AutoFillShelfWithoutBox", &Shelf::AutoFillShelfWithoutBox)
        .Method("CallShelfFillEvents", &Shelf::CallShelfFillEvents)
        .Method("CheckInteractionAreas", &Shelf::CheckInteractionAreas);
}

}  // namespace Quenlo::Tillbrook::Shelves

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Shelves::Shelf, "Quenlo.Tillbrook.Shelves.Shelf", engine::Behaviour)
