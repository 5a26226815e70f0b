// What the player's buyer and collector share: the currencies they move, the optional inventory they move
// them from or to, their default pacing and the pause left before their next tick.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/TransationMethod.h"

namespace Quenlo::Bank {

class TriggerTransactor : public engine::Behaviour {
public:
    std::vector<engine::Ref<Resource>> currencies;
    bool useInventory = false;
    engine::Ref<Inventory> inventory;
    bool useParticles = true;
    engine::Ref<Quenlo::Bank::TransationMethod> method;
    float currentTime = 0.f;  // seconds left before the next tick

    static void Describe(engine::Schema<TriggerTransactor>& s);

protected:
    TriggerTransactor() = default;

    bool Moves(const Resource* currency) const;
    // The other side's own pacing, else this one's default.
    template <class Other>
    Quenlo::Bank::TransationMethod* PacingOf(const Other& other) const {
        if (auto* own = other.TransationMethod()) return own;
        return method.Get();
    }
    // Counts the pause down; true while it still runs.
    bool CoolingDown();
};

}  // namespace Quenlo::Bank
