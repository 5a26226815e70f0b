// The money on screen: the HUD counter that counts to each new amount and anchors the coin flights, and the
// coin flight that credits its waiting change exactly once, whether it lands or is torn down first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Bank/ParticleResourceDrop.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/ResourceComponent.h"
#include "src/Quenlo.Bank/TransationEffectWithSprites.h"
#include "src/Quenlo.Bank/UI/CurrencyHUD.h"

namespace bank_test {
namespace {

using engine::SceneObject;
using Quenlo::Bank::Resource;
using Quenlo::Bank::UIResourceComponent;
using Quenlo::Bank::Effects::ParticleResourceDrop;
using Quenlo::Bank::Effects::TransationEffectWithSprites;
using Quenlo::Bank::UI::CurrencyHUD;

constexpr double Dt = 0.125;  // exact in binary, so k frames are exactly k/8 s

// Gives each test a resource whose anchor has no transform yet. A counter supplies one in the
// tests that build it; the coin flight tests set it directly and need no HUD.
class PresentationTest : public engine::testing::RuntimeTest {
protected:
    PresentationTest() {
        rt().CreateScene("Main");
        money = rt().CreateAsset<Resource>("Money");
        anchor = rt().CreateAsset<UIResourceComponent>("MoneyAnchor");
        money->Add(anchor);
        money->icon = rt().CreateAsset<engine::Sprite>("CoinIcon");
    }

    // A counter on a screen canvas; built inactive so that its fields are set before its creation step.
    CurrencyHUD* Counter(float animationTime = 1.f, bool withPopAnimator = true) {
        auto& canvas = rt().CreateObject("HUD");
        canvas.AddComponent<engine::ui::RectTransform>();
        canvas.AddComponent<engine::ui::Canvas>();
        auto& o = rt().CreateObject("MoneyCounter", &canvas.GetTransform());
        o.SetActive(false);
        o.AddComponent<engine::ui::RectTransform>();
        auto& icon = rt().CreateObject("Icon", &o.GetTransform());
        icon.AddComponent<engine::ui::RectTransform>()->SetSizeDelta({40, 40});
        auto* image = icon.AddComponent<engine::ui::Image>();
        label = o.AddComponent<engine::ui::Text>();
        auto* hud = o.AddComponent<CurrencyHUD>();
        hud->text = label;
        hud->resource = money;
        hud->image = image;
        hud->animationTime = animationTime;
        // When this is off, coinPopupAnimator stays unset, which checks that a change is shown
        // without an animator as well.
        if (withPopAnimator) {
            // The controller declares the Pop trigger, so a test can tell from IsTriggerSet
            // whether the counter fired it.
            auto* controller = rt().CreateAsset<engine::AnimatorController>("CounterLook");
            controller->parameters.push_back({"Pop", engine::AnimatorParameterType::Trigger});
            animator = o.AddComponent<engine::Animator>();
            animator->SetController(controller);
            hud->coinPopupAnimator = animator;
        }
        o.SetActive(true);
        rt().Step(Dt);  // its start shows the amount
        return hud;
    }

    // Reads the label rather than the resource, since the text lags behind the amount while a
    // count runs.
    std::string Shown() const { return label->text; }

