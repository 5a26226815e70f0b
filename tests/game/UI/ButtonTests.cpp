// The market-loop buttons and the carried-stack widgets: when the open-market button is offered and what
// its press does, its pointing hand, the next-wave button's label and rule, the toss button and the ring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Customers/CustomersFixture.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Player/PlayerGrab.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"
#include "src/game/Singletons/TimerManager.h"
#include "src/game/Tutorial/BuyNewSectorStepBehaviour.h"
#include "src/game/UI/Hud/GrabWidgets.h"
#include "src/game/UI/Hud/UINextWaveButton.h"
#include "src/game/UI/Hud/UIOpenMarketButton.h"
#include "src/game/UI/Hud/UITossButton.h"

namespace {

using namespace Quenlo::Tillbrook;
using Quenlo::Tutorials::Step;
using Quenlo::Tutorials::Tutorial;
using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;
using UI::UIOpenMarketButton;

// Sets the scene before any button exists: a two-step tutorial, the phase manager and one full
// shelf. A test moves the tutorial and the stock to where it wants them, and then calls Button()
// to build the widget against that state.
class OpenButtonTest : public shelvestest::ShelvesTest {
protected:
    OpenButtonTest() {
        tutorial = rt().CreateAsset<Tutorial>("Opening");
        for (auto* step : {rt().CreateAsset<Step>("Stock"), rt().CreateAsset<Step>("Open")}) {
            step->Initialize(tutorial);
            tutorial->AddStep(step);
        }
        // The second step, so index 1 stands at the button's step and index 2 is past both, which
        // is how the tests make the tutorial done.
        openStep = tutorial->Steps()[1].Get();
        Add<Singletons::TimerManager>("Timer");
        phases = &Add<MarketPhaseManager>("Phases");
        // With a capacity of 1000, one unit is a tenth of a percent, so Fill(999) gives 99.9
        // percent.
        shelf = MakeShelf(Product("Apple"), 1000, 1000).shelf;
    }

    // Builds the widget and starts the journal. Call it after the tutorial and stock are set, and
    // before using hand, which is null until then.
    UIOpenMarketButton& Button() {
        auto& panel = rt().CreateObject("OpenMarket");
        // The panel stays inactive until the three references below are set, so the component
        // never wakes half wired.
        panel.SetActive(false);
        // Must stay the panel's first child, because Shown() looks at child 0.
        auto& look = rt().CreateObject("Look", &panel.GetTransform());
        auto* button = look.AddComponent<engine::ui::Button>();
        // A root object of its own, so its active flag tells of the hand alone and not of the
        // panel or the look.
        hand = &rt().CreateObject("Hand");
        hand->SetActive(false);
        auto* open = panel.AddComponent<UIOpenMarketButton>();
        open->openMarketButton.Reset(button);
        open->showButtonAtTutorialTutorialStep.Reset(openStep);
        open->tapButtonHand.Reset(hand);
        // Activated before the listeners are added, so whatever is raised during activation stays
        // out of the journal.
        panel.SetActive(true);
        // Each entry notes the phase it was raised in.
        auto note = [this](const char* what) {
            // The suffix records order across two systems: "hide open" proves that the phase had
            // already changed when the hide was announced.
            journal.push_back(std::string(what) + (MarketPhaseManager::IsInPhase(EMarketPhase::Open) ? " open" : ""));
        };
        On(UIOpenMarketButton::OnShowButton, [note] { note("show"); });
        On(UIOpenMarketButton::OnHideButton, [note] { note("hide"); });
        On(UIOpenMarketButton::OnButtonPressed, [note] { note("pressed"); });
        return *open;
    }
    // Asks for both the component's own flag and the look's active state, so a true result also
    // proves that the two agree.
    static bool Shown(UIOpenMarketButton& b) {
        return b.IsButtonVisible() && b.GetTransform().Children()[0]->Owner().ActiveSelf();
    }
    // Changing the amount is enough to make a live button check its rules again; the tests step no
    // frame between a Fill and the result.
    void Fill(int32_t units) { shelf->inventory->SetAmount(units); }

