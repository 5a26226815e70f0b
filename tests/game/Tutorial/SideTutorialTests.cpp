// The side tutorials over a small market: the new-sector step that starts its own tutorial, the refill
// step that waits for every shelf, the starters' conditions and the upgrade reset.
#include <string>
#include <vector>

#include "../Shelves/ShelvesFixture.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"
#include "src/game/Singletons/ExpansionManager.h"
#include "src/game/Singletons/ExpansionSet.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/TimerManager.h"
#include "src/game/Tutorial/BuyNewSectorStepBehaviour.h"
#include "src/game/Tutorial/Steps/GameSteps.h"
#include "src/game/Tutorial/Steps/GameTutorialStarters.h"

namespace {

using namespace Quenlo::Tillbrook;
using Interactables::ExpansionBuyable;
using Quenlo::Bank::Resource;
using Quenlo::Tutorials::Step;
using Quenlo::Tutorials::Tutorial;
using Singletons::EMarketPhase;

// Puts tutorials on top of the shelves fixture's market. Most tests build the tutorial assets
// first, then wake the component under test with its references filled in, and finally change
// money, stock or phase and read the tutorial's state. The money asset is shared by all rows of a
// table test.
class SideTutorialTest : public shelvestest::ShelvesTest {
protected:
    SideTutorialTest() {
        money = rt().CreateAsset<Resource>("Money");
        Add<Singletons::TimerManager>("Timer");
        phases = &Add<Singletons::MarketPhaseManager>("Phases");
    }

    Tutorial* MakeTutorial(const std::string& name, int steps) {
        auto* t = rt().CreateAsset<Tutorial>(name);
        for (int i = 0; i < steps; ++i) {
            auto* s = rt().CreateAsset<Step>(name + std::to_string(i));
            // The step is tied to its tutorial before it is added. Its asset name is the
            // tutorial's name plus its position, so "SaveUp" with two steps gives SaveUp0 and
            // SaveUp1.
            s->Initialize(t);
            t->AddStep(s);
        }
        return t;
    }
    // A component of type T on an object of its own, set up by `fill` before its creation step.
    template <class T, class F>
    T& Make(const std::string& name, F fill) {
        auto& object = rt().CreateObject(name);
        made.push_back(&object);
        // Inactive while `fill` runs, so the component's creation and enable code sees its
        // references set. Without this it would wake with empty ones.
        object.SetActive(false);
        auto* c = object.AddComponent<T>();
        fill(*c);
        object.SetActive(true);
        return *c;
    }
    // One sector for sale at `price`, of which `paidIn` is already paid.
    ExpansionBuyable& Sector(int32_t price, int32_t paidIn) {
        auto* set = rt().CreateAsset<Interactables::ExpansionSet>("Prices");
        // The price reaches the sector through a chain: a one-entry price set, held as the single
        // static value of an attribute, which the expansion manager is given as its order.
        set->items = {price};
        auto* market = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Market");
        auto* order = rt().CreateAsset<Interactables::ExpansionListAttribute>("Order");
        order->Initialize(market);
        order->hasStaticValues = true;
        order->staticAttributeValues = {set};
        // Made before the sector, so the price list is in place by the time the sector wakes.
        Make<Singletons::ExpansionManager>("Expansions", [&](auto& m) { m.expansionOrder.Reset(order); });
        auto& object = rt().CreateObject("Sector");
        made.push_back(&object);
        object.SetActive(false);
        auto* paid = object.AddComponent<Quenlo::SaveSystem::PersistentIntegerBehaviour>();
        paid->key = "Sector.Paid";
        // The paid amount is stored before the sector wakes. Sector(100, 30) therefore stands at
        // 30 paid with 70 left.
        paid->SetValue(paidIn);
        auto* sector = object.AddComponent<Sectors::BuyableSectorBehavior>();
        sector->currency.Reset(money);
        sector->moneySpentPersistent.Reset(paid);
        object.SetActive(true);
        return *sector;
    }

    // Ends what the last case of a table made.
    void DestroyMade() {
        // Only scene objects are destroyed; assets such as tutorials and upgrades stay, which is
        // why the table tests give them a different name per row. Clearing the list afterwards
        // keeps a later call from destroying the same pointers again.
        for (auto* object : made) rt().DestroyImmediate(object);
        made.clear();
    }

