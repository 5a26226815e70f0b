/*
 * Passes one expansion's purchase on to a list set up in the editor data, by hooking a handler in
 * Awake and unhooking it in OnDestroy. With no expansion assigned, both steps do nothing.
 */
#include "src/game/Interactables/ExpansionEvents.h"
#include "engine/core/Types.h"

namespace Quenlo::Market::Interactables {

void ExpansionEvents::Awake() {
    if (auto* expansion = expansionBuyable.Get())
        expansion->OnExpansionBought.Add(this, &ExpansionEvents::HandleBought);
}

// Looks the expansion up again, so the reference must still name the one used in Awake for the
// handler to come off.
void ExpansionEvents::OnDestroy() {
    if (auto* expansion = expansionBuyable.Get())
        expansion->OnExpansionBought.Remove(this, &ExpansionEvents::HandleBought);
}

void ExpansionEvents::Describe(engine::Schema<ExpansionEvents>& s) {
    s.Field("expansionBuyable", &ExpansionEvents::expansionBuyable)
        .Field("onExpansionBought", &ExpansionEvents::onExpansionBought);
}

}  // namespace Quenlo::Market::Interactables

ENGINE_REGISTER_TYPE(Quenlo::Market::Interactables::ExpansionEvents, "Quenlo.Market.Interactables.ExpansionEvents",
                     engine::Behaviour)
