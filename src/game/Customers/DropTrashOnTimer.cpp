/*
 * Runs a chain of timeouts in which each drop schedules the next. Start arms the cooldown timer
 * with the first delay; TimeOut checks the limits, drops a random number of pieces through
 * DropTrash, then picks a new delay and restarts the timer. The customer's move to the cashier can
 * set a flag that ends the chain.
 */
#include "src/game/Customers/DropTrashOnTimer.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/Customers/Customer.h"

namespace Quenlo::Tillbrook::Customers {

void DropTrashOnTimer::Awake() {
    if (auto* c = customer.Get()) c->OnGoingToCashier.Add(this, &DropTrashOnTimer::BlockDroppingMoreTrash);
    if (auto* timer = cooldownTimer.Get()) timer->OnTimeOut.Add(this, &DropTrashOnTimer::TimeOut);
}

void DropTrashOnTimer::Start() {
    auto* timer = cooldownTimer.Get();
    if (!timer) return;
    // The delays are whole numbers in the settings and are converted because the timer takes a
    // float.
    timer->SetTime(static_cast<float>(minDelayBeforeFirstTrash));
    timer->Play();
    timer->Resume();
}

void DropTrashOnTimer::OnDestroy() {
    if (auto* c = customer.Get()) c->OnGoingToCashier.Remove(this, &DropTrashOnTimer::BlockDroppingMoreTrash);
    if (auto* timer = cooldownTimer.Get()) timer->OnTimeOut.Remove(this, &DropTrashOnTimer::TimeOut);
}

void DropTrashOnTimer::TimeOut() {
    // Both early returns leave before the restart at the bottom, so this method does not schedule
    // another timeout after them.
    if (timesDroppedTrash >= maxTrashThrownPerCustomer || blockDroppingTrash) return;
    if (auto* t = tutorial.Get(); disabledDuringTutorial && t && !t->IsDone()) return;
    DropTrash(engine::Random::Range(minRandomTrashDrop, maxRandomTrashDrop));
    trashDropDelay = engine::Random::Range(minRandomDelayBetweenTrashDrops, maxRandomDelayBetweenTrashDrops);
    if (auto* timer = cooldownTimer.Get()) {
        timer->SetTime(static_cast<float>(trashDropDelay));
        timer->Play();
        timer->Resume();
    }
}

void DropTrashOnTimer::DropTrash(int32_t items) {
    // With no templates nothing is counted and no event is raised, but TimeOut still restarts the
    // timer afterwards.
    if (listOfTrashTemplates.empty()) return;
    auto* c = customer.Get();
    // Trash lands where the customer stands; this object's own position is used only when no
    // customer is set.
    const engine::Vec3 at = c ? c->GetTransform().Position() : GetTransform().Position();
    auto& runtime = GetRuntime();
    for (int32_t i = 0; i < items; ++i) {
        // Each piece draws its own template, so one drop can repeat a template. An empty entry
        // just yields one piece fewer.
        auto* original = listOfTrashTemplates[engine::Random::Index(listOfTrashTemplates.size())].Get();
        const auto turn = static_cast<float>(engine::Random::Range(0, 360));
        if (original) runtime.Instantiate(*original, at, engine::QuatFromEuler({0.f, turn, 0.f}));
    }
    // Counts drops, not pieces: a drop of 3 pieces adds 1, and so does a drop that drew 0 pieces.
    // The events follow the same rule and fire after the count has changed, so listeners read the
    // new value.
    ++timesDroppedTrash;
    OnTrashDropped.Invoke();
    OnAnyTrashDropped.Invoke();
}

void DropTrashOnTimer::BlockDroppingMoreTrash(Cashier::CashierBehavior*) {
    // Nothing in this class clears the flag again, so once set it holds for the life of the
    // component. Without the setting, trash keeps falling on the way to the cashier.
    if (onlyDropsDuringShopping) blockDroppingTrash = true;
}

void DropTrashOnTimer::Describe(engine::Schema<DropTrashOnTimer>& s) {
    using D = DropTrashOnTimer;
    s.Field("listOfTrashTemplates", &D::listOfTrashTemplates)
        .Field("tutorial", &D::tutorial)
        .Field("minRandomTrashDrop", &D::minRandomTrashDrop)
        .Field("maxRandomTrashDrop", &D::maxRandomTrashDrop)
        .Field("maxTrashThrownPerCustomer", &D::maxTrashThrownPerCustomer)
        .Field("disabledDuringTutorial", &D::disabledDuringTutorial)
        .Field("onlyDropsDuringShopping", &D::onlyDropsDuringShopping)
        .Field("minRandomDelayBetweenTrashDrops", &D::minRandomDelayBetweenTrashDrops)
        .Field("maxRandomDelayBetweenTrashDrops", &D::maxRandomDelayBetweenTrashDrops)
        .Field("minDelayBeforeFirstTrash", &D::minDelayBeforeFirstTrash)
        .Field("customer", &D::customer)
        .Field("cooldownTimer", &D::cooldownTimer);
}

}  // namespace Quenlo::Tillbrook::Customers

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Customers::DropTrashOnTimer, "Quenlo.Tillbrook.Customers.DropTrashOnTimer",
                     engine::Behaviour)
