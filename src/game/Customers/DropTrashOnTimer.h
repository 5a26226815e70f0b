// Drops trash from a customer on a timer while it shops, a set number of times at most.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Timers/CooldownTimerBehaviour.h"

namespace Quenlo::Tutorials {
class Tutorial;
}
namespace Quenlo::Tillbrook::Cashier {
class CashierBehavior;
}

namespace Quenlo::Tillbrook::Customers {

class Customer;

class DropTrashOnTimer : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> listOfTrashTemplates;
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;
    // Bounds for the number of pieces in one drop. A draw of 0 still uses up one of the allowed
    // drops.
    int32_t minRandomTrashDrop = 0;
    int32_t maxRandomTrashDrop = 1;
    // Limits drops, not pieces: with 2 here and 3 pieces per drop, a customer can leave 6 pieces.
    int32_t maxTrashThrownPerCustomer = 1;
    bool disabledDuringTutorial = false;
    bool onlyDropsDuringShopping = false;
    int32_t minRandomDelayBetweenTrashDrops = 0;
    int32_t maxRandomDelayBetweenTrashDrops = 0;
    int32_t minDelayBeforeFirstTrash = 0;
    engine::Ref<Customers::Customer> customer;
    engine::Ref<Quenlo::Utils::CooldownTimerBehaviour> cooldownTimer;

    // Both events belong to the instance, and DropTrash raises them one after the other, once per
    // drop.
    engine::Event<> OnTrashDropped;
    engine::Event<> OnAnyTrashDropped;

    int32_t TimesDroppedTrash() const { return timesDroppedTrash; }
    // The delay chosen after the latest drop, not the time remaining. It stays 0 until then, since
    // the first delay is not stored here.
    int32_t TrashDropDelay() const { return trashDropDelay; }
    bool BlockDroppingTrash() const { return blockDroppingTrash; }

    static void Describe(engine::Schema<DropTrashOnTimer>& s);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TimeOut();
    void DropTrash(int32_t items);
    void BlockDroppingMoreTrash(Cashier::CashierBehavior* cashier);

    int32_t trashDropDelay = 0;
    int32_t timesDroppedTrash = 0;
    // Set on the way to the cashier when onlyDropsDuringShopping is on; TimeOut reads it before
    // each drop.
    bool blockDroppingTrash = false;
};

}  // namespace Quenlo::Tillbrook::Customers
