// The expansion manager sits below the expansions; this is what it reads of them, handed over when this
// library loads.
#include "engine/core/Runtime.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/Singletons/ExpansionManager.h"

namespace Quenlo::Tillbrook::Interactables {

namespace {

using Kind = Singletons::IExpansionAccess::Kind;

// Gives the expansion manager a narrow view of ExpansionBuyable through an interface, so the
// manager needs no knowledge of the class itself. Most calls pass straight to the expansion;
// KindOf also reduces the types to the kinds the interface knows. One constant instance is
// registered during static initialisation.
class ExpansionAccess final : public Singletons::IExpansionAccess {
public:
    std::vector<ExpansionBuyable*> Find(bool includeInactive) const override {
        // Without a current runtime there are no objects to search, and the caller gets an empty
        // list.
        auto* runtime = engine::Runtime::CurrentOrNull();
        return runtime ? runtime->FindObjectsOfType<ExpansionBuyable>(includeInactive)
                       : std::vector<ExpansionBuyable*>{};
    }
    engine::Ref<ExpansionBuyable> RefTo(ExpansionBuyable* expansion) const override { return expansion; }
    Kind KindOf(const ExpansionBuyable& expansion) const override {
        // Only a sector expansion names the Sector type.
        switch (expansion.ExpansionType()) {
            case EExpansionTypes::Shelf:
                return Kind::Shelf;
            case EExpansionTypes::Sector:
                return Kind::Sector;
            case EExpansionTypes::Market:
                return Kind::Market;
            // None, SpecialShelf and MiniIdle all end up here, and so does any type added later
            // without its own case.
            default:
                return Kind::Other;
        }
    }
    int32_t UnlockIndex(const ExpansionBuyable& expansion) const override { return expansion.UnlockIndex(); }
    int32_t Cost(const ExpansionBuyable& expansion) const override { return expansion.Cost(); }
    int32_t CostRemaining(const ExpansionBuyable& expansion) const override { return expansion.CostRemaining(); }
    bool CountsTowardsUnlocks(const ExpansionBuyable& expansion) const override {
        // The flag on the expansion says the opposite of what the interface asks, hence the
        // negation.
        return !expansion.ExpansionDoesntCountTowardsUnlocks();
    }
    void ExpandImmediately(ExpansionBuyable& expansion) const override { expansion.ExpandImmediatly(); }
    void Reset(ExpansionBuyable& expansion) const override { expansion.ResetExpansion(); }
};

// Its address is handed out on the next line, so it needs static lifetime. Being defined first in
// the same file, it is also constructed first.
const ExpansionAccess access;
[[maybe_unused]] const bool accessSet = (Singletons::ExpansionManager::SetAccess(&access), true);

}  // namespace

}  // namespace Quenlo::Tillbrook::Interactables
