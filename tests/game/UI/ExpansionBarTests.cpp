// The expansion bar after a purchase: the count, the main fill one step behind, the coin flight to the
// marker and the preview fill after it, the filled look for the last one, and the raise timer restarted
// when the tutorial is not done yet.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../MarketFixture.h"
#include "src/Quenlo.Bank/TransationEffectWithSprites.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/Timers/CooldownTimerBehaviour.h"
#include "src/game/MiniIdles/MiniIdleBuyableBehaviour.h"
#include "src/game/Singletons/ExpansionManager.h"
#include "src/game/UI/Hud/ExpansionProgressBar.h"

namespace {

using namespace Quenlo::Tillbrook;
using Singletons::ExpansionManager;

// Holds the flight's arrival until the test lets it land.
class HeldFlight : public Quenlo::Bank::Effects::TransationEffectWithSprites {
public:
    using TransationEffectWithSprites::Play;
    // Records both ends and stores the callback instead of calling it, so a test can look at the
    // bar while the coins are in the air and then end the flight with landing(). A second flight
    // replaces the stored callback.
    void Play(engine::Transform* from, engine::Transform* to, Action onFinished) override {
        flights.push_back({from, to});
        landing = std::move(onFinished);
    }
    // One pair per flight, start first; its size tells how many were launched.
    std::vector<std::pair<engine::Transform*, engine::Transform*>> flights;
    // Set by Play, so call it only after a purchase that launches coins.
    Action landing;
};

// Builds the bar over ten expansions and a one-step tutorial that begins unfinished. Tests that
// want coins to fly set the tutorial index to 1 first.
class ExpansionBarTest : public markettest::MarketTest {
protected:
    ExpansionBarTest() {
        // Ten expansions for sale; they stay dormant, only counted.
        for (int i = 0; i < 10; ++i) {
            auto& o = rt().CreateObject("Expansion");
            o.SetActive(false);
            expansions.push_back(o.AddComponent<MiniIdles::MiniIdleBuyableBehaviour>());
        }
        // Added once all ten expansions exist, which gives the total in "5/10".
        Add<ExpansionManager>("Expansions");
        tutorial = rt().CreateAsset<Quenlo::Tutorials::Tutorial>("Intro");
        // A single step, so index 1 already means done and index 0 means not done.
        tutorial->AddStep(rt().CreateAsset<Quenlo::Tutorials::Step>("Only"));
        flight = rt().CreateAsset<HeldFlight>("Coins");

        auto& o = rt().CreateObject("Bar");
        o.SetActive(false);
        timer = o.AddComponent<Quenlo::Utils::CooldownTimerBehaviour>();
        timer->time = 3.f;
        // The timer stays still until the bar or a test starts it, so IsPlaying() shows what a
        // purchase did.
        timer->playOnStart = false;
        bar = o.AddComponent<UI::ExpansionProgressBar>();
        bar->sliderFillBar.Reset(Part<engine::ui::Image>(o));
        bar->secondarySliderFillBar.Reset(Part<engine::ui::Image>(o));
        bar->numberOfExpansionsText.Reset(Part<engine::ui::Text>(o));
        bar->pivot.Reset(Part<engine::ui::RectTransform>(o));
        bar->filledVisual.Reset(&rt().CreateObject("Filled", &o.GetTransform()));
        bar->notFilledVisual.Reset(&rt().CreateObject("NotFilled", &o.GetTransform()));
        // The first value belongs to an empty bar and the second to a full one: a fill of 0.5 puts
        // the marker at 100 - 0.5 * 200 = 0.
        bar->indicatorXPositionMinMax = {100.f, -100.f};
        bar->timer.Reset(timer);
        bar->tutorial.Reset(tutorial);
        bar->effects.Reset(flight);
        o.SetActive(true);
        rt().StepSeconds(1.5);  // past the start's delay
    }
    template <class T>
    T* Part(engine::SceneObject& parent) {
        auto& child = rt().CreateObject("Part", &parent.GetTransform());
        // Gives the other parts a rect transform too, and skips it when T is that type so the
        // child does not get two.
        if constexpr (!std::is_same_v<T, engine::ui::RectTransform>) child.AddComponent<engine::ui::RectTransform>();
        return child.AddComponent<T>();
    }
    // Takes the count including this purchase and stores it before raising the event, because the
    // bar works from the new count when it hears of the purchase. The first expansion always plays
    // the bought one, so coins start from it.
    void Buy(int32_t boughtAfter) {
        ExpansionManager::SetNumberOfAllExpansionsBought(boughtAfter);
        Interactables::ExpansionBuyable::OnAnyExpansionBought.Invoke(expansions[0]);
    }

