#include "src/game/Singletons/ExpansionManager.h"

#include <algorithm>

#include "src/game/Interactables/ExpansionBuyable.h"

namespace Quenlo::Tillbrook::Singletons {

using Interactables::EExpansionTypes;

bool ExpansionManager::SetUp() {
    if (!Singleton::SetUp()) return false;
    listOfAvailableExpansions.reserve(60);
    return true;
}

const std::vector<int32_t>* ExpansionManager::ExpansionUnlockOrder() { return nullptr; }

int32_t ExpansionManager::GetExpansionCost(int32_t expansionOrder) {
    auto* order = ExpansionUnlockOrder();
    if (!order || expansionOrder < 0 || static_cast<size_t>(expansionOrder) >= order->size()) return 0;
    return (*order)[static_cast<size_t>(expansionOrder)];
}

bool ExpansionManager::IsExpansionUnlocked(const ExpansionBuyable* expansion) {
    return expansion && (expansion->UnlockIndex() < 0 || NumberOfAllExpansionsBought() >= expansion->UnlockIndex());
}

bool ExpansionManager::ListIsInvalid() { return Instance() == nullptr; }

std::vector<engine::Ref<ExpansionManager::ExpansionBuyable>>* ExpansionManager::ListOfAvailableExpansions() {
    auto* manager = Instance();
    return manager ? &manager->listOfAvailableExpansions : nullptr;
}

int32_t ExpansionManager::NumberOfAvailableExpansions() {
    auto* list = ListOfAvailableExpansions();
    return list ? static_cast<int32_t>(list->size()) : 0;
}

void ExpansionManager::AddExpansion(ExpansionBuyable* expansion) {
    if (ListIsInvalid() || !expansion) return;
    Instance()->listOfAvailableExpansions.emplace_back(expansion);
}

bool ExpansionManager::RemoveExpansion(ExpansionBuyable* expansion) {
    if (ListIsInvalid() || !expansion) return false;
    auto& list = Instance()->listOfAvailableExpansions;
    auto it = std::find(list.begin(), list.end(), expansion);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void ExpansionManager::BoughtExpansion(ExpansionBuyable* expansion, bool) {
    if (ListIsInvalid() || !expansion) return;
    auto* manager = Instance();
    RemoveExpansion(expansion);
    if (expansion->ExpansionType() == EExpansionTypes::Shelf) manager->boughtShelves += 1;
    if (expansion->ExpansionType() == EExpansionTypes::Sector) manager->boughtSectors += 1;
    if (!expansion->ExpansionDoesntCountTowardsUnlocks()) manager->allExpansionsBought += 1;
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
void ExpansionManager::SetNumberOfAllExpansionsBought(int32_t value) {
    if (auto* manager = Instance()) manager->allExpansionsBought = value;
}

int32_t ExpansionManager::ExpansionCount() const {
    return static_cast<int32_t>(std::count_if(buyableBehaviorBases.begin(), buyableBehaviorBases.end(),
                                              [](auto& e) { return e && !e->ExpansionDoesntCountTowardsUnlocks(); }));
}

int32_t ExpansionManager::TotalExpansionsInMarket() {
    auto* manager = Instance();
    return manager ? manager->ExpansionCount() : 0;
}

float ExpansionManager::ExpansionsBoughtPercentage() {
    int32_t total = TotalExpansionsInMarket();
    if (total == 0) return 0.f;
    return static_cast<float>(NumberOfAllExpansionsBought()) / static_cast<float>(total);
}

int32_t ExpansionManager::GetMaxExpansionCost() { return FallbackMoneyValue; }

int32_t ExpansionManager::GetNextBuyableExpansions(int32_t, std::vector<ExpansionBuyable*>& result) {
    result.clear();
    return 0;
}

void ExpansionManager::OpenAllExpansions() {}
void ExpansionManager::ResetAllExpansions() {}

void ExpansionManager::Describe(engine::Schema<ExpansionManager>&) {}

}  // namespace Quenlo::Tillbrook::Singletons

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Singletons::ExpansionManager, "Quenlo.Tillbrook.Singletons.ExpansionManager",
                     Quenlo::Utils::SingletonBase)
