// The whole game as a person plays it, from the first run to the second market, one stage at a time. Each
// stage finds what it needs afresh, so a run restarted between stages (or after a kill) goes on from what
// the data folder holds; each says whether it got there.
#pragma once

#include <array>
#include <cmath>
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
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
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
#include "src/game/Singletons/ExpansionManager.h"
#include "src/game/Suitcase/Suitcase.h"
#include "src/game/Suitcase/SuitcaseMoneyScreen.h"
#include "src/game/UI/Hud/UIDoubleWaveButton.h"
#include "src/game/UI/UIUpgradeRow.h"
#include "src/game/UI/UIUpgradeScreen.h"
#include "src/game/UpgradeSystem/MarketUpgrade.h"

namespace markettest {

// The first market's expansions a whole run buys, by their objects' names.
inline constexpr std::array<const char*, 3> kFirstMarketExpansions{"Expansion gumball", "Expansion vending",
                                                                   "Expansion dairy"};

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
    // A first-market expansion once bought: its buyable object is gone, or still there but paid off.
    bool Owned(const std::string& expansion) const {
        if (Scene() != "Market1") return false;
        auto* e = day_.Expansion(expansion);
        return !e || e->CostRemaining() <= 0;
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
                   20) &&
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
        // Held by handle: frames are played while it is held.
        engine::Ref<DirtClumpBehavior> puddle;
        auto shown = [this, &puddle] {
            puddle.Reset(nullptr);
            for (auto* p : rt_.FindObjectsOfType<DirtClumpBehavior>())
                if (!p->DirtAlreadyCleaned()) puddle.Reset(p);
            return puddle.Get() != nullptr;
        };
        if (!EarnUntilAffordable([&] { return player_.StandUntil(shown, 1.f); })) return Fail("no puddle showed");
        const int32_t before = Cash();
        const engine::Vec3 centre = puddle->GetTransform().Position();
        for (int sweep = 0; sweep < 24 && puddle && !puddle->DirtSpotIsClean(); ++sweep) {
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
        return player_.StandUntil([&] { return puddle && puddle->DirtAlreadyCleaned() && Cash() >= before + coins; },
                                  5.f) ||
               Fail("the puddle is still there");
    }

    // Waits (playing days) for a money suitcase, stands at it and taps COLLECT on the offer screen that
    // shows, then waits out the video; true once its reward has landed. A suitcase swept away on the way
    // (its lifetime, the next wave) is waited for again.
    bool CollectSuitcase() {
        using Quenlo::Tillbrook::Suitcase::Suitcase;
        auto* screen = rt_.FindFirstObjectOfType<Quenlo::Tillbrook::Suitcase::SuitcaseMoneyScreen>();
        if (!screen || !screen->collectButton) return Fail("no suitcase screen");
        auto& collect = screen->collectButton->Owner();
        engine::Ref<Suitcase> suitcase;
        auto found = [this, &suitcase] {
            suitcase.Reset(rt_.FindFirstObjectOfType<Suitcase>());
            return suitcase.Get() != nullptr;
        };
        for (int tries = 0; tries < 4; ++tries) {
            if (!EarnUntilAffordable([&] { return player_.StandUntil(found, 1.f); })) return Fail("no suitcase came");
            const int32_t before = Cash(), reward = suitcase->Reward();
            if (!player_.WalkTo(suitcase->GetTransform().Position(), 0.3f) ||
                !player_.StandUntil([&] { return collect.ActiveInHierarchy(); }, 2.f))
                continue;
            player_.Tap(*collect.GetComponent<engine::ui::RectTransform>());
            const bool paid = player_.StandUntil([&] { return Cash() >= before + reward; }, 15.f);
            player_.WalkTo(player_.Position() + engine::Vec3(0, 0, -3.f), 0.5f, 5.f);
            return paid || Fail("the suitcase's reward of " + std::to_string(reward) + " did not land");
        }
        return Fail("no suitcase could be reached");
    }