    std::vector<Interactables::ExpansionBuyable*> expansions;
    Quenlo::Tutorials::Tutorial* tutorial = nullptr;
    HeldFlight* flight = nullptr;
    Quenlo::Utils::CooldownTimerBehaviour* timer = nullptr;
    UI::ExpansionProgressBar* bar = nullptr;
};

TEST_F(ExpansionBarTest, APurchaseCountsFliesCoinsToTheMarkerAndThenRunsThePreviewAheadForTheTimersTime) {
    tutorial->SetIndex(1);
    ExpansionManager::SetNumberOfAllExpansionsBought(4);
    Buy(5);
    EXPECT_EQ(bar->numberOfExpansionsText->text, "5/10");
    // One step behind the count: (5 - 1) / 10. The preview covers the missing tenth once the coins
    // land.
    EXPECT_FLOAT_EQ(bar->sliderFillBar->FillAmount(), 0.4f);
    ASSERT_EQ(flight->flights.size(), 1u);
    EXPECT_EQ(flight->flights[0].first, &expansions[0]->GetTransform());
    EXPECT_EQ(flight->flights[0].second, &bar->pivot->GetTransform());
    EXPECT_FALSE(timer->IsPlaying()) << "held while the coins fly";

    // Ends the flight by hand; the preview fill and the timer wait for this.
    flight->landing();
    EXPECT_FLOAT_EQ(bar->secondarySliderFillBar->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(bar->sliderFillBar->FillAmount(), 0.4f);
    EXPECT_TRUE(timer->IsPlaying());
    EXPECT_FLOAT_EQ(timer->RemainingTime(), 3.f);
    EXPECT_TRUE(bar->notFilledVisual->ActiveSelf());
    EXPECT_FALSE(bar->filledVisual->ActiveSelf());
    rt().StepFrames(1);
    EXPECT_FLOAT_EQ(bar->pivot->AnchoredPosition().x, 0.f) << "half way along a 200-wide travel";
    // Needs a tolerance because the one frame stepped above has already moved the colour a little.
    EXPECT_NEAR(bar->secondarySliderFillBar->color.r, bar->barFilledColor.r, 0.05f) << "starts at the filled colour";
    // Half of the three-second timer is 1.5 seconds, so at 2.0 the fade is over while the timer
    // still runs.
    rt().StepSeconds(2.0);
    EXPECT_EQ(bar->secondarySliderFillBar->color, bar->barNotFilledColor) << "reached at half time";
}

TEST_F(ExpansionBarTest, TheLastPurchaseShowsTheFilledLookAndKeepsTheBarUp) {
    tutorial->SetIndex(1);
    Buy(10);
    // The filled look is checked after the landing, as the coins fly for the last purchase too.
    flight->landing();
    EXPECT_TRUE(bar->filledVisual->ActiveSelf());
    EXPECT_FALSE(bar->notFilledVisual->ActiveSelf());
    // The last purchase drops the one-step lag: the main fill goes to 10/10 and not to 0.9.
    EXPECT_FLOAT_EQ(bar->sliderFillBar->FillAmount(), 1.f);
    EXPECT_EQ(bar->sliderFillBar->color, bar->barFilledColor);
    EXPECT_FALSE(timer->IsPlaying()) << "no time-out lowers it";
}

TEST_F(ExpansionBarTest, BeforeTheTutorialIsDoneNoCoinsFlyAndARunOutTimerStartsOver) {
    // Runs the three-second timer out first, so the purchase meets a finished timer and has to
    // start it over.
    timer->Play();
    rt().StepSeconds(3.5);
    ASSERT_LE(timer->RemainingTime(), 0.f);
    int timeOuts = 0;
    // Added after that first time-out, so the count covers just the restarted run.
    Keep(timer->OnTimeOut.Add([&] { ++timeOuts; }));
    ExpansionManager::SetNumberOfAllExpansionsBought(4);
    Buy(5);
    EXPECT_TRUE(flight->flights.empty());
    // Without a flight to wait for, the fill and the timer are updated within the purchase event
    // itself.
    EXPECT_FLOAT_EQ(bar->sliderFillBar->FillAmount(), 0.4f) << "one step behind";
    EXPECT_EQ(bar->numberOfExpansionsText->text, "5/10");
    EXPECT_TRUE(timer->IsPlaying());
    EXPECT_FLOAT_EQ(timer->RemainingTime(), 3.f);
    // Just past the full three seconds, which shows that the restarted timer runs to its end and
    // fires once.
    rt().StepSeconds(3.2);
    EXPECT_EQ(timeOuts, 1) << "so the bar is lowered again";
}

}  // namespace
