// Franchise income: the stored countdown across a restart and time spent closed, the edge event, the
// hidden button without income or during a transition, the paced payments and the countdown text.
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <vector>

#include "../MarketFixture.h"
#include "engine/services/Application.h"
#include "engine/storage/StoredSettings.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.SaveSystem/PersistentFloatBehaviour.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/NewMarkets/CollectFranchiseMoneyButton.h"
#include "src/game/NewMarkets/MarketStageManager.h"

using Quenlo::Tillbrook::NewMarkets::CollectFranchiseMoneyButton;
using Quenlo::Tillbrook::NewMarkets::MarketStageManager;

namespace {

constexpr double dt = 1.0 / 60.0;
constexpr const char* Key = "Franchise.Countdown";

// Two clocks drive these tests. rt() steps move the countdown frame by frame, while `wall` stands
// still until a test adds to it, which stands for time spent closed or in the background. Build
// makes the button and Forget removes it, so one test can go through several buttons.
class FranchiseTest : public markettest::MarketTest {
protected:
    FranchiseTest() {
        // The lambda reads `wall` through this fixture at each call, so a test only has to add to
        // the member and the application sees the new time.
        engine::Application::SetWallClock([this] { return wall; }, std::chrono::seconds(0));
    }
    // The installed clock captures this fixture. Left in place, it would read `wall` from a
    // destroyed object in whatever test runs next.
    ~FranchiseTest() override { engine::Application::UseSystemClock(); }

    // The button in a scene of its own: `amount` per collection, `cooldown` seconds between them.
    CollectFranchiseMoneyButton& Build(int32_t amount, float cooldown, float storedDefault = 100.f) {
        money = rt().CreateAsset<Quenlo::Bank::Resource>("Money");
        auto* market = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Market");
        auto* income = rt().CreateAsset<Quenlo::Upgrades::IntAttribute>("Income");
        income->Initialize(market);
        income->hasStaticValues = true;
        // One static value is enough, as no test here raises the market upgrade.
        income->staticAttributeValues = {amount};
        auto* wait = rt().CreateAsset<Quenlo::Upgrades::FloatAttribute>("Cooldown");
        wait->Initialize(market);
        wait->hasStaticValues = true;
        wait->staticAttributeValues = {cooldown};
        auto& object = rt().CreateObject("Franchise");
        // The object stays inactive until the references, texts and stored default are set, so
        // that activating it at the end finds everything wired.
        object.SetActive(false);
        auto* stored = object.AddComponent<Quenlo::SaveSystem::PersistentFloatBehaviour>();
        stored->key = Key;
        stored->defaultValue = storedDefault;
        button = object.AddComponent<CollectFranchiseMoneyButton>();
        button->persistentFloatBehaviour.Reset(stored);
        button->currency.Reset(money);
        button->moneyFromFranchisesAttribute.Reset(income);
        button->secsCooldownFranchisesAttribute.Reset(wait);
        auto& timer = rt().CreateObject("Timer", &object.GetTransform());
        timerText = timer.AddComponent<engine::ui::Text>();
        button->timerValueText.Reset(timerText);
        auto& look = rt().CreateObject("Look", &object.GetTransform());
        look.SetActive(false);
        object.SetActive(true);
        return *button;
    }
    // A missing key reads as -1, but the countdown itself can also run below zero, so the first
    // test asks HasKey when it needs to know that nothing was stored.
    float Stored() { return engine::StoredSettings::Current().GetFloat(Key, -1.f); }
    // Removes the button and what it stored, so the next one starts from its default.
    void Forget() {
        rt().Destroy(&button->Owner());
        rt().Step(dt);
        // Deleting comes after the step that completes the removal, so a value written up to then
        // goes too and cannot become the next button's starting time.
        engine::StoredSettings::Current().DeleteAll();
    }

