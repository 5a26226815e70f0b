// The scene's expansions: their prices in unlock order, the registered ones not yet bought, and the counts
// of what expanded in this scene (rebuilt at every load as paid expansions rebuild themselves).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/game/PersistentValue.h"
#include "src/game/Singletons/ExpansionSet.h"

namespace Quenlo::Tillbrook::Interactables {
class ExpansionBuyable;
}

namespace Quenlo::Tillbrook::Singletons {

// What the manager reads of and asks of the expansions, which sit above it: their library hands this over
// when it loads (without it there are no expansions to ask about).
class IExpansionAccess {
public:
    using ExpansionBuyable = Interactables::ExpansionBuyable;
    enum class Kind { Other, Shelf, Sector, Market };

    virtual ~IExpansionAccess() = default;
    // The expansions in the loaded scenes, in the order the runtime finds them.
    virtual std::vector<ExpansionBuyable*> Find(bool includeInactive) const = 0;
    virtual engine::Ref<ExpansionBuyable> RefTo(ExpansionBuyable* expansion) const = 0;
    virtual Kind KindOf(const ExpansionBuyable& expansion) const = 0;
    virtual int32_t UnlockIndex(const ExpansionBuyable& expansion) const = 0;
    virtual int32_t Cost(const ExpansionBuyable& expansion) const = 0;
    virtual int32_t CostRemaining(const ExpansionBuyable& expansion) const = 0;
    virtual bool CountsTowardsUnlocks(const ExpansionBuyable& expansion) const = 0;
    virtual void ExpandImmediately(ExpansionBuyable& expansion) const = 0;
    virtual void Reset(ExpansionBuyable& expansion) const = 0;
};

class ExpansionManager : public Quenlo::Utils::Singleton<ExpansionManager> {
public:
    using ExpansionBuyable = Interactables::ExpansionBuyable;
    static constexpr int32_t FallbackMoneyValue = 12345;
    static constexpr const char* LargestExpansionValueKey = "LargestExpansionValue";

    engine::Ref<Quenlo::Tutorials::Step> enableExpansionsAfterTutorialStep;
    engine::Ref<Interactables::ExpansionListAttribute> expansionOrder;
    engine::Ref<Quenlo::Upgrades::Upgrade> expansionUpgrade;
    engine::Ref<Quenlo::Upgrades::Upgrade> sectorExpansionUpgrade;

    static inline engine::Event<> OnAnyExpansionBought;
    static inline engine::Event<ExpansionBuyable*> OnExpansionBought;

    // Class-wide; each reads 0, false or nothing without a manager.
    static Quenlo::Tutorials::Step* EnableExpansionsAfterStep();
    // The prices of the current level in unlock order; nothing when there are none.
    static const std::vector<int32_t>* ExpansionUnlockOrder();
    static int32_t GetExpansionCost(int32_t expansionOrder);
    static bool IsExpansionUnlocked(const ExpansionBuyable* expansion);
    static bool ListIsInvalid();
    static std::vector<engine::Ref<ExpansionBuyable>>* ListOfAvailableExpansions();
    static int32_t NumberOfAvailableExpansions();
    static void AddExpansion(ExpansionBuyable* expansion);
    static bool RemoveExpansion(ExpansionBuyable* expansion);
    static void BoughtExpansion(ExpansionBuyable* expansion, bool boughtNow);
    static int32_t NumberOfBoughtShelves();
    static void SetNumberOfBoughtShelves(int32_t value);
    static int32_t NumberOfBoughtSectors();
    static void SetNumberOfBoughtSectors(int32_t value);
    static int32_t NumberOfAllExpansionsBought();
    static void SetNumberOfAllExpansionsBought(int32_t value);
    static int32_t TotalExpansionsInMarket();
    // A fraction, 1 meaning all; 0 when nothing in the market counts, so an empty market is never complete.
    static float ExpansionsBoughtPercentage();
    static int32_t GetMaxExpansionCost();
    // Copies up to `amount` expansions with cost remaining into `result`, sized to every expansion found;
    // returns how many were copied.
    static int32_t GetNextBuyableExpansions(int32_t amount, std::vector<ExpansionBuyable*>& result);
    static void OpenAllExpansions();
    static void ResetAllExpansions();

    int32_t ExpansionCount() const;

    static void SetAccess(const IExpansionAccess* value) { access = value; }

    static void Describe(engine::Schema<ExpansionManager>& s);

protected:
    bool SetUp() override;
    void OnEnable() override;

private:
    int32_t boughtSectors = 0;
    int32_t boughtShelves = 0;
    int32_t allExpansionsBought = 0;
    std::vector<engine::Ref<ExpansionBuyable>> listOfAvailableExpansions;
    std::unique_ptr<PersistentInt> largestExpansionValue;
    std::vector<engine::Ref<ExpansionBuyable>> buyableBehaviorBases;
    bool listCreated = false;
    static inline const IExpansionAccess* access = nullptr;
};

}  // namespace Quenlo::Tillbrook::Singletons