    std::vector<engine::SceneObject*> made;
    Resource* money = nullptr;
    Singletons::MarketPhaseManager* phases = nullptr;
};

TEST_F(SideTutorialTest, NewSectorTutorialStartsAtTheNextChangeOnceBuyableAndEndsWhenPayingStarts) {
    // Set before the guide exists, so the guide hears no change although 500 already covers the
    // price of 100.
    money->SetCurrentValue(500);
    auto& sector = Sector(100, 0);
    Tutorial* t = MakeTutorial("NewSector", 1);
    int started = 0, ended = 0;
    On(BuyNewSectorStepBehaviour::OnStartNewSectorTutorial, [&] { ++started; });
    On(BuyNewSectorStepBehaviour::OnEndedNewSectorTutorial, [&] { ++ended; });
    Make<BuyNewSectorStepBehaviour>("Guide", [&](auto& b) {
        b.step.Reset(t->Steps()[0].Get());
        b.checksForExpansion.Reset(&sector);
        b.currency.Reset(money);
    });
    rt().StepFrames(2);
    EXPECT_FALSE(t->IsStarted()) << "affordable at scene start: no check before the next change";
    // One unit more is enough: what matters is that the value changes, which makes the guide check
    // again.
    money->SetCurrentValue(501);
    EXPECT_TRUE(t->IsStarted());
    EXPECT_EQ(started, 1);
    money->SetCurrentValue(502);
    EXPECT_EQ(started, 1) << "started once";
    EXPECT_EQ(ended, 0);
    // Stands for the player beginning to pay. No money has to move for the tutorial to end.
    sector.OnStartInteraction.Invoke();
    EXPECT_TRUE(t->IsDone());
    EXPECT_EQ(ended, 1);
}

TEST_F(SideTutorialTest, NewSectorMoneyTestComparesWithTheFullPrice) {
    struct Case {
        int32_t paidIn, money;
        bool checksMoney, boughtAlready, starts;
    };
    const Case cases[] = {
        {60, 50, true, false, false},    // the remaining 40 is covered, the price of 100 is not
        {60, 100, true, false, true},    // the full price
        {0, 0, false, false, true},      // no money test
        {100, 500, false, true, false},  // already bought
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "paid " << c.paidIn << " money " << c.money);
        auto& sector = Sector(100, c.paidIn);
        // Paid amount and money together make the name unique, since two rows share 60 and would
        // otherwise collide.
        Tutorial* t = MakeTutorial("NewSector" + std::to_string(c.paidIn) + "." + std::to_string(c.money), 1);
        Make<BuyNewSectorStepBehaviour>("Guide", [&](auto& b) {
            b.step.Reset(t->Steps()[0].Get());
            b.checksForExpansion.Reset(&sector);
            b.checksIfPlayerHasEnoughMoney = c.checksMoney;
            b.currency.Reset(money);
        });
        // Two different values in a row guarantee at least one change, even if the money already
        // held the row's amount from before. The extra unit cannot alter a result: 51 is still
        // below 100, and 101 is enough just as 100 is.
        money->SetCurrentValue(c.money + 1);
        money->SetCurrentValue(c.money);
        EXPECT_EQ(t->IsStarted(), c.starts);
        // Without this the guide and sector of one row would still be listening when the next row
        // changes the money.
        DestroyMade();
    }
}

TEST_F(SideTutorialTest, SavingUpCompletesOnceTheMoneyCoversWhatIsLeftToPay) {
    auto& sector = Sector(100, 30);
    Tutorial* t = MakeTutorial("SaveUp", 2);
    Make<Quenlo::Tillbrook::Tutorial::WaitForExpansionMoneyStepBehaviour>("SaveUp", [&](auto& b) {
        b.step.Reset(t->Steps()[1].Get());
        b.expansionToWaitFor.Reset(&sector);
        b.currency.Reset(money);
    });
    t->StartTutorial();
    // 80 would cover the 70 left to pay, so only the step not running yet holds the tutorial back.
    money->SetCurrentValue(80);
    EXPECT_EQ(t->Index(), 0) << "before its step";
    // Lowered before advancing, because the step also checks at its start and would complete there
    // with 80.
    money->SetCurrentValue(10);
    t->AdvanceStep();
    money->SetCurrentValue(69);
    EXPECT_EQ(t->Index(), 1) << "70 left to pay";
    // Exactly the 100 minus 30 still owed: reaching the amount is enough, it need not be exceeded.
    money->SetCurrentValue(70);
    EXPECT_EQ(t->Index(), 2);

    Tutorial* rich = MakeTutorial("SaveUpRich", 1);
    Make<Quenlo::Tillbrook::Tutorial::WaitForExpansionMoneyStepBehaviour>("Rich", [&](auto& b) {
        b.step.Reset(rich->Steps()[0].Get());
        b.expansionToWaitFor.Reset(&sector);
        b.currency.Reset(money);
    });
    // The money still stands at 70 from above and does not change here, so this completion comes
    // from the check made at the step's start.
    rich->StartTutorial();
    EXPECT_TRUE(rich->IsDone()) << "already enough at its start";
}

