// A cell's price marker: paid into tick by tick like any buyable, it activates its cell when nothing is
// left to pay.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/IBuyable.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/TransationMethod.h"
#include "src/Quenlo.Bank/UIBuyable.h"
#include "src/Quenlo.Grid/GridTypes.h"
#include "src/Quenlo.Upgrades/UpgradeInterfaces.h"

namespace Quenlo::Bank {
class Buyer;
}

namespace Quenlo::Grid {

class GridCell;

class BuyableLand : public engine::Behaviour,
                    public Quenlo::Bank::IBuyable,
                    public Quenlo::Upgrades::IUnlockable,
                    public IPersistenceData {
public:
    engine::Ref<Quenlo::Bank::UIBuyable> UI;
    engine::Ref<Quenlo::Bank::Resource> currency;
    // May be left empty; the nearest cell among the parents is then used.
    engine::Ref<GridCell> gridCell;
    engine::Ref<Quenlo::Bank::TransationMethod> buyMethod;
    // The full price, copied from price in Awake and returned by TotalCost; 0 until then.
    int32_t initialPrice = 0;
    int32_t price = 0;  // authored as the full price
    // One event for all lands, raised after the cell has been activated and passing the land that
    // was bought.
    static inline engine::Event<BuyableLand*> OnBuyLand;
    // Carries the price still to pay after each payment, including the final 0.
    engine::Event<int32_t> OnChangePrice;

    int32_t Price() const { return price; }
    // Changes only the number: nothing is saved, the label stays as it was and OnChangePrice is
    // not raised.
    void SetPriceData(int32_t value) { price = value; }
    std::string PriceSaveKey();

    int32_t Spend(int32_t amount) override;
    Quenlo::Bank::Resource* Currency() const override { return currency.Get(); }
    int32_t AmountSpentIdeallyEachInteraction() const override { return 1; }
    Quenlo::Bank::TransationMethod* TransationMethod() const override { return buyMethod.Get(); }
    int32_t TotalCost() const override { return initialPrice; }
    bool UseEffects() const override { return false; }
    void EnterBuyable(Quenlo::Bank::Buyer*) override {}
    void ExitBuyable(Quenlo::Bank::Buyer*) override {}

    // Locking means checking the conditions again, so this can show the marker as well as hide it,
    // while unlocking always hides it.
    void SetLock() override { UpdateLock(); }
    void SetUnlock() override;
    void Lock() override { UpdateLock(); }
    void Unlock() override { SetUnlock(); }

    void TransformToLand();
    void UpdateLock();
    void Load() override;
    void Save() override;
    // Matches the signature of the buyer's exit event; both arguments are ignored.
    void Save(Quenlo::Bank::Buyer* buyer, Quenlo::Bank::IBuyable* buyable);

    static void Describe(engine::Schema<BuyableLand>& s);

protected:
    void Awake() override;
    // Runs on every enable, so a price that was set but not saved is replaced by the stored one,
    // if there is one.
    void OnEnable() override { Load(); }
    void OnDestroy() override;

private:
    GridCell* Cell();
};

}  // namespace Quenlo::Grid
