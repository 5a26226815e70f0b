// The whole game as a person plays it, from the first run to the second market, one stage at a time. Each
// stage finds what it needs afresh, so a run restarted between stages (or after a kill) goes on from what
// the data folder holds; each says whether it got there.
#pragma once

#include <functional>
#include <string>

#include "../DemoMarket.h"
#include "DemoDay.h"
#include "ScriptedPlayer.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Grid/BuyableLand.h"
#include "src/Quenlo.Grid/GridBehaviour.h"
#include "src/Quenlo.Grid/GridCell.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/Customers/RichCustomer.h"
#include "src/game/Interactables/DirtBit.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/NewMarkets/BuyNewMarketExpansion.h"
#include "src/game/NewMarkets/CollectFranchiseMoneyButton.h"
#include "src/game/Suitcase/Suitcase.h"
#include "src/game/Suitcase/SuitcaseMoneyScreen.h"
#include "src/game/UI/Hud/UIDoubleWaveButton.h"
#include "src/game/UI/UIUpgradeRow.h"
#include "src/game/UI/UIUpgradeScreen.h"
#include "src/game/UpgradeSystem/MarketUpgrade.h"

namespace markettest {

class WholeRun {
public:
    WholeRun(engine::Runtime& rt, ScriptedPlayer& player) : rt_(rt), player_(player), day_(rt, player) {}

    DemoDay& Day() { return day_; }
    std::string Scene() const { return rt_.ActiveScene() ? rt_.ActiveScene()->Name() : std::string(); }
    Quenlo::Bank::Resource* Money() const { return Asset<Quenlo::Bank::Resource>("money"); }
    int32_t Cash() const { return Money() ? Money()->CurrentValue() : -1; }
    Quenlo::Tutorials::Tutorial* Tutorial(const std::string& id) const {
        return Asset<Quenlo::Tutorials::Tutorial>(id);
    }
    Quenlo::Upgrades::Upgrade* Upgrade(const std::string& id) const { return Asset<Quenlo::Upgrades::Upgrade>(id); }
    bool Owned(const std::string& expansion) const {
        auto* e = day_.Expansion(expansion);
        return e && e->CostRemaining() <= 0;
    }

    // One market day: stock every shelf (the exotic one by its boost), open with the floor button, work the
    // counter until the Open phase ends and collect the takings.
    bool PlayDay() {
        // Customers of a running tutorial may shop while the market is Closed: stock again until it opens.
        bool open = false;
        for (int round = 0; round < 4 && !open; ++round) {
            if (!day_.StockShelves()) return Fail("stocking; shelves" + Shelves());
            // Without a boost (its video on cooldown) the exotic shelf stays short and the Closed phase ends on
            // its timer instead of the floor button.
            const bool exoticShort =
                day_.Boost() && !day_.Boost()->IsBoosted() && !IsFull(day_.Boost()) && !day_.BoostExoticShelf();
            open = exoticShort ? player_.StandUntil(
                                     [] {
                                         return Quenlo::Tillbrook::Singletons::MarketPhaseManager::IsInPhase(
                                             Quenlo::Tillbrook::Singletons::EMarketPhase::Open);
                                     },
                                     600.f)
                               : day_.OpenWithFloorButton();
        }
        if (!open) return Fail("opening; shelves" + Shelves());
        if (!day_.ServeUntilClosed()) return Fail("serving");
        if (!day_.CollectPile()) return Fail("collecting");
        return true;
    }

    // Plays days until the money covers `cost()`; false when `days` are not enough.
    bool EarnUntil(const std::function<int32_t()>& cost, int days = 12) {
        return EarnUntilAffordable([this, &cost] { return Cash() >= cost(); }, days);
    }
    bool EarnUntilAffordable(const std::function<bool()>& affordable, int days = 12) {
        for (int d = 0; d < days; ++d) {
            if (affordable()) return true;
            if (!PlayDay()) return false;
            ++daysPlayed;
        }
        return affordable();
    }

    // Earns what the expansion still costs and pays it standing in its trigger.
    bool EarnAndExpand(const std::string& expansion) {
        auto* e = day_.Expansion(expansion);
        if (!e) return Fail("no " + expansion);
        if (e->CostRemaining() <= 0) return true;
        return EarnUntil([this, expansion] {
                   auto* now = day_.Expansion(expansion);
                   return now ? now->CostRemaining() : 0;
               }) &&
               (day_.BuyExpansion(expansion) || Fail("buying " + expansion));
    }

