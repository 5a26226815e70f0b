#include "src/game/Cashier/CashierManager.h"

#include <algorithm>

#include "src/game/Cashier/CashierBehavior.h"

namespace Quenlo::Tillbrook::Cashier {

void CashierManager::AddCashier(CashierBehavior* cashier) {
    auto* manager = Instance();
    if (manager && cashier) manager->listOfCashiers.emplace_back(cashier);
}

bool CashierManager::RemoveCashier(CashierBehavior* cashier) {
    auto* manager = Instance();
    if (!manager || !cashier) return false;
    auto& list = manager->listOfCashiers;
    auto it = std::find(list.begin(), list.end(), cashier);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

const std::vector<engine::Ref<CashierBehavior>>* CashierManager::ListOfCashiers() {
    auto* manager = Instance();
    return manager ? &manager->listOfCashiers : nullptr;
}

CashierBehavior* CashierManager::CashierWithLeastPeopleOnQueue() { return nullptr; }

void CashierManager::Describe(engine::Schema<CashierManager>&) {}

}  // namespace Quenlo::Tillbrook::Cashier

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cashier::CashierManager, "Quenlo.Tillbrook.Cashier.CashierManager",
                     Quenlo::Utils::SingletonBase)