TEST_F(SideTutorialTest, RefillStepWaitsForEveryShelfAndAFullMarketCompletesAFrameLater) {
    auto* apple = Product("Apple");
    // The numbers are capacity and stock: the first shelf starts full with 2 of 2, the second
    // empty.
    auto first = MakeShelf(apple, 2, 2).shelf;
    auto second = MakeShelf(apple, 2, 0).shelf;
    Tutorial* t = MakeTutorial("Refill", 2);
    Make<Quenlo::Tillbrook::Tutorial::RefillShelvesStepBehaviour>("Refill",
                                                                  [&](auto& b) { b.step.Reset(t->Steps()[1].Get()); });
    t->StartTutorial();
    second->inventory->SetAmount(2);
    EXPECT_EQ(t->Index(), 0) << "before its step";
    // Emptied again so that the step does not find a full market when it starts, which is the
    // separate case tested below.
    second->inventory->SetAmount(0);
    t->AdvanceStep();
    // Emptying and refilling the first shelf makes it full anew while the second is empty, so one
    // filled shelf is shown not to be enough.
    first->inventory->SetAmount(0);
    first->inventory->SetAmount(2);
    EXPECT_EQ(t->Index(), 1) << "one shelf full, one empty";
    second->inventory->SetAmount(2);
    EXPECT_EQ(t->Index(), 2);

    Tutorial* full = MakeTutorial("AlreadyFull", 1);
    Make<Quenlo::Tillbrook::Tutorial::RefillShelvesStepBehaviour>(
        "Full", [&](auto& b) { b.step.Reset(full->Steps()[0].Get()); });
    // Both shelves are still at 2 of 2, so no refill will come to complete this step. It has to
    // notice the full market itself, and does so one frame after its start.
    full->StartTutorial();
    EXPECT_EQ(full->Index(), 0) << "not in the frame it found the shelves full";
    rt().StepFrames(1);
    EXPECT_EQ(full->Index(), 1);
}

TEST_F(SideTutorialTest, HelpCashierStartsOnlyInAStockedOpenMarketWithNoOtherTutorialRunning) {
    // With a capacity of 10 the market needs at least 5 in stock: the 4 it starts with is 40% and
    // falls short, 10 is 100%.
    tuning->TimerAndPhasesParameters().allowOpenMarketAtShelvesFullPercent = 50.f;
    auto* shelf = MakeShelf(Product("Apple"), 10, 4).shelf;
    Tutorial* help = MakeTutorial("Help", 1);
    Tutorial* other = MakeTutorial("Other", 1);
    Make<HelpCashierTutorialBehaviour>("Help", [&](auto& b) {
        b.tutorial.Reset(help);
        // Zero takes the queue out of the conditions, leaving phase, stock and other tutorials to
        // be tested one at a time.
        b.customersInQueueThreshold = 0;
    });
    shelf->inventory->SetAmount(10);
    EXPECT_FALSE(help->IsStarted()) << "closed";
    // Back to 40% before opening, so that the open phase alone is tested without enough stock.
    shelf->inventory->SetAmount(4);
    phases->SetCurrentMarketPhase(EMarketPhase::Open);
    EXPECT_FALSE(help->IsStarted()) << "40% stocked";
    other->StartTutorial();
    shelf->inventory->SetAmount(10);
    EXPECT_FALSE(help->IsStarted()) << "another tutorial runs";
    other->Skip();
    // The shelf already holds 10, so it is taken down by one and topped up to give the starter a
    // new change to check at. Skipping the other tutorial is not followed by a stock change by
    // itself.
    shelf->inventory->SetAmount(9);
    shelf->inventory->SetAmount(10);
    EXPECT_TRUE(help->IsStarted());
}