    Resource* money = nullptr;
    UIResourceComponent* anchor = nullptr;
    engine::ui::Text* label = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(PresentationTest, TheCounterAnchorsTheCoinsShowsTheAmountAndShowsTheIcon) {
    // Set before the counter exists, so the text has to come from the counter's start and not from
    // a change event.
    money->SetCurrentValue(1500);
    CurrencyHUD* hud = Counter();
    ASSERT_NE(anchor->UITransform(), nullptr);
    // The counter hands its icon's transform to the anchor, which makes the icon the place that
    // flying coins head for.
    EXPECT_EQ(anchor->UITransform(), &hud->image->GetTransform());
    EXPECT_EQ(hud->image->sprite.Get(), money->Icon());
    EXPECT_EQ(Shown(), "1,500");  // kilo formatting groups the thousands
    // UpdateText is called directly so that the new setting shows without a change of the amount.
    hud->useKiloFormatting = false;
    hud->UpdateText(1500);
    EXPECT_EQ(Shown(), "1500");
}

// The text shows the old amount plus the elapsed share of the difference, while the resource
// itself holds the new amount from the start.
TEST_F(PresentationTest, AChangeCountsLinearlyOnTheScaledClockAndPopsEachTime) {
    money->SetCurrentValue(100);
    CurrencyHUD* hud = Counter();
    std::vector<int32_t> added;
    Keep(hud->OnCurrencyAdd.Add([&](int32_t n) { added.push_back(n); }));

    struct Case {
        // Only the trace message uses from. Each case has to begin at the amount the previous one
        // ended on, so the order of the cases matters.
        int32_t from, to;
        // Frames are counted from the change and must not fall within a case, because the loop
        // only steps forward.
        std::vector<std::pair<int, std::string>> afterFrames;  // frames stepped so far, text shown
        std::vector<int32_t> added;
    };
    // On the way down, 3 frames take 37.5 off 200, and the 162.5 that remains shows as 162.
    const std::vector<Case> cases = {
        // Up by 100 over 1 s: 12.5 per 1/8 s, truncated toward zero; the target once a frame reaches 1 s.
        {100, 200, {{0, "100"}, {1, "112"}, {2, "125"}, {4, "150"}, {7, "187"}, {8, "200"}, {9, "200"}}, {100}},
        // Down: counts down and adds nothing.
        {200, 100, {{0, "200"}, {1, "187"}, {3, "162"}, {8, "100"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        added.clear();
        // Clears any pop left from before, so that the check below sees only the one this change
        // causes.
        animator->ResetTrigger("Pop");
        money->SetCurrentValue(c.to);
        EXPECT_TRUE(animator->IsTriggerSet("Pop"));
        // The whole difference is reported when the change is made, not bit by bit as the count
        // proceeds.
        EXPECT_EQ(added, c.added);
        // Carried from one checkpoint to the next: going from the entry for 2 frames to the one
        // for 4 steps two more.
        int stepped = 0;
        for (const auto& [frames, text] : c.afterFrames) {
            for (; stepped < frames; ++stepped) rt().Step(Dt);
            EXPECT_EQ(Shown(), text) << "after " << frames << " frames";
        }
    }

    // A change during a count starts over from that change's old amount.
    money->SetCurrentValue(300);
    // After this frame the text is at 125, one eighth of the way from 100 to 300.
    rt().Step(Dt);
    // The running count is dropped. The resource already held 300, so the text jumps there from
    // 125, and the next frame adds 200 / 8 = 25.
    money->SetCurrentValue(500);
    EXPECT_EQ(Shown(), "300");
    rt().Step(Dt);
    EXPECT_EQ(Shown(), "325");

    // At time scale 0 the count stands still.
    rt().StepSeconds(2, Dt);
    // The two seconds stepped just before let the count to 500 finish, so the text starts this
    // part at rest.
    engine::Time::SetTimeScale(0.f);
    money->SetCurrentValue(1000);
    rt().StepFrames(5, Dt);
    EXPECT_EQ(Shown(), "500");
    // The time scale is shared engine state, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1.f);
}

TEST_F(PresentationTest, ACounterHidesAtZeroAndAChangeWhileHiddenShowsAtOnce) {
    money->SetCurrentValue(40);
    CurrencyHUD* hud = Counter();
    money->SetCurrentValue(0);
    // Longer than the 1 s count, so by now the text has reached 0 and the counter has switched its
    // own object off.
    rt().StepSeconds(1.5, Dt);
    EXPECT_FALSE(hud->Owner().ActiveSelf());
    EXPECT_EQ(Shown(), "0");

    // The counter has to go on hearing changes while its object is inactive, or nothing would
    // switch it back on.
    money->SetCurrentValue(5);  // no count while hidden
    EXPECT_TRUE(hud->Owner().ActiveSelf());
    EXPECT_EQ(Shown(), "5");

    // The same fall to zero, this time from 5 and with the setting off, leaves the object active.
    hud->hideWhenEmpty = false;
    money->SetCurrentValue(0);
    rt().StepSeconds(1.5, Dt);
    EXPECT_TRUE(hud->Owner().ActiveSelf());
}

// With an animation time of 0 both the count and OnCurrencyAdd are skipped: 10 plus 90 reads 100
// before another frame is stepped.
TEST_F(PresentationTest, WithoutAnAnimationTimeAChangeShowsAtOnceAndAddsNothing) {
    money->SetCurrentValue(10);
    CurrencyHUD* hud = Counter(0.f, false);
    int adds = 0;
    Keep(hud->OnCurrencyAdd.Add([&](int32_t) { ++adds; }));
    money->Gain(90);
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(adds, 0);
}

TEST_F(PresentationTest, ACounterWhoseResourceHasNoAnchorSaysSo) {
    // The list and the reference kept from an earlier lookup both have to go, or the counter could
    // still find the anchor.
    money->components.clear();
    money->uIResourceComponent.Reset(nullptr);
    Counter();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no UIResourceComponent"));
}

// Runs flights through the engine's own particle system, from a pile at the origin to a target 3
// units away.
class CoinFlightTest : public PresentationTest {
protected:
    CoinFlightTest() {
        money->SetCurrentValue(100);
        auto& db = rt().Service<engine::AssetDatabase>();
        // The six coins come from one burst with no start speed and no steady emission, so they
        // lie still until the drop moves them. Their lifetime of 30 s is longer than these tests
        // run, so no coin disappears by expiring.
        coins = db.AddTemplateDocument(R"({"id": "coins", "name": "Coins", "components": [
            {"type": "ParticleSystem", "fields": {"looping": false, "duration": 1, "startLifetime": 30,
              "startSpeed": 0, "rateOverTime": 0, "shapeRadius": 0.5, "simulationSpace": "World",
              "bursts": [{"time": 0, "count": 6}]}},
            {"type": "ParticleSystemRenderer"},
            {"type": "Quenlo.Bank.Effects.ParticleResourceDrop"}]})",
                                       "templates/coins.json");
        // Prints the first load problem if the template was rejected.
        EXPECT_NE(coins, nullptr) << (db.Problems().empty() ? "" : db.Problems().front().Text());
        effect = rt().CreateAsset<TransationEffectWithSprites>("CoinFlight");
        effect->particlesTemplate = coins;
        money->gainResourceEffect = effect;
        pile = &rt().CreateObject("Pile");
        pile->GetTransform().SetPosition({0, 0, 0});
        target = &rt().CreateObject("Target");
        target->GetTransform().SetPosition({3, 0, 0});
        anchor->SetUITransform(&target->GetTransform());
    }

    // Looked up afresh on each call, because a finished drop is destroyed and a stored pointer to
    // it would dangle.
    std::vector<ParticleResourceDrop*> Drops() { return rt().FindObjectsOfType<ParticleResourceDrop>(); }

    SceneObject* coins = nullptr;
    TransationEffectWithSprites* effect = nullptr;
    SceneObject* pile = nullptr;
    SceneObject* target = nullptr;
};

TEST_F(CoinFlightTest, AGainWaitsForTheCoinsToLandThenCreditsOnceAndTheDropGoes) {
    money->GainWithEffects(50, &pile->GetTransform());
    ASSERT_EQ(Drops().size(), 1u);
    engine::ParticleSystem* system = Drops()[0]->particle.Get();
    ASSERT_NE(system, nullptr);
    rt().StepSeconds(1.0, Dt);  // within the delay: the burst is out, nothing has moved to the target
    EXPECT_EQ(system->ParticleCount(), 6u);
    EXPECT_EQ(money->CurrentValue(), 100);

    rt().StepSeconds(2.0, Dt);  // 3 units at 35 units/s: all arrive within a few frames of the delay
    EXPECT_EQ(money->CurrentValue(), 150);
    EXPECT_TRUE(Drops().empty());
    // Two more seconds give a second credit the chance to show up; the amount must stay at 150.
    rt().StepSeconds(2.0, Dt);
    EXPECT_EQ(money->CurrentValue(), 150);
}

TEST_F(CoinFlightTest, AFlightTornDownBeforeItLandsStillCreditsExactlyOnce) {
    money->GainWithEffects(50, &pile->GetTransform());
    rt().Step(Dt);
    ASSERT_EQ(Drops().size(), 1u);
    rt().Destroy(&Drops()[0]->Owner());  // what a scene change right after a collection does
    // One frame lets the destruction go through. The callback is released along with the drop, and
    // that release applies the change.
    rt().Step(Dt);
    EXPECT_EQ(money->CurrentValue(), 150);
    rt().StepSeconds(3.0, Dt);
    EXPECT_EQ(money->CurrentValue(), 150);

    // Stopping a drop releases its callback the same way.
    money->GainWithEffects(7, &pile->GetTransform());
    // No frame is stepped between Stop and the check, so the credit has to happen within the call:
    // 150 + 7 = 157.
    Drops()[0]->Stop();
    EXPECT_EQ(money->CurrentValue(), 157);
    rt().StepSeconds(3.0, Dt);
    EXPECT_EQ(money->CurrentValue(), 157);
}

TEST_F(CoinFlightTest, ATargetGoneDuringTheDelayEndsTheDropAtOnceWithoutMovingACoin) {
    int finished = 0;
    engine::ParticleSystem* system = nullptr;
    std::vector<engine::Particle> before, atFinish;
    // Calls the effect directly so that the callback can count endings. It captures system by
    // reference; that pointer is still null here and must be set before the callback runs.
    effect->Play(&pile->GetTransform(), &target->GetTransform(), [&] {
        ++finished;
        system->GetParticles(atFinish);  // the drop is disposed of at the end of this frame
    });
    system = Drops()[0]->particle.Get();
    rt().StepSeconds(0.5, Dt);
    system->GetParticles(before);
    ASSERT_FALSE(before.empty());
    rt().Destroy(target);
    rt().StepSeconds(1.5, Dt);  // the delay has ended
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(atFinish.size(), before.size());
    // The coins have no speed of their own, so equal positions show that the drop did not start
    // pulling them.
    for (size_t i = 0; i < atFinish.size(); ++i) EXPECT_EQ(atFinish[i].position, before[i].position);
    rt().StepSeconds(1.0, Dt);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Drops().empty());
}

TEST_F(CoinFlightTest, AnEffectWhoseTemplateHasNoDropSaysSoAndTheChangeStillCommits) {
    auto& db = rt().Service<engine::AssetDatabase>();
    effect->particlesTemplate = db.AddTemplateDocument(R"({"id": "bare", "name": "Bare"})", "templates/bare.json");
    money->GainWithEffects(5, &pile->GetTransform());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "carries no ParticleResourceDrop"));
    // No frame is stepped before this check: with no drop to wait for, the 5 is credited within
    // GainWithEffects.
    EXPECT_EQ(money->CurrentValue(), 105);
}

}  // namespace
}  // namespace bank_test
