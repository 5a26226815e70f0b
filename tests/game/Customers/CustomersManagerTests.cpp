// The spawn loop's gates and cap, the wave and day counts over a simulated day, extra batches, and a
// customer counted out once.
#include <tuple>

#include "CustomersFixture.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"
#include "src/game/UI/Hud/UINextWaveButton.h"

namespace customerstest {

using Changed = std::tuple<int32_t, int32_t, int32_t>;

// Records what the customer manager announces. Its customers have no routing or movement, so the
// counts change when the loop spawns or a test sends someone out, and not through a visit
// finishing by itself.
class CustomersManagerTest : public CustomersTest {
protected:
    CustomersManagerTest() {
        // Idle customers: they stand where they spawn until a test sends them out.
        templ = &rt().CreateDormantObject("Idle customer", nullptr, *rt().ActiveScene());
        auto* cart = templ->AddComponent<Quenlo::Bank::Inventory>();
        templ->AddComponent<Customer>()->shoppingCart.Reset(cart);
        parent = &rt().CreateObject("Customers parent");
        manager = &Add<CustomersManager>("Customers");
        manager->customerTemplates.emplace_back(templ);
        manager->spawnAreaCollider.Reset(spawnArea);
        manager->customersParent.Reset(parent);
        // The values are the customers spawned in this wave, those the wave has still to spawn,
        // and the day's total less those who have left. {1, 1, 4} is the first of two in a wave,
        // on a day of four.
        On(CustomersManager::OnCustomersChanged,
           [this](int32_t a, int32_t b, int32_t c) { changed.emplace_back(a, b, c); });
        On(CustomersManager::OnAboutToCallNextWave, [this](int32_t wave) { called.push_back(wave); });
        On(CustomersManager::OnCurrentWaveEnded, [this](int32_t wave) { ended.push_back(wave); });
        // This steps a frame, so the manager made above has been through one before the test body
        // begins.
        Phases();
    }

    // Returns a copy without the dead entries, so a test can send customers out while looping over
    // it, even though that changes the manager's own list.
    std::vector<Customer*> Live() {
        std::vector<Customer*> out;
        for (auto& c : manager->ListOfActiveCustomers())
            if (c) out.push_back(c.Get());
        return out;
    }
    void Open() { Phases().SetCurrentMarketPhase(EMarketPhase::Open); }

