/*
 * Keeps the list of counters and answers which one a customer should use. Counters add themselves
 * when activated and remove themselves on destruction, and the queries work on the active ones
 * among them. The initializer of chooserSet hands ICheckout a function that picks the shortest
 * open queue, so customers can be sent to a counter without naming this class. Without a manager
 * instance, calls do nothing or return null, false or zero.
 */
#include "src/game/Cashier/CashierManager.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/game/Cashier/CashierBehavior.h"

namespace Quenlo::Tillbrook::Cashier {

namespace {
// Customers head for the counter this manager chooses.
[[maybe_unused]] const bool chooserSet = (Customers::ICheckout::SetChooser([]() -> Customers::ICheckout* {
                                              return CashierManager::CashierWithLeastPeopleOnQueue();
                                          }),
                                          true);
}  // namespace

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

// The raw list, which can hold inactive counters and refs that have gone null; callers must check
// both.
const std::vector<engine::Ref<CashierBehavior>>* CashierManager::ListOfCashiers() {
    auto* manager = Instance();
    return manager ? &manager->listOfCashiers : nullptr;
}

// The result points to one static vector that each call refills, so it holds until the next call.
// Copy it to keep it longer.
const std::vector<CashierBehavior*>* CashierManager::ActiveCashiers() {
    auto* manager = Instance();
    if (!manager) return nullptr;
    static std::vector<CashierBehavior*> active;
    active.clear();
    active.reserve(6);
    for (auto& c : manager->listOfCashiers)
        if (auto* cashier = c.Get(); cashier && cashier->Owner().ActiveInHierarchy()) active.push_back(cashier);
    return &active;
}

int32_t CashierManager::NumberOfCustomersInQueues() {
    auto* active = ActiveCashiers();
    int32_t total = 0;
    if (active)
        for (auto* c : *active) total += c->NumberOfCustomersOnQueue();
    return total;
}

// Closed counters are passed over. The strict comparison lets the earlier registered one win a
// tie: with queues of 2, 1 and 1, the second is chosen. Null means no active counter is open.
CashierBehavior* CashierManager::CashierWithLeastPeopleOnQueue() {
    auto* active = ActiveCashiers();
    if (!active) return nullptr;
    CashierBehavior* best = nullptr;
    for (auto* c : *active)
        if (c->IsThisCashierOpen() && (!best || c->NumberOfCustomersOnQueue() < best->NumberOfCustomersOnQueue()))
            best = c;
    return best;
}

// Goes by distance alone, so a closed counter can be returned too.
CashierBehavior* CashierManager::ClosestCashierToPosition(const engine::Vec3& point) {
    auto* active = ActiveCashiers();
    if (!active) return nullptr;
    CashierBehavior* best = nullptr;
    float bestDistance = 0.f;
    for (auto* c : *active) {
        float d = glm::distance(c->Owner().GetTransform().Position(), point);
        if (!best || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

void CashierManager::Describe(engine::Schema<CashierManager>&) {}

}  // namespace Quenlo::Tillbrook::Cashier

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cashier::CashierManager, "Quenlo.Tillbrook.Cashier.CashierManager",
                     Quenlo::Utils::SingletonBase)