    // A fixed start, so results do not depend on the day of the run: 24 * 365 * 50 = 438000 hours
    // after the clock's epoch.
    std::chrono::system_clock::time_point wall{std::chrono::hours(24 * 365 * 50)};
    // Set by Build, which has to run again after Forget or Restart before these are used.
    Quenlo::Bank::Resource* money = nullptr;
    CollectFranchiseMoneyButton* button = nullptr;
    engine::ui::Text* timerText = nullptr;
};

TEST_F(FranchiseTest, TheCountdownIsStoredAtTheSecondWriteThenEvery62ndAndResumesAfterARestart) {
    Build(50, 100.f);
    rt().Step(dt);  // Start, then the first write
    EXPECT_FALSE(engine::StoredSettings::Current().HasKey(Key));
    rt().Step(dt);
    const float second = Stored();
    EXPECT_NEAR(second, 100.f - 2 * dt, 1e-4);
    // Writes 3 to 63 must leave the stored value alone. The next one is write 2 + 62 = 64, when
    // the countdown has reached 100 - 64/60, about 98.93.
    rt().StepFrames(61);
    EXPECT_EQ(Stored(), second) << "no write between";
    rt().Step(dt);  // the 64th write
    const float sixtyFourth = Stored();
    EXPECT_NEAR(sixtyFourth, 100.f - 64 * dt, 1e-3);
    rt().StepFrames(30);  // lost on the restart: not stored yet

    engine::StoredSettings::Current().Save();
    // Moved while no frame runs, so the restored countdown must lose these 40 s in one go.
    wall += std::chrono::seconds(40);  // the game stays closed for 40 s
    Restart();
    rt().CreateScene("Market");
    Build(50, 100.f);
    rt().Step(dt);
    // The resumed value starts from the 64th write, not from the 30 frames after it: 98.93 - 40 -
    // 1/60 is about 58.92, and the text drops the fraction to show 00:58.
    EXPECT_NEAR(button->TimeUntilCollectAllowed(), sixtyFourth - 40.f - dt, 1e-3);
    EXPECT_EQ(timerText->text, "00:" + std::to_string(static_cast<int>(sixtyFourth - 40.f - dt)));
}

TEST_F(FranchiseTest, TimeInTheBackgroundCountsWhenTheGameReturns) {
    Build(50, 100.f);
    rt().StepFrames(2);
    const float before = button->TimeUntilCollectAllowed();
    engine::Application::NotifyPause(true);
    // The clock has to move between the two notifications to count as background time. No frame
    // runs before the check, so the 30 s must be taken off by the return itself: about 99.97
    // becomes 69.97.
    wall += std::chrono::seconds(30);
    engine::Application::NotifyPause(false);
    EXPECT_NEAR(button->TimeUntilCollectAllowed(), before - 30.f, 1e-3);
}

TEST_F(FranchiseTest, ReachingZeroAllowsTheCollectionOnceAndShowsTheAmount) {
    Build(125, 100.f, 0.25f);
    int allowed = 0;
    On(CollectFranchiseMoneyButton::OnCollectAllowed, [&] { ++allowed; });
    auto moneyLabel = rt().CreateObject("Money", &button->GetTransform()).AddComponent<engine::ui::Text>();
    button->moneyValueText.Reset(moneyLabel);
    button->moneyPrefix = "+";
    // One long step overshoots zero: 0.25 - 0.3 = -0.05. The five frames after it stay below zero,
    // so a count of 1 shows that the event marks the crossing and does not repeat while collecting
    // is allowed.
    rt().Step(0.3);
    EXPECT_NEAR(button->TimeUntilCollectAllowed(), -0.05f, 1e-5) << "the countdown runs on below zero";
    rt().StepFrames(5);
    EXPECT_EQ(allowed, 1);
    EXPECT_TRUE(button->CanCollectNow());
    EXPECT_TRUE(CollectFranchiseMoneyButton::CanCollectNowAny);
    EXPECT_TRUE(button->IsShown());
    EXPECT_EQ(moneyLabel->text, "+125");
    EXPECT_TRUE(moneyLabel->Owner().ActiveSelf());
    EXPECT_FALSE(timerText->Owner().ActiveSelf());
}

TEST_F(FranchiseTest, WithoutIncomeOrDuringATransitionTheButtonHidesAndCannotCollect) {
    int allowed = 0;  // heard until the fixture ends, so it outlives the block
    {
        Build(0, 100.f, 0.5f);
        On(CollectFranchiseMoneyButton::OnCollectAllowed, [&] { ++allowed; });
        // Twice the 0.5 s countdown, so it has certainly run out; the missing income alone keeps
        // the event silent and the button hidden.
        rt().StepSeconds(1.0);
        EXPECT_EQ(allowed, 0);
        EXPECT_FALSE(button->IsShown());
        EXPECT_FALSE(button->CanCollectNow());
    }
    Forget();
    // A default of 0 falls below zero on the first step, which makes the button ready without a
    // long wait.
    Build(40, 100.f, 0.f);
    rt().Step(dt);
    ASSERT_TRUE(button->CanCollectNow());
    // Raised directly, with no manager in the scene: the button has to react to the event alone
    // and report an income of 0.
    MarketStageManager::OnTransitionStart.Invoke();
    rt().Step(dt);
    EXPECT_EQ(button->MoneyFromFranchises(), 0);
    EXPECT_FALSE(button->IsShown());
    const int32_t before = money->CurrentValue();
    button->TryCollectMoneyNow();
    // Payments are spread over about a second, so waiting two would reveal one that was started by
    // mistake.
    rt().StepSeconds(2.0);
    EXPECT_EQ(money->CurrentValue(), before);
}

TEST_F(FranchiseTest, ACollectionPaysTenStepsAndTheLastCarriesTheRemainder) {
    struct Case {
        int32_t amount;
        std::vector<int32_t> steps;
    };
    // Each step pays amount / 10 in whole numbers and the last adds what is left: 125 gives nine
    // times 12 = 108, then 17. With 7 the first nine steps pay 0 and still raise the resource
    // event, so they appear in the list.
    const std::vector<Case> cases = {{125, {12, 12, 12, 12, 12, 12, 12, 12, 12, 17}},
                                     {7, {0, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
                                     {10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        Build(c.amount, 100.f, 0.f);
        rt().Step(dt);
        std::vector<int32_t> paid;
        // Records the difference of each update instead of the final sum, so the size and number
        // of the steps can be compared.
        money->OnUpdateResource.Add(money, [&](int32_t old, int32_t now) { paid.push_back(now - old); });
        std::vector<int32_t> reported;
        On(CollectFranchiseMoneyButton::OnCollectedMoney, [&](int32_t amount) { reported.push_back(amount); });
        const int32_t before = money->CurrentValue();
        button->TryCollectMoneyNow();
        EXPECT_FALSE(button->CanCollectNow()) << "the countdown restarts at once";
        EXPECT_NEAR(button->TimeUntilCollectAllowed(), 100.f, 1e-3);
        rt().StepSeconds(0.5);
        EXPECT_LT(paid.size(), 10u) << "paced over a second";
        rt().StepSeconds(1.0);
        EXPECT_EQ(paid, c.steps);
        EXPECT_EQ(money->CurrentValue() - before, c.amount);
        // Ten payments, but a single report that carries the whole amount.
        EXPECT_EQ(reported, std::vector<int32_t>{c.amount});
        EXPECT_FALSE(CollectFranchiseMoneyButton::CanCollectNowAny);
        // Both listeners capture vectors local to this pass. The resource's is cleared here; the
        // other is undone through the last entry of `undo`, which On added, and then popped so
        // that it is not undone twice.
        money->OnUpdateResource.Clear();
        undo.back()();
        undo.pop_back();
        Forget();
    }
}

TEST_F(FranchiseTest, TheCountdownTextShowsTotalMinutes) {
    Build(50, 4000.f, 3725.4f);
    button->timerPrefix = "in ";
    // The prefix was set after the button was built, so the text is refreshed by hand without
    // stepping. 3725.4 s is 62 * 60 = 3720 plus 5.4, hence 62:05, with no hours part.
    button->UpdateButtonVisual();
    EXPECT_EQ(timerText->text, "in 62:05");
    EXPECT_TRUE(timerText->Owner().ActiveSelf());
}

}  // namespace