TEST_F(SideTutorialTest, HelpCashierWaitsForTheQueueThreshold) {
    auto* shelf = MakeShelf(Product("Apple"), 2, 2).shelf;
    Tutorial* help = MakeTutorial("Help", 1);
    Make<HelpCashierTutorialBehaviour>("Help", [&](auto& b) { b.tutorial.Reset(help); });
    phases->SetCurrentMarketPhase(EMarketPhase::Open);
    // The market is open and the shelf ends full again at 2 of 2, so after this refill the missing
    // queue is what keeps the tutorial from starting.
    shelf->inventory->SetAmount(1);
    shelf->inventory->SetAmount(2);
    EXPECT_FALSE(help->IsStarted()) << "no customers queue (8 by default)";
}

TEST_F(SideTutorialTest, UpgradeTutorialStartsForAnUnlockedUpgradeItsMoneyCanBuy) {
    struct Case {
        const char* name;
        int32_t level, money;
        bool onlyIfAffordable, starts;
    };
    // The upgrade's prices are 20, 50 and 90 by level. At level 0 the next level is 1, whose price
    // is 50, so 49 falls short and 50 is enough. The unlocked row starts with just 10 because it
    // does not ask for the money.
    const Case cases[] = {
        {"locked", -1, 100, false, false},
        {"unlocked", 0, 10, false, true},
        {"below the next level's price", 0, 49, true, false},
        {"at the next level's price", 0, 50, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* upgrade = rt().CreateAsset<Quenlo::Upgrades::Upgrade>(std::string("Shelf") + c.name);
        auto* price = rt().CreateAsset<Quenlo::Upgrades::IntAttribute>(std::string("Price") + c.name);
        price->Initialize(upgrade);
        price->hasStaticValues = true;
        price->staticAttributeValues = {20, 50, 90};
        upgrade->attributes = {price};
        // Level -1 means locked in this test. Starting there lets the locked row keep it, while
        // the other rows are raised to 0.
        upgrade->initialLevel = -1;
        upgrade->SetLevel(c.level);
        Tutorial* t = MakeTutorial(std::string("Upgrade") + c.name, 1);
        Make<UpgradeTutorialBehaviour>("Starter", [&](auto& b) {
            b.tutorial.Reset(t);
            b.upgrade.Reset(upgrade);
            b.currency.Reset(money);
            b.onlyShowsIfEnoughMoneyToBuyUpgrade = c.onlyIfAffordable;
        });
        // Set after the starter is awake so that it hears the change. The amounts 100, 10, 49 and
        // 50 differ from row to row, so each later row brings a real change.
        money->SetCurrentValue(c.money);
        EXPECT_EQ(t->IsStarted(), c.starts);
        DestroyMade();
    }
}

TEST_F(SideTutorialTest, ExpansionTutorialStartsOnceItsExpansionIsFullyPaid) {
    auto& sector = Sector(100, 60);
    Tutorial* t = MakeTutorial("AfterExpansion", 1);
    Make<ExpansionTutorialBehaviour>("Starter", [&](auto& b) {
        b.tutorial.Reset(t);
        b.buyable.Reset(&sector);
        b.currency.Reset(money);
    });
    // Far more than the 40 still owed, which shows that this starter looks at what has been paid
    // and not at what could be paid.
    money->SetCurrentValue(1000);
    EXPECT_FALSE(t->IsStarted()) << "40 still to pay";
    // The stored amount reaches 100 before the event is raised, so a check made during the event
    // sees the full payment.
    sector.moneySpentPersistent->SetValue(100);
    sector.OnExpansion.Invoke();
    EXPECT_TRUE(t->IsStarted());
}

TEST_F(SideTutorialTest, UpgradeResetKeepsUpgradesAtTheirFirstLevelEachEnableUntilTheTutorialIsDone) {
    auto* upgrade = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Cashier");
    Tutorial* t = MakeTutorial("Teaches", 1);
    // Raised before the component exists, so that finding level 0 right after Make proves a reset
    // on the first enable.
    upgrade->SetLevel(3);
    auto& reset = Make<ResetUpgradeIfTutorialNotDone>("Reset", [&](auto& r) {
        r.tutorial.Reset(t);
        r.upgrades = {upgrade};
    });
    EXPECT_EQ(upgrade->Level(), 0);
    upgrade->SetLevel(2);
    reset.SetEnabled(false);
    reset.SetEnabled(true);
    EXPECT_EQ(upgrade->Level(), 0) << "every enable";
    // The tutorial has a single step, so starting and advancing once finishes it. From then on an
    // enable must leave the levels alone.
    t->StartTutorial();
    t->AdvanceStep();
    upgrade->SetLevel(2);
    reset.SetEnabled(false);
    reset.SetEnabled(true);
    EXPECT_EQ(upgrade->Level(), 2) << "tutorial done";
}

}  // namespace
