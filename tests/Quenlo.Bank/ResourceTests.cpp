/*
 * Checks how a resource's amount is stored, changed, announced and held back by effects, and that
 * a currency of the same name shares it. The base fixture creates the resource and records its
 * events as lines of text, so one list comparison covers both the values and their order. For
 * changes with effects, a timed flight on its own scene object takes the place of particles: it
 * reports after 1.5 s, or not at all if its object is destroyed first, and the resource must apply
 * the change once either way. Amounts live in the stored settings, so several tests compare the
 * resource with the store.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Bank/Currency.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/ResourceComponent.h"

namespace bank_test {
namespace {

using engine::StoredSettings;
using Quenlo::Bank::Currencies;
using Quenlo::Bank::Currency;
using Quenlo::Bank::Resource;
using Quenlo::Bank::UIResourceComponent;
using Action = Quenlo::Bank::Effects::TransationEffect::Action;

// These are the two ends of the range at which sums must stop.
constexpr int32_t Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Min = std::numeric_limits<int32_t>::min();

// Flies for 1.5 s on its own scene object, then reports; destroying the object ends the flight early.
class Flight : public engine::Behaviour {
public:
    void Launch(Action onFinished) { StartRoutine(Fly(std::move(onFinished))); }

private:
    // Takes the callback by value so that the suspended routine still owns it after Launch has
    // returned. Destroying the object earlier drops the routine and its callback, uncalled.
    engine::Routine Fly(Action onFinished) {
        co_await engine::Seconds{1.5};
        if (onFinished) onFinished();
    }
};

// Funnels all eight overloads into Start, so a test sees the two ends and whether a callback came
// along, whichever overload the resource calls. The resource and the two numbers are ignored.
class FlyingEffect : public Quenlo::Bank::Effects::TransationEffect {
public:
    struct PlayCall {
        engine::Transform* from;
        engine::Transform* to;
        // True when the caller waits for the arrival, as a change with effects does; the plain
        // effect calls leave it false.
        bool withCallback;
    };
    std::vector<PlayCall> plays;
    // Refers to the object of the latest flight without owning it; a test uses it to cut that
    // flight short.
    engine::SceneObject* lastFlight = nullptr;

    void Play(engine::Transform* from, engine::Transform* to) override { Start(from, to, nullptr); }
    void Play(engine::Transform* from, engine::Transform* to, Resource*) override { Start(from, to, nullptr); }
    void Play(engine::Transform* from, engine::Transform* to, Action done) override { Start(from, to, done); }
    void Play(engine::Transform* from, engine::Transform* to, Resource*, Action done) override {
        Start(from, to, done);
    }
    void Play(engine::Transform* from, engine::Transform* to, float, float) override { Start(from, to, nullptr); }
    void Play(engine::Transform* from, engine::Transform* to, Resource*, float, float) override {
        Start(from, to, nullptr);
    }
    void Play(engine::Transform* from, engine::Transform* to, float, float, Action done) override {
        Start(from, to, done);
    }
    void Play(engine::Transform* from, engine::Transform* to, Resource*, float, float, Action done) override {
        Start(from, to, done);
    }

private:
    void Start(engine::Transform* from, engine::Transform* to, Action done) {
        // Has to come before the move below, after which done no longer tells whether there was a
        // callback. Only that fact is kept: a copy of the callback stored here would outlive the
        // flight and could hold back the change that its release applies.
        plays.push_back({from, to, static_cast<bool>(done)});
        lastFlight = &engine::Runtime::Current().CreateObject("Flight");
        lastFlight->AddComponent<Flight>()->Launch(std::move(done));
    }
};

class ResourceTest : public engine::testing::RuntimeTest {
protected:
    Resource* Money(int32_t initial = 0) {
        auto* money = rt().CreateAsset<Resource>("Money");
        // This is the amount reported while nothing is stored; setting it writes nothing to the
        // settings.
        money->initialValue = initial;
        return money;
    }

    // Every layer of a write, as text, in the order raised.
    void Record(Resource& r) {
        Keep(r.OnUpdateSave.Add([this](int32_t a, int32_t b) { calls.push_back(fmt("save", a, b)); }));
        r.OnUpdateResource.Add(&r, [this](int32_t a, int32_t b) { calls.push_back(fmt("update", a, b)); });
        // This event is static and the handler writes to the fixture, so the token is kept for the
        // destructor to remove.
        anyToken =
            Resource::OnAnyUpdateResource
                .Add([this](Resource* res, int32_t a, int32_t b) { calls.push_back(fmt("any " + res->Name(), a, b)); })
                .Release();
        Keep(r.OnUpdateResourceEditorEvent.AddListener([this] { calls.push_back("editor update"); }));
        Keep(r.OnGainResourceEditorEvent.AddListener([this] { calls.push_back("editor gain"); }));
        Keep(r.OnSpentResourceEditorEvent.AddListener([this] { calls.push_back("editor spent"); }));
    }
    static std::string fmt(const std::string& what, int32_t a, int32_t b) {
        return what + " " + std::to_string(a) + " " + std::to_string(b);
    }
    ~ResourceTest() override { Resource::OnAnyUpdateResource.Remove(anyToken); }

    std::vector<std::string> calls;
    engine::EventToken anyToken;
};

TEST_F(ResourceTest, GainStoresUnderTheBankKeyFlushesAndRaisesEveryLayerInOrder) {
    Resource* money = Money(10);
    EXPECT_EQ(money->SaveKey(), "Bank_Money");
    EXPECT_EQ(money->CurrentValue(), 10);
    Record(*money);

    money->Gain(5);
    // The save layer gives 0 as the old value because nothing is stored yet, while the update
    // layers give the initial amount of 10.
    EXPECT_EQ(calls, (std::vector<std::string>{"save 0 15", "update 10 15", "any Money 10 15", "editor update",
                                               "editor gain"}));
    EXPECT_EQ(StoredSettings::Current().GetInt("Bank_Money"), 15);
    EXPECT_FALSE(StoredSettings::Current().HasUnsavedChanges());

    // Flushed at once: a crash right after the write keeps it.
    Crash();
    // The default of -1 tells a lost write apart from a stored one.
    EXPECT_EQ(StoredSettings::Current().GetInt("Bank_Money", -1), 15);
}

TEST_F(ResourceTest, SpendHasNoLowerBoundAndAnUnchangedWriteStillRaisesAndFlushes) {
    Resource* money = Money();
    money->SetCurrentValue(15);
    Record(*money);

    // 15 - 20 is stored as -5, so a caller that wants a floor at zero has to check the amount
    // first.
    money->Spend(20);
    EXPECT_EQ(money->CurrentValue(), -5);
    EXPECT_EQ(calls, (std::vector<std::string>{"save 15 -5", "update 15 -5", "any Money 15 -5", "editor update",
                                               "editor spent"}));

    calls.clear();
    StoredSettings::Current().SetInt("Unrelated", 1);  // something pending that the write's flush takes along
    // Writing the same value again still raises the save and update layers, but neither gain nor
    // spent, which belong to Gain and Spend.
    money->SetCurrentValue(-5);
    EXPECT_EQ(calls, (std::vector<std::string>{"save -5 -5", "update -5 -5", "any Money -5 -5", "editor update"}));
    EXPECT_FALSE(StoredSettings::Current().HasUnsavedChanges());
}

TEST_F(ResourceTest, ResetWritesZeroThenForgetsTheKey) {
    Resource* money = Money(3);
    money->SetCurrentValue(7);
    Record(*money);

    money->ResetResource();
    // Entry 0 is the save layer and entry 1 the update. It announces 0, not the initial amount of
    // 3.
    EXPECT_EQ(calls[1], "update 7 0");
    EXPECT_FALSE(StoredSettings::Current().HasKey("Bank_Money"));
    // With the key gone, reading falls back to the initial amount, so the resource ends at 3
    // although 0 was the last value announced.
    EXPECT_EQ(money->CurrentValue(), 3);
}

TEST_F(ResourceTest, SumsSaturateInsteadOfWrappingAround) {
    Resource* money = Money();
    money->SetCurrentValue(Max - 1);
    // The sum would be 2147483651, more than 32 bits can hold with a sign, so it stops at Max.
    money->Gain(5);
    EXPECT_EQ(money->CurrentValue(), Max);
    money->Gain(Max);
    EXPECT_EQ(money->CurrentValue(), Max);

    money->SetCurrentValue(Min + 1);
    money->Spend(5);
    EXPECT_EQ(money->CurrentValue(), Min);
    money->SetCurrentValue(0);
    money->Spend(Min);  // spending the most negative amount gains, up to the limit
    // 0 minus the lowest value is 2147483648, just one above Max, hence the clamp.
    EXPECT_EQ(money->CurrentValue(), Max);
}

TEST_F(ResourceTest, DataComponentsAreFoundByTypeAndNameInListOrder) {
    Resource* money = Money();
    // Asked before there are components. This null answer must not be remembered, or the same call
    // further down would miss the one added since.
    EXPECT_EQ(money->UIResourceComponent(), nullptr);

    auto* first = rt().CreateAsset<UIResourceComponent>("Hud");
    auto* second = rt().CreateAsset<UIResourceComponent>("Other");
    auto* visual = rt().CreateAsset<Quenlo::Bank::VisualRepresentation>("Coin");
    // Goes in ahead of the others, so a lookup by type has to step over it. Its name alone is not
    // enough either: asking for "Coin" as a UIResourceComponent gives null.
    money->Add(visual);
    money->Add(first);
    money->Add(second);

    EXPECT_EQ(money->GetComponent<UIResourceComponent>(), first);
    EXPECT_EQ(money->GetComponent<UIResourceComponent>("Other"), second);
    EXPECT_EQ(money->GetComponent<UIResourceComponent>("Coin"), nullptr);
    Quenlo::Bank::VisualRepresentation* found = nullptr;
    EXPECT_TRUE(money->TryGetComponent(found));
    EXPECT_EQ(found, visual);
    // Looked up again once components exist, then kept.
    EXPECT_EQ(money->UIResourceComponent(), first);
    EXPECT_EQ(money->uIResourceComponent.Get(), first);
}

// Shares one effect between gains and spends and anchors the resource to a HUD object, so that
// both ends of a flight can be compared.
class EffectTest : public ResourceTest {
protected:
    EffectTest() {
        money = Money(100);
        effect = rt().CreateAsset<FlyingEffect>("Coins");
        money->gainResourceEffect = effect;
        money->spentResourceEffect = effect;
        auto* anchor = rt().CreateAsset<UIResourceComponent>("Hud");
        hud = &rt().CreateObject("MoneyIcon");
        anchor->SetUITransform(&hud->GetTransform());
        money->Add(anchor);
        pile = &rt().CreateObject("Pile");
    }

    Resource* money;
    FlyingEffect* effect;
    engine::SceneObject* hud;
    engine::SceneObject* pile;
};

TEST_F(EffectTest, AChangeWithEffectsWaitsForTheArrival) {
    money->GainWithEffects(4, &pile->GetTransform());
    ASSERT_EQ(effect->plays.size(), 1u);
    EXPECT_EQ(effect->plays[0].from, &pile->GetTransform());
    EXPECT_EQ(effect->plays[0].to, &hud->GetTransform());
    EXPECT_EQ(money->CurrentValue(), 100);
    // The flight takes 1.5 s, so 1.0 s is too early and 2.0 s is enough: the change from 100 to
    // 104 falls into the second step.
    rt().StepSeconds(1.0);
    EXPECT_EQ(money->CurrentValue(), 100);
    rt().StepSeconds(1.0);
    EXPECT_EQ(money->CurrentValue(), 104);

    money->SpentWithEffects(30, &pile->GetTransform());
    // Spending flies the other way, from the HUD to the pile, and ends at 104 - 30 = 74.
    EXPECT_EQ(effect->plays[1].from, &hud->GetTransform());
    EXPECT_EQ(effect->plays[1].to, &pile->GetTransform());
    rt().StepSeconds(2.0);
    EXPECT_EQ(money->CurrentValue(), 74);

    // The plain effect calls touch no amount.
    money->GainEffects(&pile->GetTransform());
    rt().StepSeconds(2.0);
    EXPECT_EQ(money->CurrentValue(), 74);
    EXPECT_FALSE(effect->plays.back().withCallback);
}

TEST_F(EffectTest, AChangeWhoseEffectIsTornDownBeforeItArrivesIsStillApplied) {
    money->GainWithEffects(4, &pile->GetTransform());
    rt().StepSeconds(0.5);
    // At 0.5 s the callback goes away without having been called, so the resource has to apply the
    // change when the callback is released.
    rt().Destroy(effect->lastFlight);
    rt().StepFrames(1);
    EXPECT_EQ(money->CurrentValue(), 104);
    rt().StepSeconds(2.0);
    EXPECT_EQ(money->CurrentValue(), 104);  // once only
}

TEST_F(EffectTest, WithoutAnEffectOrAnAnchorTheChangeIsAppliedAtOnce) {
    // Only the spending effect is taken away. The gain below still has its effect and is applied
    // at once for the other reason, the missing anchor.
    money->spentResourceEffect = nullptr;
    money->SpentWithEffects(10, &pile->GetTransform());
    EXPECT_EQ(money->CurrentValue(), 90);

    rt().Destroy(hud);  // the HUD icon is gone: no anchor to fly to
    rt().StepFrames(1);
    money->GainWithEffects(5, &pile->GetTransform());
    EXPECT_EQ(money->CurrentValue(), 95);
    // Neither change started a flight, and 100 - 10 + 5 = 95 was reached without waiting.
    EXPECT_TRUE(effect->plays.empty());
}

TEST_F(ResourceTest, ACurrencySharesTheStoredAmountOfAResourceNamedAlike) {
    Resource* money = Money();
    auto* registry = rt().CreateAsset<Currencies>("Currencies");
    // The key follows from the name, so this currency uses the same stored entry as the resource.
    auto* currency = rt().CreateAsset<Currency>("Money");
    currency->Initialize(registry, 0);
    EXPECT_EQ(currency->SaveKey(), money->SaveKey());

    Keep(currency->OnUpdateCurrency.Add([this](int32_t a, int32_t b) { calls.push_back(fmt("update", a, b)); }));
    Keep(currency->OnUpdateCurrencyEditorEvent.AddListener([this] { calls.push_back("editor update"); }));
    Keep(registry->OnUpdateCurrency.AddListener([this] { calls.push_back("registry update"); }));
    // This event and the next are static, so their tokens are removed at the end of the test,
    // while the list their handlers write to still exists.
    auto any = Currencies::OnAnyCurrencyUpdate.Add([this](int32_t a, int32_t b) { calls.push_back(fmt("any", a, b)); });
    auto custom = Currencies::OnCustomCurrencyUpdate.Add(
        [this](Currency* c, int32_t a, int32_t b) { calls.push_back(fmt("custom " + c->Name(), a, b)); });
    Keep(currency->OnGainCurrencyEditorEvent.AddListener([this] { calls.push_back("editor gain"); }));
    Keep(registry->OnGainCurrency.AddListener([this] { calls.push_back("registry gain"); }));

    currency->Gain(8);
    // The update goes out completely before the gain, and in both the currency's own events come
    // before the registry's.
    EXPECT_EQ(calls, (std::vector<std::string>{"update 0 8", "editor update", "registry update", "any 0 8",
                                               "custom Money 0 8", "editor gain", "registry gain"}));
    EXPECT_EQ(money->CurrentValue(), 8);
    // Written through the resource and read through the currency: 8 - 3 = 5 comes out only if
    // neither holds on to an amount of its own.
    money->Spend(3);
    EXPECT_EQ(currency->CurrentValue(), 5);
    Currencies::OnAnyCurrencyUpdate.Remove(any);
    Currencies::OnCustomCurrencyUpdate.Remove(custom);
}

}  // namespace
}  // namespace bank_test