    // At the staff desk: earns the hire's next level, walks up to the desk and presses the row's buy button
    // on the upgrade screen it opens, then steps away.
    bool Hire(const std::string& upgradeId) {
        auto* desk = rt_.FindObjectByName("StaffDesk");
        if (!desk) return Fail("no staff desk");
        const engine::Vec3 front = desk->GetTransform().Position() + engine::Vec3(0, 0, -0.6f);
        // Out of the desk's trigger, short of the wall behind it (walking into the wall only ran out the clock).
        const engine::Vec3 away = front + engine::Vec3(0, 0, -2.5f);
        Quenlo::Tillbrook::UI::UIUpgradeRow* row = nullptr;
        auto findRow = [&] {
            row = nullptr;
            auto* screen = rt_.FindFirstObjectOfType<Quenlo::Tillbrook::UI::UIUpgradeScreen>();
            if (!screen || !screen->IsOpen()) return false;
            for (auto& r : screen->childUpgradeRows)
                if (r && r->upgradeInThisRow && r->upgradeInThisRow->UpgradeID() == upgradeId) row = r.Get();
            return row != nullptr;
        };
        if (!player_.WalkTo(front, 0.4f) || !player_.StandUntil(findRow, 2.f)) return Fail("no row " + upgradeId);
        auto* upgrade = row->upgradeInThisRow->Upgrade();
        const int level = upgrade->Level();
        player_.WalkTo(away, 0.5f);
        if (!EarnUntilAffordable([upgrade] { return upgrade->HasCurrencyToBuyNextLevel(); }))
            return Fail("could not earn " + upgradeId);
        if (!player_.WalkTo(front, 0.4f) || !player_.StandUntil(findRow, 2.f) || !row->buyUpgradeButton)
            return Fail("no row " + upgradeId + " the second time");
        player_.Tap(*row->buyUpgradeButton->Owner().GetComponent<engine::ui::RectTransform>());
        const bool hired = player_.StandUntil([upgrade, level] { return upgrade->Level() > level; }, 2.f);
        player_.WalkTo(away, 0.5f);
        return hired || Fail("the tap did not buy " + upgradeId);
    }

    // Buys the new-market expansion and rides the journey over the map into the second market.
    bool TravelToSecondMarket() {
        if (Scene() == "Market2") return true;
        if (!EarnAndExpandNewMarket()) return false;
        if (!player_.StandUntil([this] { return Scene() == "Market2"; }, 90.f))
            return Fail("the journey ends in " + Scene());
        player_.StandUntil([] { return false; }, 3.f);
        return true;
    }

    // Waits for the franchise button's countdown and taps it; true once its coins have landed.
    bool CollectFranchise() {
        auto* button = rt_.FindFirstObjectOfType<Quenlo::Tillbrook::NewMarkets::CollectFranchiseMoneyButton>();
        if (!button || !button->collectButton) return Fail("no franchise button");
        if (!player_.StandUntil([button] { return button->CanCollectNow(); }, 120.f))
            return Fail("no franchise income");
        const int32_t before = Cash(), income = button->MoneyFromFranchises();
        // Tapped once it has grown in, as a person taps what is on show.
        auto& look = button->collectButton->Owner().GetTransform();
        player_.StandUntil([&look] { return look.LocalScale().x >= 0.99f; }, 5.f);
        player_.Tap(*button->collectButton->Owner().GetComponent<engine::ui::RectTransform>());
        if (button->CanCollectNow()) return Fail("the tap did not collect the franchise income");
        return player_.StandUntil([this, before, income] { return Cash() >= before + income; }, 10.f) ||
               Fail("the franchise income did not land");
    }

    // Buys the land cell beside the board's first one, standing on its price.
    bool BuyLandCell(const std::string& cellName = "LandCell10") {
        auto* object = rt_.FindObjectByName(cellName);
        auto* cell = object ? object->GetComponent<Quenlo::Grid::GridCell>() : nullptr;
        if (!cell || !cell->Buyable()) return Fail("no land cell " + cellName);
        if (cell->Active()) return true;
        if (!EarnUntil([cell] { return cell->Buyable() ? cell->Buyable()->Price() : 0; })) return false;
        return (player_.WalkTo(engine::Vec3(8, 0, -12.5), 0.5f) &&
                player_.WalkTo(cell->Buyable()->GetTransform().Position(), 0.3f) &&
                player_.StandUntil([cell] { return cell->Active(); }, 30.f)) ||
               Fail("buying " + cellName);
    }