    engine::SceneObject* templ = nullptr;
    engine::SceneObject* parent = nullptr;
    CustomersManager* manager = nullptr;
    std::vector<Changed> changed;
    std::vector<int32_t> called, ended;
};

// The gates are lifted one after another. Each is held for 3 s, long enough for about three
// spawns, so a count of 0 is due to the gate still closed.
TEST_F(CustomersManagerTest, TheLoopSpawnsOnlyWhileOpenUnpausedAndPastTheTutorialUpToTheCap) {
    using namespace Quenlo::Levels;
    using Quenlo::Utils::States::StateMachineAnchor;
    tuning->customerSpawnWaves.baseCustomersPerWave = 20;  // the wave's size is not what stops it here
    MakeLevelStates();
    auto* tutorial = rt().CreateAsset<Quenlo::Tutorials::Tutorial>("Opening");
    tutorial->steps.emplace_back(rt().CreateAsset<Quenlo::Tutorials::Step>("First step"));
    tutorial->SetIndex(0);
    manager->tutorial.Reset(tutorial);

    rt().StepSeconds(3.0, kFrame);
    EXPECT_EQ(manager->NumberOfActiveCustomers(), 0) << "closed";
    Open();
    rt().StepSeconds(3.0, kFrame);
    EXPECT_EQ(manager->NumberOfActiveCustomers(), 0) << "the tutorial is not done";
    tutorial->SetIndex(1);
    // The pause begins straight after the tutorial is finished, with no frame between, so no
    // customer slips in between the two gates.
    StateMachineAnchor::Active<PauseState>();
    rt().StepSeconds(3.0, kFrame);
    EXPECT_EQ(manager->NumberOfActiveCustomers(), 0) << "paused";
    StateMachineAnchor::Active<ResumeState>();

    // The small excess over one second allows for frame rounding and stays far from a second
    // spawn.
    rt().StepSeconds(1.05, kFrame);
    EXPECT_EQ(manager->NumberOfActiveCustomers(), 1) << "one a second";
    // Six more seconds would bring six more customers, so stopping at 4 is the work of the cap.
    rt().StepSeconds(6.0, kFrame);
    EXPECT_EQ(manager->NumberOfActiveCustomers(), 4) << "the base cap";
    EXPECT_EQ(tuning->customerSpawnWaves.maxAmountCustomers, 4);
    // 17 of 20 is exactly 85 %, which shows that the threshold itself counts. The cap goes from 4
    // to 5 for this one shelf.
    MakeShelf(apple, 20, 17);  // exactly 85 %
    MakeShelf(apple, 20, 16);  // 80 %: no extra place
    rt().StepSeconds(3.0, kFrame);
    EXPECT_EQ(manager->NumberOfActiveCustomers(), 5);
    EXPECT_EQ(tuning->customerSpawnWaves.shelvesAboveThreshold, 1);

    for (auto* c : Live()) {
        EXPECT_EQ(&c->Owner().GetTransform().Parent()->Owner(), parent);
        EXPECT_LE(std::abs(Pos(*c).x - kSpawn.x), 3.f) << "within the area";
        EXPECT_LE(std::abs(Pos(*c).z - kSpawn.z), 1.f);
        EXPECT_FLOAT_EQ(Pos(*c).y, kSpawn.y + 1.f) << "at the area's centre height";
    }
    // The names are numbered from 0 in the order of spawning.
    EXPECT_EQ(Live()[0]->Owner().Name(), "Customer #0");
    EXPECT_EQ(Live()[4]->Owner().Name(), "Customer #4");
}

// Two waves of two make a day of four, small enough to follow every count. A wave ends when its
// customers have all left, and the day ends with the last one out.
TEST_F(CustomersManagerTest, WaveAndDayCountsOverADayOfTwoWaves) {
    auto& waves = tuning->customerSpawnWaves;
    waves.baseCustomersPerWave = 2;
    waves.baseCustomerWavesPerDay = 2;
    Open();
    EXPECT_EQ(called, std::vector<int32_t>{1});
    EXPECT_EQ(manager->CurrentWave(), 1);
    EXPECT_EQ(waves.totalCustomersPerDay, 4);
    // Five seconds would have room for more than two spawns and the cap is 4, so the wave's size
    // is what holds the count at 2.
    rt().StepSeconds(5.0, kFrame);
    ASSERT_EQ(manager->NumberOfActiveCustomers(), 2) << "the regular loop stops at the wave's size";
    EXPECT_EQ(changed, (std::vector<Changed>{{1, 1, 4}, {2, 0, 4}}));
    // The wave has spawned everyone, but its customers are still in the market, so the next one
    // cannot be called.
    EXPECT_FALSE(manager->CanGoToNextWave());

    for (auto* c : Live()) c->CustomerLeaves();
    // The frame lets the two customers be destroyed. The day's figure then falls from 4 to 2,
    // while the wave's own two figures stay as they were.
    rt().Step(kFrame);
    EXPECT_EQ(changed.back(), (Changed{2, 0, 2}));
    EXPECT_EQ(ended, std::vector<int32_t>{1});
    EXPECT_TRUE(manager->CanGoToNextWave());
    EXPECT_TRUE(manager->IsInNextToLastWave());
    Quenlo::Tillbrook::UI::UINextWaveButton::OnNextWaveButtonPressed.Invoke();
    EXPECT_EQ(called, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(manager->IsInLastWave());
    // The wave's count starts again at 0, while the day's count goes on from 4 - 2.
    EXPECT_EQ(manager->CustomersSpawnedThisWave(), 0);
    EXPECT_EQ(manager->CustomersLeftToSpawnThisDay(), 2);

    rt().StepSeconds(5.0, kFrame);
    ASSERT_EQ(manager->NumberOfActiveCustomers(), 2);
    // Numbering runs on across waves: the first wave had #0 and #1, and this one has #2 and #3.
    EXPECT_EQ(Live()[1]->Owner().Name(), "Customer #3");
    Live()[0]->CustomerLeaves();
    // The destroyed customer has to drop out of the list first, so that index 0 then means the one
    // still there.
    rt().Step(kFrame);
    EXPECT_TRUE(Phases().CurrentMarketPhase() == EMarketPhase::Open);
    Live()[0]->CustomerLeaves();
    // No frame is stepped before this check, so the market closes inside the last customer's
    // despawn.
    EXPECT_TRUE(Phases().CurrentMarketPhase() == EMarketPhase::Closed) << "the last customer of the day ended it";
    EXPECT_EQ(ended, std::vector<int32_t>{1}) << "the day's last wave raises no wave end";
    EXPECT_EQ(manager->CurrentWave(), 0);
    EXPECT_EQ(manager->CustomersExitedThisDay(), 0);
    // Three more seconds show that the loop stays idle after the day has closed itself.
    rt().StepSeconds(3.0, kFrame);
    EXPECT_EQ(manager->NumberOfActiveCustomers(), 0);
}

// Leaving raises a despawn and then a destruction, and either could count the customer out. The
// first customer goes through both and the second through destruction alone, and each must add
// exactly one.
TEST_F(CustomersManagerTest, ACustomerIsCountedOutOnceOnDespawnThenDestroy) {
    // A direct spawn works although the market is closed, so no wave or day has to be set up.
    auto* a = manager->SpawnNewCustomer();
    auto* b = manager->SpawnNewCustomer();
    ASSERT_TRUE(a && b);
    a->CustomerLeaves();  // despawn, then destroyed at the end of the frame
    rt().Step(kFrame);
    EXPECT_EQ(manager->CustomersExitedThisDay(), 1);
    rt().Destroy(&b->Owner());  // destroyed before it reached the exit
    rt().Step(kFrame);
    EXPECT_EQ(manager->CustomersExitedThisDay(), 2);
    EXPECT_EQ(manager->NumberOfActiveCustomers(), 0);
    // The figure is the day's total less the exits. The total is still 0 here, so two exits give
    // -2.
    EXPECT_EQ(manager->CustomersLeftToSpawnThisDay(), -2) << "no day called: exits run below zero";
}

TEST_F(CustomersManagerTest, ExtraBatchesIgnoreTheGatesAndWaitAfterEachSpawn) {
    CustomersManager::SpawnExtraCustomers(3, 0.5f);
    EXPECT_EQ(manager->NumberOfActiveCustomers(), 1) << "closed, yet the first comes at once";
    // The first wait of 0.5 s has just passed, which allows for the second customer and not yet
    // the third.
    rt().StepSeconds(0.55, kFrame);
    EXPECT_EQ(manager->NumberOfActiveCustomers(), 2);
    // Two seconds at this pace would allow four more, so the total of 3 shows that the batch ends
    // at its own size.
    rt().StepSeconds(2.0, kFrame);
    EXPECT_EQ(manager->NumberOfActiveCustomers(), 3);

    // Logging is turned on before the reward, because the message checked below depends on it.
    manager->showLogs = true;
    CustomersManager::TriggerDoubleWaveReward();  // 2 x the cap of 4, 1 s apart
    // Eight spawns one second apart, with the first at once, take about 7 s. Together with the 3
    // already there they make 11, far above the regular cap of 4.
    rt().StepSeconds(10.0, kFrame);
    EXPECT_EQ(manager->NumberOfActiveCustomers(), 11);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Double wave: 8 customers."));
}

// Both an empty template list and a template lacking the customer component must give null and
// leave the counts and events untouched, or a wave would wait for customers that do not exist.
TEST_F(CustomersManagerTest, ATemplateWithoutACustomerIsRefused) {
    manager->customerTemplates.clear();
    EXPECT_EQ(manager->SpawnNewCustomer(), nullptr);
    auto& bare = rt().CreateDormantObject("Crate", nullptr, *rt().ActiveScene());
    manager->customerTemplates.emplace_back(&bare);
    EXPECT_EQ(manager->SpawnNewCustomer(), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Crate was set as customer prafab, but had no CustomerBehavior."));
    EXPECT_EQ(manager->CustomersSpawnedThisDay(), 0);
    EXPECT_TRUE(changed.empty());
}

// The reward opens the market by itself. Its multiplier applies to that opening and must be gone
// at the next one.
TEST_F(CustomersManagerTest, TheDoubleWaveMultipliesTheWavesUntilTheMarketCloses) {
    tuning->customerSpawnWaves.extraCustomersMultiplier = 2.f;
    manager->DoubleWaveRewardStarts();
    EXPECT_TRUE(manager->IsInDoubleWave());
    EXPECT_TRUE(Phases().CurrentMarketPhase() == EMarketPhase::Open);
    // The base wave of 4 times the multiplier of 2 gives 8.
    EXPECT_EQ(manager->CustomersLeftToSpawnThisWave(), 8) << "a wave of twice the 4";
    Phases().SetCurrentMarketPhase(EMarketPhase::Closed);
    EXPECT_FALSE(manager->IsInDoubleWave());
    // The multiplier in the tuning is still 2, so the return to 4 comes from the double wave
    // having ended.
    Open();
    EXPECT_EQ(manager->CustomersLeftToSpawnThisWave(), 4);
}

}  // namespace customerstest

namespace customerstest {

TEST_F(CustomersManagerTest, TheAuthoringCheckFindsOrTagsTheSpawnArea) {
    // With the field empty, the check looks for the area by its tag, which the fixture put on its
    // own spawn area.
    manager->spawnAreaCollider.Reset();
    manager->ValidateInEditor();
    EXPECT_EQ(manager->spawnAreaCollider.Get(), spawnArea);
    auto& other = rt().CreateObject("Door area");
    auto* box = other.AddComponent<engine::BoxCollider>();
    // A collider that is already assigned is kept, and the tag is put on its object instead.
    manager->spawnAreaCollider.Reset(box);
    manager->ValidateInEditor();
    EXPECT_TRUE(other.CompareTag("SpawnArea"));
}

}  // namespace customerstest
