// An authored list run when one expansion is bought.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/game/Interactables/ExpansionBuyable.h"

namespace Quenlo::Market::Interactables {

// The expansion must be assigned before Awake runs; one assigned later is not hooked up.
class ExpansionEvents : public engine::Behaviour {
public:
    engine::Ref<Quenlo::Tillbrook::Interactables::ExpansionBuyable> expansionBuyable;
    engine::AuthoredEvent<> onExpansionBought;

    static void Describe(engine::Schema<ExpansionEvents>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Bound to the event of a single expansion, so purchases of other expansions do not reach the
    // list.
    void HandleBought() { onExpansionBought.Invoke(); }
};

}  // namespace Quenlo::Market::Interactables
