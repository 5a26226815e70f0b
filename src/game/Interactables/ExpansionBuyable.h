// Everything the player buys with money in the market: a for-sale look with a paying area that takes the
// player's money in paced amounts, keeps what was paid in stored settings, and once paid hands over the
// room it guards. Derived expansions say what they sell.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/render/Texture.h"
#include "src/Quenlo.Bank/IBuyable.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/TransationMethod.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/ColliderHelper.h"
#include "src/game/InsideColliderTrigger.h"
#include "src/game/Interactables/EExpansionTypes.h"
#include "src/game/Singletons/EMarketPhase.h"

namespace engine {
class Collider;
}
namespace Quenlo::Tillbrook::Singletons {
struct ExpansionParameters;
}

namespace Quenlo::Tillbrook::Interactables {

// Abstract base: a concrete expansion must supply ExpansionType. Progress is not kept as a
// separate bought flag. It follows from cost and the stored amount paid, so the two must agree
// before the state is asked for. The session flags at the end of the class are plain members and
// start as false with each new object.
class ExpansionBuyable : public engine::Behaviour, public Quenlo::Bank::IBuyable {
public:
    int32_t unlockIndex = 0;
    bool autoNameTemplate = false;
    int32_t showConstructionAreaAtXExpansions = 0;
    bool expansionLockedDisablesCollision = false;
    engine::Ref<Quenlo::Bank::TransationMethod> buyMethod;
    engine::Ref<engine::SceneObject> expansionVisual;
    engine::Ref<Quenlo::Tillbrook::ColliderHelper> expansionTrigger;
    engine::Ref<engine::SceneObject> newRoom;
    engine::Ref<Quenlo::Tillbrook::InsideColliderTrigger> insideColliderTrigger;
    engine::Ref<engine::SceneObject> triggerBlocker;
    engine::Ref<engine::NavMeshObstacle> navMeshObstacle;
    engine::Ref<engine::Collider> expansionCollision;
    engine::Ref<engine::SceneObject> constructionArea;
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;
    engine::Ref<Quenlo::Upgrades::Upgrade> expansionCount;
    bool expansionDoesntCountTowardsUnlocks = false;
    engine::Ref<engine::Sprite> expansionIcon;
    std::vector<engine::Ref<Quenlo::Upgrades::Upgrade>> upgradesToUnlockOnBuyable;
    bool showLogs = false;
    engine::Ref<Quenlo::Bank::Resource> currency;
    engine::Ref<Quenlo::SaveSystem::PersistentIntegerBehaviour> moneySpentPersistent;

    // Class-wide events pass the expansion.
    engine::Event<> OnStartInteraction;
    engine::Event<> OnEndInteraction;
    // The static events are one list shared by all expansions and tied to no single expansion's
    // lifetime. A listener tells the expansions apart by the pointer it receives, while the
    // per-object events need no pointer because the listener has already picked its expansion.
    static inline engine::Event<ExpansionBuyable*> OnAnyStartInteraction;
    static inline engine::Event<ExpansionBuyable*> OnAnyEndInteraction;
    // Carries no argument, so a listener learns that money was spent but not on which expansion.
    static inline engine::Event<> OnPlayerSpentMoneyThisFrame;
    engine::Event<int32_t, int32_t> OnMoneySpentChanged;  // paid in so far, cost remaining
    engine::Event<> OnExpansionBought;
    static inline engine::Event<ExpansionBuyable*> OnAnyExpansionBought;
    static inline engine::Event<ExpansionBuyable*> OnBeforeAnyExpansion;
    static inline engine::Event<ExpansionBuyable*> OnAnyExpansion;
    engine::Event<> OnAboutToExpand;
    engine::Event<> OnAfterExpansionBought;
    engine::Event<> OnExpansion;

    virtual EExpansionTypes ExpansionType() const = 0;

