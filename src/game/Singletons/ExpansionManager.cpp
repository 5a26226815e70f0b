/*
 * Tracks which expansions are for sale, how many have been bought and which are unlocked.
 * Expansions enter the list through AddExpansion and leave through BoughtExpansion, which raises
 * the counters that unlocking and progress are computed from. A second list, filled in OnEnable,
 * holds the expansions found in the scene and serves the totals and OpenAllExpansions. Questions
 * about a single expansion go through the access interface, so without it the lists stay empty.
 */
#include "src/game/Singletons/ExpansionManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Types.h"
#include "src/Quenlo.Tutorials/Tutorial.h"

namespace Quenlo::Tillbrook::Singletons {

using Kind = IExpansionAccess::Kind;

namespace {
// A missing step or a step without a tutorial counts as done, so nothing is held back in a scene
// without one.
bool EnablingTutorialDone(const ExpansionManager& manager) {
    auto* step = manager.enableExpansionsAfterTutorialStep.Get();
    auto* tutorial = step ? step->GetTutorial() : nullptr;
    return !tutorial || tutorial->IsDone();
}
}  // namespace

bool ExpansionManager::SetUp() {
    if (!Singleton::SetUp()) return false;
    largestExpansionValue = std::make_unique<PersistentInt>(
        LargestExpansionValueKey, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    listOfAvailableExpansions.reserve(60);
    // Set after largestExpansionValue exists, so a false ListIsInvalid also means that
    // GetMaxExpansionCost may dereference it.
    listCreated = true;
    // While the tutorial is unfinished, each set-up puts the upgrade back to its starting level.
    if (!EnablingTutorialDone(*this))
        if (auto* upgrade = expansionUpgrade.Get()) upgrade->ResetLevel();
    return true;
}

void ExpansionManager::OnEnable() {
    // Cleared first, so enabling the manager again does not enter the expansions twice.
    buyableBehaviorBases.clear();
    if (access)
        for (auto* expansion : access->Find(true)) buyableBehaviorBases.push_back(access->RefTo(expansion));
}

Quenlo::Tutorials::Step* ExpansionManager::EnableExpansionsAfterStep() {
    auto* manager = Instance();
    return manager ? manager->enableExpansionsAfterTutorialStep.Get() : nullptr;
}

// A missing manager, reference or set and an empty set all give null, so callers have one case to
// test and a non-null result has at least one item.
const std::vector<int32_t>* ExpansionManager::ExpansionUnlockOrder() {
    auto* manager = Instance();
    auto* order = manager ? manager->expansionOrder.Get() : nullptr;
    if (!order) return nullptr;
    auto* set = order->Value().Get();
    if (!set || set->items.empty()) return nullptr;
    return &set->items;
}

int32_t ExpansionManager::GetExpansionCost(int32_t expansionOrder) {
    auto* order = ExpansionUnlockOrder();
    // Positions outside the list cost 0. With items {100, 250}, position 1 gives 250, while -1 and
    // 2 give 0.
    if (!order || expansionOrder < 0 || static_cast<size_t>(expansionOrder) >= order->size()) return 0;
    return (*order)[static_cast<size_t>(expansionOrder)];
}

bool ExpansionManager::IsExpansionUnlocked(const ExpansionBuyable* expansion) {
    if (!expansion || !access) return false;
    const int32_t unlockIndex = access->UnlockIndex(*expansion);
    // The index is the number of counted purchases needed first: index 3 opens at the third
    // purchase. A negative index is open from the start.
    return unlockIndex < 0 || NumberOfAllExpansionsBought() >= unlockIndex;
}

bool ExpansionManager::ListIsInvalid() {
    auto* manager = Instance();
    return !manager || !manager->listCreated;
}

std::vector<engine::Ref<ExpansionManager::ExpansionBuyable>>* ExpansionManager::ListOfAvailableExpansions() {
    return ListIsInvalid() ? nullptr : &Instance()->listOfAvailableExpansions;
}

int32_t ExpansionManager::NumberOfAvailableExpansions() {
    auto* list = ListOfAvailableExpansions();
    return list ? static_cast<int32_t>(list->size()) : 0;
}

void ExpansionManager::AddExpansion(ExpansionBuyable* expansion) {
    if (ListIsInvalid() || !expansion || !access) return;
    // Entries are not checked for duplicates, and RemoveExpansion erases one entry per call.
    Instance()->listOfAvailableExpansions.push_back(access->RefTo(expansion));
}

bool ExpansionManager::RemoveExpansion(ExpansionBuyable* expansion) {
    if (ListIsInvalid() || !expansion) return false;
    auto& list = Instance()->listOfAvailableExpansions;
    auto it = std::find(list.begin(), list.end(), expansion);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void ExpansionManager::BoughtExpansion(ExpansionBuyable* expansion, bool boughtNow) {
    if (ListIsInvalid() || !expansion || !access) return;
    auto* manager = Instance();
    // The result is ignored on purpose of the flow below: an expansion that was not listed is
    // still counted.
    RemoveExpansion(expansion);
    const Kind kind = access->KindOf(*expansion);
    if (kind == Kind::Shelf) manager->boughtShelves += 1;
    if (kind == Kind::Sector) {
        manager->boughtSectors += 1;
        // With boughtNow false the counters still rise, but the upgrade keeps its level.
        if (auto* upgrade = manager->sectorExpansionUpgrade.Get(); upgrade && boughtNow) upgrade->IncreaseLevel();
    }
    // A market purchase raises the same upgrade as a sector without adding to boughtSectors.
    if (kind == Kind::Market && boughtNow)
        if (auto* upgrade = manager->sectorExpansionUpgrade.Get()) upgrade->IncreaseLevel();
    if (access->CountsTowardsUnlocks(*expansion)) manager->allExpansionsBought += 1;
    // The events come last, so a listener that asks for the list, the counters or
    // IsExpansionUnlocked sees the state after this purchase.
    OnAnyExpansionBought.Invoke();
    OnExpansionBought.Invoke(expansion);
}

int32_t ExpansionManager::NumberOfBoughtShelves() {
    auto* manager = Instance();
    return manager ? manager->boughtShelves : 0;
}
void ExpansionManager::SetNumberOfBoughtShelves(int32_t value) {
    if (auto* manager = Instance()) manager->boughtShelves = value;
}
int32_t ExpansionManager::NumberOfBoughtSectors() {
    auto* manager = Instance();
    return manager ? manager->boughtSectors : 0;
}
void ExpansionManager::SetNumberOfBoughtSectors(int32_t value) {
    if (auto* manager = Instance()) manager->boughtSectors = value;
}
int32_t ExpansionManager::NumberOfAllExpansionsBought() {
    auto* manager = Instance();
    return manager ? manager->allExpansionsBought : 0;
}
// IsExpansionUnlocked compares against this number, so setting it can lock or unlock expansions.
// No event is raised, and later purchases add to the value set here.
void ExpansionManager::SetNumberOfAllExpansionsBought(int32_t value) {
    if (auto* manager = Instance()) manager->allExpansionsBought = value;
}

int32_t ExpansionManager::ExpansionCount() const {
    // The same CountsTowardsUnlocks test decides what BoughtExpansion counts, which keeps the
    // bought number and the total comparable. Handles whose expansion is gone are skipped. The
    // access pointer needs no test, as the list is filled only when it is set.
    return static_cast<int32_t>(std::count_if(buyableBehaviorBases.begin(), buyableBehaviorBases.end(),
                                              [](auto& e) { return e && access->CountsTowardsUnlocks(*e); }));
}

int32_t ExpansionManager::TotalExpansionsInMarket() {
    auto* manager = Instance();
    return manager ? manager->ExpansionCount() : 0;
}

float ExpansionManager::ExpansionsBoughtPercentage() {
    const int32_t total = TotalExpansionsInMarket();
    // Avoids a division by zero when nothing counts. The result is a fraction despite the name: 3
    // bought of 12 gives 0.25.
    if (total == 0) return 0.f;
    return static_cast<float>(NumberOfAllExpansionsBought()) / static_cast<float>(total);
}

// Returns the highest cost among the unlocked expansions on sale and keeps the highest ever seen
// in storage. With 200 and 500 unlocked, 900 locked and 800 stored, it returns 500 and the store
// stays at 800. With nothing unlocked it returns the stored 800, or the fallback if the store
// holds 0.
int32_t ExpansionManager::GetMaxExpansionCost() {
    if (ListIsInvalid()) return FallbackMoneyValue;
    auto* manager = Instance();
    int32_t largest = 0;
    // IsExpansionUnlocked is false without access, so the Cost call after it cannot meet a null
    // pointer.
    for (auto& ref : manager->listOfAvailableExpansions)
        if (auto* expansion = ref.Get(); expansion && IsExpansionUnlocked(expansion))
            largest = std::max(largest, access->Cost(*expansion));
    const int32_t stored = manager->largestExpansionValue->Value();
    manager->largestExpansionValue->SetValue(std::max(largest, stored));
    if (largest != 0) return largest;
    return stored != 0 ? stored : FallbackMoneyValue;
}

int32_t ExpansionManager::GetNextBuyableExpansions(int32_t amount, std::vector<ExpansionBuyable*>& result) {
    auto all = access ? access->Find(false) : std::vector<ExpansionBuyable*>{};
    // The result is as long as the list of all found expansions, filled from the front and null
    // after that; use the returned count, not the size. With 5 found, 3 of them unpaid and an
    // amount of 2, it returns 2 and leaves three nulls. An amount of 0 or less means no limit.
    result.assign(all.size(), nullptr);
    int32_t copied = 0;
    for (auto* expansion : all) {
        if (amount > 0 && copied >= amount) break;
        if (access->CostRemaining(*expansion) > 0) result[static_cast<size_t>(copied++)] = expansion;
    }
    return copied;
}

void ExpansionManager::OpenAllExpansions() {
    auto* order = ExpansionUnlockOrder();
    auto* manager = Instance();
    // The order serves here as a condition alone: without an unlock order nothing is opened, and
    // its values are not read.
    if (!order || !manager) return;
    auto expansions = manager->buyableBehaviorBases;  // a copy: rebuilds change the scene
    for (auto& ref : expansions)
        if (auto* expansion = ref.Get(); expansion && access->KindOf(*expansion) != Kind::Market)
            access->ExpandImmediately(*expansion);
}

void ExpansionManager::ResetAllExpansions() {
    auto* list = ListOfAvailableExpansions();
    if (!list || list->empty()) return;
    // Works on a copy, so the loop stays valid if a reset adds to or removes from the live list.
    // It runs backwards, from the expansion added last to the first.
    auto expansions = *list;
    for (auto it = expansions.rbegin(); it != expansions.rend(); ++it)
        if (auto* expansion = it->Get()) access->Reset(*expansion);
}

void ExpansionManager::Describe(engine::Schema<ExpansionManager>& s) {
    // The counters and both lists are not described as fields; they are built up while the scene
    // runs.
    s.Field("enableExpansionsAfterTutorialStep", &ExpansionManager::enableExpansionsAfterTutorialStep)
        .Field("expansionOrder", &ExpansionManager::expansionOrder)
        .Field("expansionUpgrade", &ExpansionManager::expansionUpgrade)
        .Field("sectorExpansionUpgrade", &ExpansionManager::sectorExpansionUpgrade);
}

}  // namespace Quenlo::Tillbrook::Singletons

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Singletons::ExpansionManager, "Quenlo.Tillbrook.Singletons.ExpansionManager",
                     Quenlo::Utils::SingletonBase)
