// The game's tutorial steps: each completes its step on its event and not before its step runs, and the
// move step never leaves the avatar frozen by a tutorial that will not reach it.
#include <functional>
#include <string>
#include <vector>

#include "src/Quenlo.Bank/Collector.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/NewMarkets/BuyNewMarketExpansion.h"
#include "src/game/NewMarkets/CollectFranchiseMoneyButton.h"
#include "src/game/NewMarkets/MarketStageManager.h"
#include "src/game/NewMarkets/NewMarketPopup.h"
#include "src/game/Player/PlayerJoystickMovement.h"
#include "src/game/Player/PlayerManager.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Tutorial/NewMarketStepBehaviour.h"
#include "src/game/Tutorial/Steps/GameSteps.h"
#include "src/game/Tutorial/Steps/GameTutorialStarters.h"
#include "src/game/UI/Hud/TapToPlay.h"
#include "tests/Quenlo.Tutorials/TutorialTestFixture.h"

namespace tutorialtest {
namespace {

using namespace Quenlo::Tillbrook::Tutorial;
using Quenlo::Tillbrook::Cashier::CashierBehavior;
using Quenlo::Tillbrook::Singletons::EMarketPhase;
using Quenlo::Tillbrook::Singletons::MarketPhaseManager;

// One row of the table: how to bind a behaviour to a step, what completes it and, where there is
// one, a similar event that must not. The test body is the same for every row, so a new step
// behaviour needs just a new row.
struct StepCase {
    const char* name;
    // Adds the behaviour to a dormant object and binds it to `step`.
    std::function<void(engine::SceneObject&, Step*)> make;
    // Takes no arguments and may raise several notifications, for steps that need more than one.
    // It runs twice per test, once before the step and once during it, so it must be repeatable.
    std::function<void()> event;
    std::function<void()> otherEvent;  // an event of the same kind that must not complete it (or none)
};

template <class T>
T& Bound(engine::SceneObject& o, Step* step) {
    // Sets the step right after adding the component. The callers pass a dormant object and bring
    // it to life afterwards, so the behaviour wakes with its step already known.
    auto* b = o.AddComponent<T>();
    b->step.Reset(step);
    return *b;
}

class GameStepTest : public TutorialTest, public ::testing::WithParamInterface<StepCase> {
protected:
    Quenlo::Upgrades::Upgrade* upgrade = nullptr;
};

TEST_P(GameStepTest, CompletesOnItsEventOnlyWhileItsStepRuns) {
    const StepCase& c = GetParam();
    auto& o = rt().CreateDormantObject("Step", nullptr, *rt().ActiveScene());
    // Bound to the second step, so that at index 0 another step is running and the behaviour's
    // event must leave it alone.
    c.make(o, StepOf(main, 1));
    rt().BringToLife(o);
    main->StartTutorial();
    c.event();
    EXPECT_EQ(main->Index(), 0) << c.name << ": before its step";
    main->AdvanceStep();
    // An empty std::function tests false, so rows given nullptr skip this part. Calling it
    // unchecked would throw.
    if (c.otherEvent) {
        c.otherEvent();
        EXPECT_EQ(main->Index(), 1) << c.name << ": the other event";
    }
    // The same event as before the step now moves the index from 1 to 2, so the state of the step
    // and nothing in the event makes the difference.
    c.event();
    EXPECT_EQ(main->Index(), 2) << c.name;
}

// Links the two halves of an upgrade row: `make` creates the asset and stores it here, and the
// event lambda, which captures nothing and takes no arguments, reads it. It is null until `make`
// has run, and the next upgrade row overwrites it.
Quenlo::Upgrades::Upgrade* sharedUpgrade = nullptr;

// The function at the end takes each test's suffix from the row's name. GoogleTest requires these
// to be unique and made of letters, digits or underscores, so a row's name may hold no spaces or
// dashes.
INSTANTIATE_TEST_SUITE_P(
    Steps, GameStepTest,
    ::testing::Values(
        StepCase{"OpenMarket", [](auto& o, Step* s) { Bound<OpenMarketStepBehaviour>(o, s); },
                 [] { MarketPhaseManager::OnMarketPhaseChanged.Invoke(EMarketPhase::Open); },
                 [] { MarketPhaseManager::OnMarketPhaseChanged.Invoke(EMarketPhase::Closed); }},
        StepCase{"WaitEndOfDay", [](auto& o, Step* s) { Bound<WaitEndOfDayStepBehaviour>(o, s); },
                 [] { MarketPhaseManager::OnMarketPhaseChanged.Invoke(EMarketPhase::Closed); },
                 [] { MarketPhaseManager::OnMarketPhaseChanged.Invoke(EMarketPhase::Open); }},
        StepCase{"FillShelves", [](auto& o, Step* s) { Bound<FillShelvesStepBehaviour>(o, s); },
                 [] { Quenlo::Tillbrook::Shelves::Shelf::OnShelfFilled.Invoke(nullptr); }, nullptr},
        StepCase{"ExpandMarket", [](auto& o, Step* s) { Bound<ExpandMarketStepBehaviour>(o, s); },
                 [] { Quenlo::Tillbrook::Interactables::ExpansionBuyable::OnAnyExpansion.Invoke(nullptr); }, nullptr},
        StepCase{"EndOfWave", [](auto& o, Step* s) { Bound<EndOfWaveStepBehaviour>(o, s); },
                 [] { Quenlo::Tillbrook::Customers::CustomersManager::OnCurrentWaveEnded.Invoke(1); }, nullptr},
        StepCase{"HelpCashier", [](auto& o, Step* s) { Bound<HelpCashierStepBehaviour>(o, s); },
                 [] { CashierBehavior::OnPlayerInAnyCashier.Invoke(); }, nullptr},
        StepCase{"Cashier", [](auto& o, Step* s) { Bound<CashierStepBehaviour>(o, s); },
                 [] {
                     // Entering and then leaving, in the order a player would do it; the index is
                     // not looked at in between.
                     CashierBehavior::OnPlayerInAnyCashier.Invoke();
                     CashierBehavior::OnPlayerLeftAnyCashier.Invoke();
                 },
                 nullptr},
        StepCase{"CashierPayout",
                 [](auto& o, Step* s) {
                     // The step asks for a progress of 2, matched by the two payouts in the event
                     // below.
                     s->SetProgressCount(2);
                     Bound<CashierPayoutStepBehaviour>(o, s);
                 },
                 [] {
                     // The second argument decides whether a payout counts: two with true complete
                     // the step, while the single one with false in the other event leaves the
                     // index at 1.
                     CashierBehavior::OnAnyCashierPayout.Invoke(10, true);
                     CashierBehavior::OnAnyCashierPayout.Invoke(10, true);
                 },
                 [] { CashierBehavior::OnAnyCashierPayout.Invoke(10, false); }},
        StepCase{"CollectMoney", [](auto& o, Step* s) { Bound<CollectMoneyStepBehaviour>(o, s); },
                 [] { Quenlo::Bank::Collector::OnAnyCollect.Invoke(nullptr, 5); }, nullptr},
        StepCase{"UpgradeBought",
                 [](auto& o, Step* s) {
                     // `o` is an auto parameter, so its type depends on the lambda's instantiation
                     // and the `template` keyword is needed to parse CreateAsset with its type
                     // argument.
                     sharedUpgrade = o.GetRuntime().template CreateAsset<Quenlo::Upgrades::Upgrade>("Shelf");
                     Bound<UpgradeBoughtStepBehaviour>(o, s).upgrade.Reset(sharedUpgrade);
                 },
                 [] { sharedUpgrade->OnUpdateLevel.Invoke(1, 1); }, nullptr},
        StepCase{"Upgrade",
                 [](auto& o, Step* s) {
                     // Here the two level numbers matter: (1, 2) completes the step and (2, 1)
                     // must not. The UpgradeBought row above completes on two equal numbers.
                     sharedUpgrade = o.GetRuntime().template CreateAsset<Quenlo::Upgrades::Upgrade>("Shelf");
                     Bound<UpgradeStepBehaviour>(o, s).upgrade.Reset(sharedUpgrade);
                 },
                 [] { sharedUpgrade->OnUpdateLevel.Invoke(1, 2); }, [] { sharedUpgrade->OnUpdateLevel.Invoke(2, 1); }},
        StepCase{"DragToMove", [](auto& o, Step* s) { Bound<DragToMoveStepBehaviour>(o, s); },
                 [] { Quenlo::Tillbrook::UI::TapToPlay::OnTapToPlay.Invoke(); }, nullptr},
        StepCase{"WaitForCustomers",
                 [](auto& o, Step* s) { Bound<WaitForCustomersStepBehaviour>(o, s).spawnXCustomersForTutorial = 2; },
                 [] {
                     // Two customers, to match the 2 set as spawnXCustomersForTutorial when the
                     // step was bound.
                     CashierBehavior::OnAnyCustomerEnteredQueue.Invoke();
                     CashierBehavior::OnAnyCustomerEnteredQueue.Invoke();
                 },
                 nullptr},
        StepCase{"Cleaning", [](auto& o, Step* s) { Bound<Quenlo::Tillbrook::CleaningStepBehaviour>(o, s); },
                 [] { Quenlo::Tillbrook::Interactables::DirtClumpBehavior::OnPlayerCleaning.Invoke(); },
                 [] { Quenlo::Tillbrook::Interactables::DirtClumpBehavior::OnPlayerStoppedCleaning.Invoke(); }},
        StepCase{"DragToClean", [](auto& o, Step* s) { Bound<Quenlo::Tillbrook::DragToCleanStepBehaviour>(o, s); },
                 [] { Quenlo::Tillbrook::Interactables::DirtClumpBehavior::OnAnyDirtCleaned.Invoke(nullptr); },
                 [] { Quenlo::Tillbrook::Interactables::DirtClumpBehavior::OnAnyDirtSpawned.Invoke(nullptr); }},
        // Before its step, the popup and the transition are heard but must not advance the current step.
        StepCase{"NewMarketPopup", [](auto& o, Step* s) { Bound<Quenlo::Tillbrook::NewMarketStepBehaviour>(o, s); },
                 [] { Quenlo::Tillbrook::NewMarkets::NewMarketPopup::OnNewMarketPopupShown.Invoke(); }, nullptr},
        StepCase{"NewMarketTransition",
                 [](auto& o, Step* s) { Bound<Quenlo::Tillbrook::NewMarketStepBehaviour>(o, s); },
                 [] { Quenlo::Tillbrook::NewMarkets::MarketStageManager::OnTransitionStart.Invoke(); }, nullptr},
        StepCase{"NewMarketPaying", [](auto& o, Step* s) { Bound<Quenlo::Tillbrook::NewMarketStepBehaviour>(o, s); },
                 [] { Quenlo::Tillbrook::NewMarkets::BuyNewMarketExpansion::OnInteractedWithMarketExpansion.Invoke(); },
                 nullptr},
        StepCase{"CollectFranchiseMoney",
                 [](auto& o, Step* s) { Bound<Quenlo::Tillbrook::CollectFranchiseMoneyStepBehaviour>(o, s); },
                 [] { Quenlo::Tillbrook::NewMarkets::CollectFranchiseMoneyButton::OnCollectedMoney.Invoke(40); },
                 nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The class-wide notifications each raises, as a log.
class NotificationTest : public TutorialTest {
protected:
    void Log(engine::Event<>& event, const std::string& line) {
        // The handler outlives this call, so it copies `line` and does not refer to it. All logged
        // events write into the same list, so comparing that list checks their order as well as
        // their number.
        Keep(event.Add([this, line] { events.push_back(line); }));
    }
    template <class T>
    T& Make(Step* step) {
        // Dormant until the step is bound, as in the table test. The behaviour is returned alive
        // and listening.
        auto& o = rt().CreateDormantObject("Step", nullptr, *rt().ActiveScene());
        auto& b = Bound<T>(o, step);
        rt().BringToLife(o);
        return b;
    }
};

TEST_F(NotificationTest, FranchiseStepStartsItsOwnTutorialAndAnnouncesEveryCollection) {
    using Quenlo::Tillbrook::CollectFranchiseMoneyStepBehaviour;
    using Quenlo::Tillbrook::NewMarkets::CollectFranchiseMoneyButton;
    Log(CollectFranchiseMoneyStepBehaviour::OnFranchiseTutorialStarted, "started");
    Log(CollectFranchiseMoneyStepBehaviour::OnFranchiseTutorialEnded, "collected");
    Tutorial* franchise = MakeTutorial("Franchise", {"Collect"});
    Make<CollectFranchiseMoneyStepBehaviour>(StepOf(franchise, 0));
    EXPECT_FALSE(franchise->IsStarted());
    CollectFranchiseMoneyButton::OnCollectAllowed.Invoke();
    EXPECT_TRUE(franchise->IsStarted());
    // The tutorial is already running, so this second permission must add no further "started" to
    // the log.
    CollectFranchiseMoneyButton::OnCollectAllowed.Invoke();
    CollectFranchiseMoneyButton::OnCollectedMoney.Invoke(40);
    EXPECT_TRUE(franchise->IsDone());
    // The tutorial is done by now, yet the collection is still announced, which gives the second
    // "collected" in the expected log.
    CollectFranchiseMoneyButton::OnCollectedMoney.Invoke(40);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "collected", "collected"}));

    // Created while a collection is already allowed: it starts at once.
    Tutorial* late = MakeTutorial("LateFranchise", {"Collect"});
    // A static flag that outlives the test, so it is lowered again right after the behaviour is
    // created and before the expectation. The behaviour reads it while coming to life, and no
    // OnCollectAllowed is raised for this one.
    CollectFranchiseMoneyButton::CanCollectNowAny = true;
    Make<CollectFranchiseMoneyStepBehaviour>(StepOf(late, 0));
    CollectFranchiseMoneyButton::CanCollectNowAny = false;
    EXPECT_TRUE(late->IsStarted());
}

TEST_F(NotificationTest, StepsAnnounceTheirStartAndEndAndTheCleaningTutorialStartsAtTheFirstDirt) {
    using namespace Quenlo::Tillbrook;
    Log(NewMarketStepBehaviour::OnNewMarketTutorialStarted, "new market started");
    Log(NewMarketStepBehaviour::OnNewMarketTutorialEnded, "new market ended");
    Log(CleaningStepBehaviour::OnStartCleaningTutorial, "cleaning started");
    Log(DragToCleanStepBehaviour::OnEndedCleaningTutorial, "cleaning ended");
    Tutorial* market = MakeTutorial("NewMarket", {"Pay"});
    Make<NewMarketStepBehaviour>(StepOf(market, 0));
    // The tutorial has one step, so starting it logs the start, and the transition below both
    // completes the step and ends the tutorial.
    market->StartTutorial();
    NewMarkets::MarketStageManager::OnTransitionStart.Invoke();
    EXPECT_TRUE(market->IsDone());

    Tutorial* cleaning = MakeTutorial("Cleaning", {"StepIn", "Drag"});
    Make<CleaningStepBehaviour>(StepOf(cleaning, 0));
    Make<DragToCleanStepBehaviour>(StepOf(cleaning, 1));
    // The starter knows the tutorial but not its steps. Both step behaviours are alive before the
    // first dirt appears, so they hear the start that it causes.
    auto& starterObject = rt().CreateDormantObject("Starter", nullptr, *rt().ActiveScene());
    starterObject.AddComponent<CleaningTutorialBehaviour>()->tutorial.Reset(cleaning);
    rt().BringToLife(starterObject);
    Interactables::DirtClumpBehavior::OnAnyDirtSpawned.Invoke(nullptr);
    ASSERT_TRUE(cleaning->IsStarted());
    // Completes the first step, leaving the second one running when the next dirt spawns. A
    // starter that restarted the tutorial would throw it back to index 0.
    Interactables::DirtClumpBehavior::OnPlayerCleaning.Invoke();
    Interactables::DirtClumpBehavior::OnAnyDirtSpawned.Invoke(nullptr);
    EXPECT_EQ(cleaning->Index(), 1) << "a later spawn changes nothing";
    Interactables::DirtClumpBehavior::OnAnyDirtCleaned.Invoke(nullptr);
    EXPECT_TRUE(cleaning->IsDone());
    Interactables::DirtClumpBehavior::OnAnyDirtSpawned.Invoke(nullptr);
    EXPECT_TRUE(cleaning->IsDone()) << "nor a spawn once done";
    // Dirt was spawned three times, but the cleaning tutorial is announced once at its start and
    // once at its end.
    EXPECT_EQ(events, (std::vector<std::string>{"new market started", "new market ended", "cleaning started",
                                                "cleaning ended"}));
}

// Looks at the player's movement component, which the move step disables and enables. The step is
// not handed the avatar, so the test creates it first and the step has one to hold when it comes
// to life.
class MoveStepTest : public TutorialTest {
protected:
    Quenlo::Tillbrook::Player::PlayerJoystickMovement& Avatar() {
        auto& player = rt().CreateObject("Player");
        // Inactive until the manager has been given its movement, so the player wakes as a
        // complete whole.
        player.SetActive(false);
        auto* movement = player.AddComponent<Quenlo::Tillbrook::Player::PlayerJoystickMovement>();
        player.AddComponent<Quenlo::Tillbrook::Player::PlayerManager>()->movement.Reset(movement);
        player.SetActive(true);
        return *movement;
    }
    void MoveStep(Step* step) {
        auto& o = rt().CreateDormantObject("Move", nullptr, *rt().ActiveScene());
        Bound<DragToMoveStepBehaviour>(o, step);
        rt().BringToLife(o);
    }
};

TEST_F(MoveStepTest, AvatarWaitsForTheMoveStepAndIsFreedWhenTheTutorialWillNotReachIt) {
    auto& movement = Avatar();
    // Bound to the second step of a tutorial that has not started, so the avatar is held from the
    // moment the behaviour is alive.
    MoveStep(StepOf(main, 1));
    EXPECT_FALSE(movement.Enabled()) << "held until its step starts";
    main->StartTutorial();
    main->AdvanceStep();
    EXPECT_TRUE(movement.Enabled());

    Tutorial* skipped = MakeTutorial("Skipped", {"Move"});
    // A second move step holds the same avatar again, although the first one has already freed it.
    MoveStep(StepOf(skipped, 0));
    EXPECT_FALSE(movement.Enabled());
    // The skipped tutorial's step is not going to start, so waiting for its start alone would
    // leave the player frozen for good.
    skipped->Skip();
    EXPECT_TRUE(movement.Enabled()) << "a skipped tutorial frees the avatar";
}

}  // namespace
}  // namespace tutorialtest