    std::string Shelves() const {
        std::string shelves;
        for (auto* shelf : rt_.FindObjectsOfType<Quenlo::Tillbrook::Shelves::Shelf>())
            shelves += " " + shelf->Owner().Name() + "=" + std::to_string(shelf->Inventory()->Amount()) + "/" +
                       std::to_string(shelf->Inventory()->MaxAmount());
        for (auto* area : rt_.FindObjectsOfType<Quenlo::Tillbrook::Interactables::BoxSpawnArea>())
            shelves += " " + area->Owner().Name() + " boxes " + std::to_string(area->BoxesSpawned().size());
        return shelves;
    }
    static bool IsFull(Quenlo::Tillbrook::Shelves::ShelfBoost* boost) {
        auto* shelf = boost->Owner().GetComponent<Quenlo::Tillbrook::Shelves::Shelf>();
        return shelf && shelf->Inventory()->IsFull();
    }

    int daysPlayed = 0;
    // Where the last stage that failed got stuck.
    std::string failure;

private:
    bool Fail(const std::string& why) {
        const std::string inner = failure.empty() ? "" : ": " + failure;
        failure = why + " (day " + std::to_string(daysPlayed) + ", money " + std::to_string(Cash()) + ")" + inner;
        return false;
    }
    template <class T>
    T* Asset(const std::string& id) const {
        return rt_.Service<engine::AssetDatabase>().Find<T>(id);
    }

    bool EarnAndExpandNewMarket() {
        auto* newMarket = rt_.FindFirstObjectOfType<Quenlo::Tillbrook::NewMarkets::BuyNewMarketExpansion>();
        if (!newMarket) return Fail("no new market");
        return EarnUntil(
                   [this] {
                       auto* e = rt_.FindFirstObjectOfType<Quenlo::Tillbrook::NewMarkets::BuyNewMarketExpansion>();
                       return e ? e->CostRemaining() : 0;
                   },
                   16) &&
               ((player_.WalkTo(newMarket->GetTransform().Position(), 0.5f) &&
                 player_.StandUntil([newMarket] { return newMarket->CostRemaining() <= 0; }, 30.f)) ||
                Fail("buying the new market"));
    }

    engine::Runtime& rt_;
    ScriptedPlayer& player_;
    DemoDay day_;

public:
    // Waits (playing days) for a puddle to show, then sweeps it: the cleaner sits ahead of the avatar in
    // its walking direction, so each bit left is crossed by walking towards it from the puddle's far side.
    // True once the puddle has paid its coins.
    bool CleanPuddle() {
        using Quenlo::Tillbrook::Interactables::DirtClumpBehavior;
        DirtClumpBehavior* puddle = nullptr;
        auto shown = [this, &puddle] {
            puddle = nullptr;
            for (auto* p : rt_.FindObjectsOfType<DirtClumpBehavior>())
                if (!p->DirtAlreadyCleaned()) puddle = p;
            return puddle != nullptr;
        };
        if (!EarnUntilAffordable([&] { return player_.StandUntil(shown, 1.f); })) return Fail("no puddle showed");
        const int32_t before = Cash();
        const engine::Vec3 centre = puddle->GetTransform().Position();
        for (int sweep = 0; sweep < 24 && !puddle->DirtSpotIsClean(); ++sweep) {
            Quenlo::Tillbrook::Interactables::DirtBit* bit = nullptr;
            for (auto* b : puddle->Owner().GetComponentsInChildren<Quenlo::Tillbrook::Interactables::DirtBit>())
                if (!bit || glm::length(b->GetTransform().Position() - player_.Position()) <
                                glm::length(bit->GetTransform().Position() - player_.Position()))
                    bit = b;
            if (!bit) break;
            engine::Vec3 at = bit->GetTransform().Position(), out = at - centre;
            at.y = out.y = 0.f;
            out = glm::length(out) < 0.1f ? engine::Vec3(0, 0, 1) : glm::normalize(out);
            player_.WalkTo(at - out * 2.6f, 0.25f, 10.f);
            player_.WalkTo(at - out * 1.2f, 0.25f, 10.f);
        }
        player_.WalkTo(centre + engine::Vec3(0, 0, -4.f), 0.5f, 10.f);
        const int32_t coins = DirtClumpBehavior::DirtMechanicParams().coinsForCleaningSpot;
        return player_.StandUntil([&] { return puddle->DirtAlreadyCleaned() && Cash() >= before + coins; }, 5.f) ||
               Fail("the puddle is still there");
    }
};

}  // namespace markettest
