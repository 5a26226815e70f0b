// The demo market run by its hired staff alone: both staff hired, the tutorials done, the Closed phase
// ended by its timer, then no player input through the Open phase: the helper keeps its shelves stocked
// and mops the puddles, and the staff cashier serves the queue.
#include <gtest/gtest.h>

#include "../DemoMarket.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/NPC/NpcCashier.h"
#include "src/game/NPC/NpcHelper.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Singletons/GlobalParameters.h"
#include "src/game/Singletons/MarketPhaseManager.h"

using namespace Quenlo::Tillbrook;
using Interactables::DirtClumpBehavior;
using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

namespace {

class DemoStaffTest : public engine::testing::RuntimeTest {
protected:
    ~DemoStaffTest() override { runtime_.reset(); }  // before the counters the handlers write
    int spawned = 0, cleaned = 0, mopped = 0, fills = 0, served = 0;
};

TEST_F(DemoStaffTest, HiredStaffKeepTheMarketStockedServedAndCleanWithoutThePlayer) {
    markettest::LoadDemoContent(rt());
    markettest::FinishMarketTutorials(rt());
    auto& db = rt().Service<engine::AssetDatabase>();
    auto* tuning = db.Find<Singletons::GlobalParameters>("tuning.default");
    ASSERT_NE(tuning, nullptr);
    tuning->timerAndPhasesParameters.closedPhaseIgnoresTimer = false;
    tuning->timerAndPhasesParameters.closedPhaseDuration = 5.f;
    tuning->dirtMechanicParameters.minTimeBeforeSpawnNewDirt = 10.f;
    tuning->dirtMechanicParameters.maxTimeBeforeSpawnNewDirt = 20.f;
    auto* helperHire = db.Find<Quenlo::Upgrades::Upgrade>("staff.helper");
    auto* cashierHire = db.Find<Quenlo::Upgrades::Upgrade>("staff.cashier");
    ASSERT_TRUE(helperHire && cashierHire);
    helperHire->SetLevel(3);  // stocker, mopping and trash collector
    cashierHire->SetLevel(1);
    rt().Service<engine::SceneLoader>().LoadScene("Market1");
    rt().StepSeconds(1.0, 0.02);

    auto* helper = rt().FindFirstObjectOfType<NPC::NpcHelper>();
    auto* cashierNpc = rt().FindFirstObjectOfType<NPC::NpcCashier>();
    ASSERT_TRUE(helper && cashierNpc) << "both staff are present once hired";
    EXPECT_TRUE(cashierNpc->IsInCashierStation());
    std::vector<Shelves::Shelf*> sectorShelves;
    for (auto* shelf : rt().FindObjectsOfType<Shelves::Shelf>())
        if (shelf->Product() == helper->Sector()) sectorShelves.push_back(shelf);
    ASSERT_FALSE(sectorShelves.empty());

    auto& counters = rt().CreateObject("Counters");
    DirtClumpBehavior::OnAnyDirtSpawned.Add(&counters, [this](DirtClumpBehavior*) { ++spawned; });
    DirtClumpBehavior::OnAnyDirtCleaned.Add(&counters, [this](DirtClumpBehavior*) { ++cleaned; });
    helper->OnCleanedPuddle.Add(&counters, [this] { ++mopped; });
    helper->OnFilledSectorShelves.Add(&counters, [this] { ++fills; });
    auto* checkout = cashierNpc->cashierBeingAttended.Get();
    ASSERT_NE(checkout, nullptr);
    checkout->OnCustomerTimerEnded.Add(&counters, [this](Customers::Customer*) { ++served; });

    // The Closed phase ends by its timer; no input from here on.
    for (int second = 0; second < 10 && !MarketPhaseManager::IsInPhase(EMarketPhase::Open); ++second)
        rt().StepSeconds(1.0, 0.02);
    ASSERT_TRUE(MarketPhaseManager::IsInPhase(EMarketPhase::Open));
    int secondsEmpty = 0;
    // Days follow each other: each Closed phase ends by its timer too.
    int openSeconds = 0;
    for (int second = 0; second < 240; ++second) {
        openSeconds += MarketPhaseManager::IsInPhase(EMarketPhase::Open);
        rt().StepSeconds(1.0, 0.02);
        float sum = 0.f;
        for (auto* shelf : sectorShelves) sum += shelf->Inventory()->Percent();
        secondsEmpty += sum == 0.f;
    }
    EXPECT_GT(openSeconds, 120) << "the market reopens each day without the player";
    EXPECT_GE(served, 10) << "the staff cashier serves the queue";
    EXPECT_GE(fills, 2) << "the helper restocks its sector";
    EXPECT_LT(secondsEmpty, 24) << "its shelves are empty less than a tenth of the time";
    EXPECT_GE(spawned, 1);
    EXPECT_GE(mopped, 1) << "the helper mopped its sector's puddles";
    EXPECT_GE(cleaned, spawned - 1) << "at most the last puddle still waits";
}

}  // namespace