    // Waits (playing days) for a rich customer at its waiting point, walks up to it, taps the video button
    // over it and waits out the video; then plays days until the counter has served it. True once it has
    // paid about what the next two expansions cost.
    bool ServeRichCustomer() {
        using Quenlo::Tillbrook::Customers::RichCustomer;
        engine::Ref<RichCustomer> rich;
        // One that has just begun to wait: an older one may give up before the avatar gets there.
        auto waiting = [this, &rich] {
            rich.Reset(nullptr);
            for (auto* r : rt_.FindObjectsOfType<RichCustomer>())
                if (r->IsWaiting() && r->waitingTime->RemainingTime() > r->waitingTime->MaxTime() * 0.5f) rich.Reset(r);
            return rich.Get() != nullptr;
        };
        for (int tries = 0; tries < 4; ++tries) {
            // It comes once the previous one is gone and its video's cooldown has run; it shops from what
            // the shelves hold when the video ends, so they are stocked while it is awaited.
            if (!EarnUntilAffordable(
                    [&] {
                        if (!Quenlo::Tillbrook::Singletons::MarketPhaseManager::IsInPhase(
                                Quenlo::Tillbrook::Singletons::EMarketPhase::Open))
                            day_.StockShelves();  // as far as the stock goes: the day stocks the rest
                        return player_.StandUntil(waiting, 40.f);
                    },
                    6))
                return Fail("no rich customer waited");
            auto* button = rich->Owner().GetComponent<Quenlo::Tillbrook::Customers::RichCustomerRvButton>();
            // It may leave while the avatar walks up: its button goes with it.
            engine::Ref<engine::ui::RectTransform> indicator(
                button && button->IndicatorSpawn() ? button->IndicatorSpawn()->Indicator() : nullptr);
            if (!indicator) return Fail("no video button over the rich customer");
            if (!player_.WalkTo(rich->GetTransform().Position(), 1.f) ||
                !player_.StandUntil([&indicator] { return indicator && indicator->Owner().ActiveInHierarchy(); }, 2.f))
                continue;
            std::vector<Quenlo::Tillbrook::Interactables::ExpansionBuyable*> next;
            const int32_t count = Quenlo::Tillbrook::Singletons::ExpansionManager::GetNextBuyableExpansions(2, next);
            int32_t worth = 0;
            for (int32_t i = 0; i < count; ++i) worth += next[static_cast<size_t>(i)]->Cost();
            // What the counter books for it, the payout that follows its service. Held by handle: a customer
            // made later may take the address of one that has left.
            engine::Ref<Quenlo::Tillbrook::Customers::Customer> customer(rich->Customer());
            bool watched = false, served = false;
            int32_t paid = -1;
            auto success = rich->rewardVideoAd->OnSuccess.Add([&watched] { watched = true; });
            auto counted = day_.Counter()->OnCustomerTimerEnded.Add(
                [&served, &customer](Quenlo::Tillbrook::Customers::Customer* c) {
                    served = served || (customer && c == customer.Get());
                });
            auto booked = Quenlo::Tillbrook::Cashier::CashierBehavior::OnAnyCashierPayout.Add(
                [&served, &paid](int32_t amount, bool) {
                    if (served && paid < 0) paid = amount;
                });
            player_.Tap(*indicator);
            // No video to show (another ad's cooldown): it gives up, and the next one is waited for.
            if (!player_.StandUntil([&] { return watched || !rich || !rich->IsWaiting(); }, 10.f) || !watched) continue;
            for (int d = 0; d < 3 && paid < 0; ++d)
                if (!PlayDay()) return false;
            if (paid < 0) continue;  // it found nothing to take and left
            return paid >= worth / 2 ||
                   Fail("the rich customer paid " + std::to_string(paid) + " of " + std::to_string(worth));
        }
        return Fail("no rich customer could be reached and served");
    }

    // Where customers come outside the Open phase: keeps the shelves stocked until the double-wave offer
    // shows, taps it and waits out the video; true once its extra customers have come.
    bool TakeDoubleWave() {
        using Quenlo::Tillbrook::Customers::CustomersManager;
        auto* offer = rt_.FindFirstObjectOfType<Quenlo::Tillbrook::UI::UIDoubleWaveButton>();
        if (!offer || !offer->doubleWaveButton || !offer->doubleWaveAd) return Fail("no double-wave offer");
        auto& button = offer->doubleWaveButton->Owner();
        bool offered = false;
        for (int round = 0; round < 8 && !offered; ++round) {
            if (!day_.StockShelves()) return Fail("stocking for the double wave;" + Shelves());
            offered = player_.StandUntil([&button] { return button.ActiveInHierarchy(); }, 30.f);
        }
        if (!offered) return Fail("the double wave was never offered");
        bool watched = false;
        int spawned = 0;
        auto success = offer->doubleWaveAd->OnSuccess.Add([&watched] { watched = true; });
        auto counted = CustomersManager::OnCustomerSpawn.Add(
            [&watched, &spawned](Quenlo::Tillbrook::Customers::Customer*) { spawned += watched; });
        auto& waves = Quenlo::Tillbrook::UI::UIDoubleWaveButton::CustomerSpawnWaves();
        const int extra = static_cast<int>(std::lround(waves.extraCustomersMultiplier * waves.MaxAmountCustomers()));
        player_.Tap(*button.GetComponent<engine::ui::RectTransform>());
        if (!player_.StandUntil([&watched] { return watched; }, 10.f)) return Fail("the double-wave video did not end");
        return player_.StandUntil([&] { return spawned >= extra; }, 60.f) ||
               Fail("the double wave brought " + std::to_string(spawned) + " of " + std::to_string(extra));
    }
};

}  // namespace markettest