    Tutorial* tutorial = nullptr;
    Step* openStep = nullptr;
    MarketPhaseManager* phases = nullptr;
    Shelves::Shelf* shelf = nullptr;
    engine::SceneObject* hand = nullptr;
    // Entries in the order they were raised; tests clear it right before the action they want to
    // observe.
    std::vector<std::string> journal;
};

// One row of the rule table. Each row after "all hold" changes a single condition, so a failure
// points at that rule.
struct ShowCase {
    const char* name;
    bool open;
    int32_t tutorialIndex;  // 2: done, 1: at the button's step, 0: before it
    int32_t units;          // of 1000
    // Such a row is checked twice: while that tutorial runs and again after it ends.
    bool newSectorTutorial;
    bool shown;
};

class OpenButtonRules : public OpenButtonTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(OpenButtonRules, OfferedOnlyWhenEveryConditionHolds) {
    const ShowCase& c = GetParam();
    // Tutorial and stock are in place before the button is built, while the phase and the
    // new-sector tutorial change after its first frame. The rows thus cover both the state found
    // at the start and the reaction to later changes.
    tutorial->SetIndex(c.tutorialIndex);
    Fill(c.units);
    auto& button = Button();
    rt().StepFrames(1, kFrame);
    if (c.open) phases->SetCurrentMarketPhase(EMarketPhase::Open);
    if (c.newSectorTutorial) BuyNewSectorStepBehaviour::OnStartNewSectorTutorial.Invoke();
    EXPECT_EQ(Shown(button), c.shown) << c.name;
    if (!c.newSectorTutorial) return;
    BuyNewSectorStepBehaviour::OnEndedNewSectorTutorial.Invoke();
    // Expects true without looking at the row, so a row with newSectorTutorial set must meet all
    // the other conditions.
    EXPECT_TRUE(Shown(button)) << "checked again when that tutorial ends";
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenButtonRules,
                         ::testing::Values(ShowCase{"all hold", false, 2, 1000, false, true},
                                           ShowCase{"at the tutorial's step", false, 1, 1000, false, true},
                                           ShowCase{"open phase", true, 2, 1000, false, false},
                                           ShowCase{"tutorial before its step", false, 0, 1000, false, false},
                                           ShowCase{"shelves at 99.9 percent", false, 2, 999, false, false},
                                           ShowCase{"new-sector tutorial running", false, 2, 1000, true, false}),
                         [](const auto& info) {
                             // The test framework accepts only letters, digits and underscores in
                             // these names, so "shelves at 99.9 percent" becomes
                             // "shelves_at_99_9_percent". Names must still differ after the
                             // replacement.
                             std::string n = info.param.name;
                             for (auto& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(OpenButtonTest, PressOpensTheMarketThenAnnouncesItselfAndHidesOnce) {
    tutorial->SetIndex(2);
    auto& button = Button();
    rt().StepFrames(1, kFrame);
    ASSERT_TRUE(Shown(button));
    // Drops earlier entries so that the journal can be compared as a whole.
    journal.clear();
    button.openMarketButton->Press();
    // Fixes the order of a press: the phase opens first, then the button hides, then the press is
    // announced. Listeners to either event can rely on the market being open.
    EXPECT_EQ(journal, (std::vector<std::string>{"hide open", "pressed open"}));
    EXPECT_EQ(phases->CurrentMarketPhase(), EMarketPhase::Open);
    EXPECT_FALSE(Shown(button));
    // Calls the handler directly, past the hidden look. The journal staying at two entries shows
    // that neither event is raised again.
    button.PressButton();  // hidden: a press does nothing
    EXPECT_EQ(phases->CurrentMarketPhase(), EMarketPhase::Open);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(OpenButtonTest, TheTutorialStepShowsItAnywhereUntilTheNextCheckAndEndingTheTutorialRechecks) {
    Fill(0);
    tutorial->StartTutorial();
    auto& button = Button();
    rt().StepFrames(1, kFrame);
    EXPECT_FALSE(Shown(button)) << "empty shelves, first step";
    // Entering the step shows the button at once, with 0 of 1000 units on the shelf.
    tutorial->AdvanceStep();
    EXPECT_TRUE(Shown(button)) << "its step shows it whatever the shelves";
    // One unit is 0.1 percent, far too little, but the change itself sets off the check that hides
    // the button.
    Fill(1);
    EXPECT_FALSE(Shown(button)) << "the next check applies the rules";
    Fill(1000);
    tutorial->AdvanceStep();  // the tutorial ends
    EXPECT_TRUE(tutorial->IsDone());
    EXPECT_TRUE(Shown(button));
}

TEST_F(OpenButtonTest, TheHandComesAfterFiveSecondsOnceTheTutorialIsDoneAndEachShowRestartsIt) {
    tutorial->SetIndex(1);
    auto& button = Button();
    rt().StepFrames(1, kFrame);
    ASSERT_TRUE(Shown(button));
    // Longer than the five-second delay, so the hand's absence comes from the unfinished tutorial
    // and not from a short wait.
    rt().StepSeconds(6.0, kFrame);
    EXPECT_FALSE(hand->ActiveSelf()) << "not during the tutorial";

    tutorial->SetIndex(2);
    // Checked by hand after the index is set, so the delay is counted from here with the tutorial
    // done.
    button.CheckButtonStatus();
    rt().StepSeconds(4.0, kFrame);
    journal.clear();
    // Lowered to 50 percent so that 900 units, or 90 percent, still qualify; the next stock change
    // then shows the button again instead of hiding it.
    tuning->timerAndPhasesParameters.allowOpenMarketAtShelvesFullPercent = 50.f;
    Fill(900);  // still enough: shown again, and the delay starts over
    EXPECT_EQ(journal, std::vector<std::string>{"show"});
    // Eight seconds since the first show but four since the second, so the hand would already be
    // up had the delay not restarted. The next 1.1 seconds bring it to 5.1.
    rt().StepSeconds(4.0, kFrame);
    EXPECT_FALSE(hand->ActiveSelf());
    rt().StepSeconds(1.1, kFrame);
    EXPECT_TRUE(hand->ActiveSelf());
    // Hiding the button takes the hand down in the same call.
    button.HideButton();
    EXPECT_FALSE(hand->ActiveSelf());
}

class NextWaveTest : public customerstest::CustomersTest {};

TEST_F(NextWaveTest, OfferedWhenTheWaveHasLeftAndMoreRemainWithTheWaveSizeAsLabel) {
    // A dormant template for the manager to spawn from; it does not count as a shopper itself.
    auto* templ = &rt().CreateDormantObject("Idle customer", nullptr, *rt().ActiveScene());
    templ->AddComponent<Customers::Customer>()->shoppingCart.Reset(templ->AddComponent<Quenlo::Bank::Inventory>());
    auto& customers = Add<Customers::CustomersManager>("Customers");
    customers.customerTemplates.emplace_back(templ);
    customers.spawnAreaCollider.Reset(spawnArea);
    tuning->customerSpawnWaves.baseCustomersPerWave = 12;
    // Two waves: the first leaves one to offer, and the second leaves none.
    tuning->customerSpawnWaves.baseCustomerWavesPerDay = 2;

    auto& panel = rt().CreateObject("NextWave");
    panel.SetActive(false);
    auto& look = rt().CreateObject("Look", &panel.GetTransform());
    auto* next = panel.AddComponent<UI::UINextWaveButton>();
    next->nextWaveButton.Reset(look.AddComponent<engine::ui::Button>());
    auto& labelObject = rt().CreateObject("Label", &look.GetTransform());
    next->waveSizeText.Reset(labelObject.AddComponent<engine::ui::Text>());
    next->sizeTextSuffix = "customers";
    panel.SetActive(true);
    int pressed = 0;
    On(UI::UINextWaveButton::OnNextWaveButtonPressed, [&] { ++pressed; });
    Phases().SetCurrentMarketPhase(EMarketPhase::Open);
    rt().StepFrames(1, kFrame);
    // An open market without shoppers is not enough: no customer of the first wave has come yet.
    EXPECT_FALSE(look.ActiveSelf());

    auto* shopper = customers.SpawnNewCustomer();
    // The label gives the size of the whole wave, 12, although one customer has been spawned. The
    // suffix is set without a space, so the widget adds it.
    EXPECT_EQ(next->waveSizeText->text, "12 customers");
    EXPECT_FALSE(look.ActiveSelf()) << "the wave is still in the market";
    // This shopper is the only one present, so its leaving empties the market; the button is
    // looked at one frame later.
    shopper->CustomerLeaves();
    rt().StepFrames(1, kFrame);
    ASSERT_TRUE(look.ActiveSelf());
    next->nextWaveButton->Press();
    EXPECT_EQ(pressed, 1);
    // The press itself moves the manager on to wave 2, before any of its customers exist.
    EXPECT_EQ(customers.CurrentWave(), 2);
    customers.SpawnNewCustomer();
    EXPECT_FALSE(look.ActiveSelf()) << "the new wave's first customer hides it";
    // Entries in the list can be empty, hence the check before each call.
    for (auto& c : customers.ListOfActiveCustomers())
        if (c) c->CustomerLeaves();
    rt().StepFrames(1, kFrame);
    EXPECT_FALSE(look.ActiveSelf()) << "the day's last wave";
}

class StackWidgetsTest : public shelvestest::ShelvesTest {};

TEST_F(StackWidgetsTest, TossButtonFollowsTheStackAndItsPressIsHeard) {
    auto& o = rt().CreateObject("Toss");
    auto* button = o.AddComponent<engine::ui::Button>();
    auto* image = o.AddComponent<engine::ui::Image>();
    // Added after the button and image on the same object, since it is given no references to
    // them.
    o.AddComponent<UI::UITossButton>();
    int presses = 0;
    On(UI::UITossButton::OnTossButtonPressed, [&] { ++presses; });
    button->Press();
    EXPECT_EQ(presses, 1);
    // The flag says whether boxes are left after the throw; false disables both components, and
    // the next grab enables them again.
    Player::PlayerGrab::OnAboutToThrow.Invoke(true);
    EXPECT_TRUE(button->Enabled() && image->Enabled()) << "boxes remain";
    Player::PlayerGrab::OnAboutToThrow.Invoke(false);
    EXPECT_FALSE(button->Enabled());
    EXPECT_FALSE(image->Enabled());
    Player::PlayerGrab::OnGrabbed.Invoke();
    EXPECT_TRUE(button->Enabled() && image->Enabled());
}

TEST_F(StackWidgetsTest, GrabRingFillsOnlyForItsOwnBoxAndHidesAtBothEnds) {
    // Makes the fill easy to follow: 0.25 seconds held out of 0.5 gives a fill of 0.5.
    tuning->playerParameters.timeToGrab = 0.5f;
    auto& box = MakeBox(Product("Apple"), 4);
    auto& other = MakeBox(Product("Apple"), 4);
    // Being a child of the box is what ties the ring to it; no reference is set.
    auto& ringObject = rt().CreateObject("Ring", &box.GetTransform());
    auto* ring = ringObject.AddComponent<engine::ui::Image>();
    ringObject.AddComponent<UI::GrabImageFill>();
    EXPECT_FALSE(ring->Enabled());
    Player::PlayerGrab::OnTimeToGrabChanged.Invoke(0.25f, &box);
    EXPECT_TRUE(ring->Enabled());
    EXPECT_FLOAT_EQ(ring->FillAmount(), 0.5f);
    // Would give a fill of 0.2 if the ring took it for its own box.
    Player::PlayerGrab::OnTimeToGrabChanged.Invoke(0.1f, &other);
    EXPECT_FLOAT_EQ(ring->FillAmount(), 0.5f) << "another box";
    Player::PlayerGrab::OnTimeToGrabChanged.Invoke(0.5f, &box);
    EXPECT_FALSE(ring->Enabled()) << "grab done";
    Player::PlayerGrab::OnTimeToGrabChanged.Invoke(0.f, &box);
    EXPECT_FALSE(ring->Enabled()) << "cancelled";
}

}  // namespace

namespace {

TEST_F(StackWidgetsTest, SectorPopupShowsOnlyForItsSectorInItsMarketAndItsOkHidesIt) {
    auto* cheese = Product("Cheese");
    auto* market = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Market");
    // Makes a sector that stays inactive; the test needs just its product and its purchase event.
    auto sectorOf = [&](Quenlo::Bank::Resource* product) {
        auto& o = rt().CreateObject("Sector");
        o.SetActive(false);
        auto* sector = o.AddComponent<Sectors::BuyableSectorBehavior>();
        sector->resource.Reset(product);
        return sector;
    };
    auto* dairy = sectorOf(cheese);
    auto* bakery = sectorOf(Product("Bread"));
    auto& panel = rt().CreateObject("Popup");
    panel.SetActive(false);
    auto& look = rt().CreateObject("Look", &panel.GetTransform());
    // Starts hidden, so that a visible look can only come from the popup reacting to a sector.
    look.SetActive(false);
    auto* ok = look.AddComponent<engine::ui::Button>();
    auto* popup = panel.AddComponent<UI::UIExpansionPopup>();
    // The popup knows its sector by the product sold there, not by the sector object, so dairy
    // matches through the shared cheese resource.
    popup->sector.Reset(cheese);
    popup->okButton.Reset(ok);
    popup->marketUpgrade.Reset(market);
    // Compared with the level of the market upgrade: the popup stays down until SetLevel(1) below
    // makes the two match.
    popup->marketNumber = 1;
    panel.SetActive(true);
    rt().StepFrames(2, kFrame);

    dairy->RaiseOnAboutToBuySector();
    EXPECT_FALSE(look.ActiveSelf()) << "another market";
    market->SetLevel(1);
    // The market is right by now, so the product alone keeps the popup hidden.
    bakery->RaiseOnAboutToBuySector();
    EXPECT_FALSE(look.ActiveSelf()) << "another sector";
    dairy->RaiseOnAboutToBuySector();
    EXPECT_TRUE(look.ActiveSelf());
    ok->Press();
    EXPECT_FALSE(look.ActiveSelf());
}

}  // namespace