    // The buyable side, paid by the player's buyer.
    int32_t Spend(int32_t amountToBeSpent) override;
    Quenlo::Bank::Resource* Currency() const override { return currency.Get(); }
    // The same for every price: a dearer expansion does not ask for larger instalments through
    // this value.
    int32_t AmountSpentIdeallyEachInteraction() const override { return 1; }
    Quenlo::Bank::TransationMethod* TransationMethod() const override { return buyMethod.Get(); }
    // The full price, not what is left. With a cost of 500 and 200 paid in, this gives 500 while
    // CostRemaining gives 300.
    int32_t TotalCost() const override { return cost; }
    bool UseEffects() const override { return true; }
    void EnterBuyable(Quenlo::Bank::Buyer* buyer) override;
    void ExitBuyable(Quenlo::Bank::Buyer* buyer) override;

    // cost minus what is stored as paid in; an expansion without a price reads 1 and stays closed.
    int32_t CostRemaining() const;
    int32_t PaidIn() const;
    // Worked out from the stored payment, so it also holds for a purchase made in an earlier
    // session, unlike hasExpandedThisSession. With a cost of 500, 499 paid in leaves 1 and is not
    // bought, while 500 leaves 0 and is. Paying too much still counts as bought.
    bool HasBoughtExpansionBefore() const { return CostRemaining() <= 0; }
    bool HasPrice() const { return !priceMissing; }
    int32_t Cost() const { return cost; }
    int32_t UnlockIndex() const { return unlockIndex; }
    engine::Sprite* ExpansionIcon() const { return expansionIcon.Get(); }
    bool ExpansionDoesntCountTowardsUnlocks() const { return expansionDoesntCountTowardsUnlocks; }
    bool BeingInteractedWith() const { return beingInteractedWith; }
    bool PlayerIsNear() const { return playerIsNear; }
    bool HasExpandedThisSession() const { return hasExpandedThisSession; }
    bool ExpansionUnlocked() const;
    bool IsExpandingAllowed() const;
    bool CanShowConstructionArea() const;
    static Singletons::ExpansionParameters& ExpansionParams();

    void ForceBuyWithAd();
    void GiveExpansion();
    void GiveExpansionImmediatly() { ExpandImmediatly(); }
    void ExpandImmediatly();
    void ResetExpansion();
    void ForceBuy();
    void CheckExpansionTrigger();
    void EnableExpansionTrigger();
    void DisableExpansionTrigger();
    // The phase itself is not read; its change is just a cue to run the trigger check again.
    void ToggleExpandingWithMarketPhase(Singletons::EMarketPhase) { CheckExpansionTrigger(); }

    static void Describe(engine::Schema<ExpansionBuyable>& s);

protected:
    // Awake and OnDestroy do nothing but forward to the virtual steps. A derived expansion adds
    // its work in SetUp and TearDown; overriding Awake directly would skip the base's set-up
    // unless it calls it.
    void Awake() override { SetUp(); }
    void Start() override;
    // A routine that is waiting when the component is disabled is dropped at that point, so its
    // later steps do not run.
    void OnDisable() override { StopAllRoutines(); }
    void OnDestroy() override { TearDown(); }
    // Creation and destruction steps; an override calls the base.
    virtual void SetUp();
    virtual void TearDown();

    // Starts at 0, and with nothing paid in a cost of 0 would read as already bought. The real
    // price has to be in place before anyone asks HasBoughtExpansionBefore.
    int32_t cost = 0;

private:
    engine::Routine ExpandWithDelayRoutine(bool expandInstantly);
    engine::Routine TriggerExpansion(bool expandInstantly);
    void AboutToExpand(bool boughtNow);
    void AfterExpansion();
    void SetPaidIn(int32_t value);
    void RaiseBought();
    bool TutorialDone() const;

    bool beingInteractedWith = false;
    bool playerIsNear = false;
    bool hasExpandedThisSession = false;
    // Tells a missing price from a price of 0. When it is set, CostRemaining reads 1 instead of 0
    // minus 0, which keeps the expansion from counting as bought.
    bool priceMissing = false;
};

}  // namespace Quenlo::Tillbrook::Interactables
