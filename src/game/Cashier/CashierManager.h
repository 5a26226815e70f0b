// The scene's checkout counters, and the choice of one for each customer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Tillbrook::Cashier {

class CashierBehavior;

class CashierManager : public Quenlo::Utils::Singleton<CashierManager> {
public:
    // Each is ignored, false or nothing without a manager.
    static void AddCashier(CashierBehavior* cashier);
    static bool RemoveCashier(CashierBehavior* cashier);
    static const std::vector<engine::Ref<CashierBehavior>>* ListOfCashiers();
    // The listed counters whose objects are active, in list order; refilled on every call.
    static const std::vector<CashierBehavior*>* ActiveCashiers();
    static int32_t NumberOfCustomersInQueues();
    // The open active counter with the fewest queued customers, the first registered among equals.
    static CashierBehavior* CashierWithLeastPeopleOnQueue();
    static CashierBehavior* ClosestCashierToPosition(const engine::Vec3& point);

    static void Describe(engine::Schema<CashierManager>& s);

private:
    std::vector<engine::Ref<CashierBehavior>> listOfCashiers;
};

}  // namespace Quenlo::Tillbrook::Cashier
