/*
 * Runs a countdown that, once it reaches zero, lets the player collect the franchise income.
 * Update lowers the countdown through SetTimeUntilCollectAllowed, which raises the events that
 * repaint the button and start its pulse. The countdown is saved now and then together with a
 * wall-clock stamp, and Start and resuming from a pause use that stamp to subtract the time spent
 * away. A tap starts a routine that pays in steps and restarts the countdown at once, while the
 * collected event follows when the last step is over. The events are static, so every instance
 * hears them.
 */
#include "src/game/NewMarkets/CollectFranchiseMoneyButton.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/services/Application.h"
#include "engine/storage/StoredSettings.h"
#include "src/Quenlo.Utils/QenNumberExtensions.h"
#include "src/game/NewMarkets/MarketStageManager.h"

namespace Quenlo::Tillbrook::NewMarkets {

namespace {
// Wall-clock time rather than game time, because the stamp has to stay comparable after the
// application has been closed and reopened.
double NowSeconds() { return std::chrono::duration<double>(engine::Application::UtcNow().time_since_epoch()).count(); }
}  // namespace

int32_t CollectFranchiseMoneyButton::MoneyFromFranchises() {
    // Reporting 0 during a market transition also makes CanCollectNow() false, so no new
    // collection can begin. Nothing in this class clears the flag again.
    if (inTransition) return 0;
    auto* attribute = moneyFromFranchisesAttribute.Get();
    return attribute ? attribute->Value() : 0;
}

float CollectFranchiseMoneyButton::FranchiseMoneyCooldown() {
    auto* attribute = secsCooldownFranchisesAttribute.Get();
    return attribute ? attribute->Value() : 0.f;
}

float CollectFranchiseMoneyButton::TimeUntilCollectAllowed() {
    // FLT_MAX marks a countdown that has not been loaded. Without a stored behaviour it becomes 0,
    // which makes the money collectable straight away.
    if (cacheTimeUntilCollectAllowed == FLT_MAX) {
        auto* stored = persistentFloatBehaviour.Get();
        cacheTimeUntilCollectAllowed = stored ? stored->Load() : 0.f;
    }
    return cacheTimeUntilCollectAllowed;
}

// All changes to the countdown pass through here, whether from a frame, a reset or time spent
// away, so the crossing check, the saving and the repaint apply to each of them.
void CollectFranchiseMoneyButton::SetTimeUntilCollectAllowed(float value) {
    const float old = TimeUntilCollectAllowed();
    // Fires only on the step from above zero to zero or below, so a countdown that keeps falling
    // into negative values does not announce itself every frame. The cache still holds the old
    // value here, so CollectAllowed repaints as if still waiting; the OnTimerUpdated call below
    // repaints with the new one.
    if (value <= 0.f && old > 0.f && MoneyFromFranchises() >= 1) OnCollectAllowed.Invoke();
    cacheTimeUntilCollectAllowed = value;
    // Limits how often storage is written. With both fields at 60, the first call raises the delay
    // to 61 and the second saves and sets it to 0; after that 61 calls count up and the 62nd
    // saves.
    if (saveFrameDelay > saveCount) {
        saveFrameDelay = 0;
        StoreCountdown(value);
    } else {
        ++saveFrameDelay;
    }
    if (std::fabs(old - value) > FLT_MIN) OnTimerUpdated.Invoke(value);
}

bool CollectFranchiseMoneyButton::IsThereMoneyToCollect() {
    if (inTransition) return false;
    auto* attribute = moneyFromFranchisesAttribute.Get();
    return attribute && attribute->Value() > 0;
}

void CollectFranchiseMoneyButton::Awake() {
    OnCollectAllowed.Add(this, &CollectFranchiseMoneyButton::CollectAllowed);
    OnCollectedMoney.Add(this, &CollectFranchiseMoneyButton::CollectedMoney);
    // UpdateButtonVisual is overloaded, so the cast picks the float version that matches the
    // event. OnDestroy has to name the same overload to remove it.
    OnTimerUpdated.Add(this, static_cast<void (CollectFranchiseMoneyButton::*)(float)>(
                                 &CollectFranchiseMoneyButton::UpdateButtonVisual));
    MarketStageManager::OnTransitionStart.Add(this, &CollectFranchiseMoneyButton::TransitionStart);
    if (auto* money = currency.Get()) uIResourceComponent.Reset(money->UIResourceComponent());
    if (auto* button = collectButton.Get())
        button->onClick.AddListener(this, &CollectFranchiseMoneyButton::TryCollectMoneyNow);
}

void CollectFranchiseMoneyButton::OnDestroy() {
    // These events are static and outlive the button, so a handler left behind would be called on
    // a destroyed object.
    OnCollectAllowed.Remove(this, &CollectFranchiseMoneyButton::CollectAllowed);
    OnCollectedMoney.Remove(this, &CollectFranchiseMoneyButton::CollectedMoney);
    OnTimerUpdated.Remove(this, static_cast<void (CollectFranchiseMoneyButton::*)(float)>(
                                    &CollectFranchiseMoneyButton::UpdateButtonVisual));
    MarketStageManager::OnTransitionStart.Remove(this, &CollectFranchiseMoneyButton::TransitionStart);
    if (auto* button = collectButton.Get())
        button->onClick.RemoveListener(this, &CollectFranchiseMoneyButton::TryCollectMoneyNow);
    pulse.Kill();
}

void CollectFranchiseMoneyButton::Start() {
    // Time spent away is subtracted before the first paint, so the button does not briefly show
    // the old countdown.
    ApplyTimeSinceStamp();
    UpdateButtonVisual();
    // A countdown that was already at or below zero when loaded never crosses zero, so the event
    // has to be raised here.
    if (CanCollectNow()) OnCollectAllowed.Invoke();
}

void CollectFranchiseMoneyButton::Update() {
    // The countdown is not clamped and runs on below zero. That does no harm to the next round,
    // since ResetTimer assigns the full cooldown instead of adding to what is left.
    SetTimeUntilCollectAllowed(TimeUntilCollectAllowed() - engine::Time::DeltaTime());
}

void CollectFranchiseMoneyButton::OnApplicationPause(bool paused) {
    // Saves at once, past the call counter, so that the stamp marks the moment of the pause and
    // the resume subtracts just the time since then.
    if (paused)
        StoreCountdown(TimeUntilCollectAllowed());
    else
        ApplyTimeSinceStamp();
}

// Derived from the countdown's own key, so each stored countdown has its own stamp. Without a
// stored behaviour it is empty, which is why both users check for one first.
std::string CollectFranchiseMoneyButton::StampKey() const {
    auto* stored = persistentFloatBehaviour.Get();
    return stored ? stored->Key() + ".SavedAt" : std::string();
}

void CollectFranchiseMoneyButton::StoreCountdown(float value) {
    auto* stored = persistentFloatBehaviour.Get();
    if (!stored) return;
    // The value and its stamp are written together; a newer value beside an older stamp would have
    // the time between them subtracted twice.
    stored->Save(value);
    char text[64];
    // Writes fixed notation with three decimals, independent of the locale, so that from_chars can
    // read it back under any language setting.
    auto [end, error] = std::to_chars(text, text + sizeof text, NowSeconds(), std::chars_format::fixed, 3);
    if (error == std::errc{})
        engine::StoredSettings::Current().SetString(StampKey(), std::string_view(text, end - text));
}

// Leaves the countdown alone when there is no stamp yet or its text does not parse. Otherwise the
// time since the stamp comes off: 300 s stored 120 s ago leaves 180 s.
void CollectFranchiseMoneyButton::ApplyTimeSinceStamp() {
    if (!persistentFloatBehaviour.Get()) return;
    const std::string key = StampKey();
    auto& settings = engine::StoredSettings::Current();
    if (!settings.HasKey(key)) return;
    const std::string text = settings.GetString(key);
    double then = 0.0;
    auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), then);
    if (error != std::errc{}) return;
    // A clock set back counts as no time passed.
    ApplyTimePassedOffline(static_cast<float>(std::max(0.0, NowSeconds() - then)));
    // Moves the stamp to now, so the same absence is not subtracted again at the next start or
    // resume.
    StoreCountdown(TimeUntilCollectAllowed());
}

void CollectFranchiseMoneyButton::TryCollectMoneyNow() {
    if (!CanCollectNow()) return;
    // The amount is read here and handed to the routine, so a later change of the attribute does
    // not alter a payout under way. It is spread over 10 steps within one second.
    StartRoutine(CallEffects(10, MoneyFromFranchises(), 1.f));
    // Restarts the countdown without waiting for the payout, so with a cooldown above zero a
    // second tap during the steps is refused by CanCollectNow().
    ResetTimer();
}

void CollectFranchiseMoneyButton::ResetTimer() {
    SetTimeUntilCollectAllowed(FranchiseMoneyCooldown());
    OnTimerReset.Invoke();
}

void CollectFranchiseMoneyButton::ApplyTimePassedOffline(float timePassedDuringPause) {
    SetTimeUntilCollectAllowed(TimeUntilCollectAllowed() - timePassedDuringPause);
}

engine::Routine CollectFranchiseMoneyButton::CallEffects(int32_t interactions, int32_t money, float seconds) {
    // At least one step, which keeps the divisions below from dividing by zero.
    const int32_t steps = std::max(interactions, 1);
    const int32_t share = money / steps;
    for (int32_t i = 0; i < steps; ++i) {
        // For 57 in 10 steps the share is 5, so nine steps pay 45 and the last pays 12. For 7 the
        // share is 0 and the last step pays all of it.
        PayStep(i == steps - 1 ? money - share * (steps - 1) : share);
        // The last step waits too, so OnCollectedMoney comes a full `seconds` after the start and
        // not with the final payment.
        co_await engine::Seconds{seconds / static_cast<float>(steps)};
    }
    OnCollectedMoney.Invoke(money);
}

void CollectFranchiseMoneyButton::PayStep(int32_t amount) {
    auto* money = currency.Get();
    if (!money) return;
    auto* anchor = uIResourceComponent.Get();
    auto* effect = currencyEffect.Get();
    // The flying effect needs a place on screen to head for; without the effect or that target the
    // amount is added to the resource directly.
    if (effect && anchor && anchor->UITransform())
        effect->Play(&GetTransform(), anchor->UITransform(), money, money->PendingChange(amount, true));
    else
        money->Gain(amount);
}

void CollectFranchiseMoneyButton::UpdateButtonVisual() {
    if (!IsThereMoneyToCollect()) {
        HideInstant();
        return;
    }
    Show();
    // Taken once, so the shine, the labels and the button's tappable state agree within one
    // repaint.
    const bool can = CanCollectNow();
    if (auto* fill = radialFillImage.Get())
        fill->SetFillAmount(1.f - TimeUntilCollectAllowed() / FranchiseMoneyCooldown());
    if (auto* button = collectButton.Get()) button->SetInteractable(can);
    for (auto& shine : shineVisuals)
        if (auto* o = shine.Get()) o->SetActive(can);
    if (auto* label = moneyValueText.Get()) label->Owner().SetActive(can);
    if (auto* label = timerValueText.Get()) label->Owner().SetActive(!can);
    if (can) {
        if (auto* label = moneyValueText.Get()) {
            const int32_t amount = MoneyFromFranchises();
            label->text = amount <= 0 ? std::string()
                                      : moneyPrefix + (useKiloFormatter ? QenNumberExtensions::KiloFormat(amount)
                                                                        : std::to_string(amount));
        }
    } else {
        UpdateTimerText();
    }
}

std::string CollectFranchiseMoneyButton::FormatCountdown(float seconds) {
    // Fractions are cut off, not rounded: 90.7 s reads "01:30", and the last part of a second
    // reads "00:00" while collecting is still refused. Negative values also read "00:00".
    const long long whole = seconds > 0.f ? static_cast<long long>(seconds) : 0;
    return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

void CollectFranchiseMoneyButton::UpdateTimerText() {
    // Repeats the check because this method is public and can be called without going through
    // UpdateButtonVisual.
    if (CanCollectNow()) return;
    if (auto* label = timerValueText.Get()) label->text = timerPrefix + FormatCountdown(TimeUntilCollectAllowed());
}

void CollectFranchiseMoneyButton::CollectAllowed() {
    CanCollectNowAny = true;
    if (auto* target = profitsButton.Get()) {
        auto& t = target->GetTransform();
        // Starts from nothing so that the button pops in over 0.3 s; only then does the endless
        // pulse between scale 1 and 1.1 begin.
        t.SetLocalScale(engine::Vec3(0.f));
        engine::Ref<CollectFranchiseMoneyButton> self(this);
        engine::Tweens::Scale(t, 1.f, 0.3f).SetLink(this).OnComplete([self] {
            // The tween finishes later, so both objects are looked up again and the pulse is
            // skipped if either comes back null.
            auto* button = self.Get();
            auto* o = button ? button->profitsButton.Get() : nullptr;
            if (!o) return;
            button->pulse = engine::Tweens::Scale(o->GetTransform(), 1.1f, 0.5f)
                                .SetEase(button->pulseAnimation)
                                .SetLoops(-1, engine::LoopType::Yoyo)
                                .SetLink(button);
        });
    }
    UpdateButtonVisual();
}

void CollectFranchiseMoneyButton::CollectedMoney(int32_t) {
    CanCollectNowAny = false;
    // The pulse loops forever, so it has to be stopped before another tween shrinks the same
    // transform to 0.7.
    pulse.Kill();
    if (auto* target = profitsButton.Get()) engine::Tweens::Scale(target->GetTransform(), 0.7f, 0.5f).SetLink(this);
    UpdateButtonVisual();
}

void CollectFranchiseMoneyButton::Describe(engine::Schema<CollectFranchiseMoneyButton>& s) {
    s.Field("persistentFloatBehaviour", &CollectFranchiseMoneyButton::persistentFloatBehaviour)
        .Field("currency", &CollectFranchiseMoneyButton::currency)
        .Field("moneyFromFranchisesAttribute", &CollectFranchiseMoneyButton::moneyFromFranchisesAttribute)
        .Field("secsCooldownFranchisesAttribute", &CollectFranchiseMoneyButton::secsCooldownFranchisesAttribute)
        .Field("shineVisuals", &CollectFranchiseMoneyButton::shineVisuals)
        .Field("collectButton", &CollectFranchiseMoneyButton::collectButton)
        .Field("radialFillImage", &CollectFranchiseMoneyButton::radialFillImage)
        .Field("moneyValueText", &CollectFranchiseMoneyButton::moneyValueText)
        .Field("timerValueText", &CollectFranchiseMoneyButton::timerValueText)
        .Field("moneyPrefix", &CollectFranchiseMoneyButton::moneyPrefix)
        .Field("timerPrefix", &CollectFranchiseMoneyButton::timerPrefix)
        .Field("useKiloFormatter", &CollectFranchiseMoneyButton::useKiloFormatter)
        .Field("profitsButton", &CollectFranchiseMoneyButton::profitsButton)
        .Field("pulseAnimation", &CollectFranchiseMoneyButton::pulseAnimation)
        .Field("currencyEffect", &CollectFranchiseMoneyButton::currencyEffect);
    s.Method("TryCollectMoneyNow", &CollectFranchiseMoneyButton::TryCollectMoneyNow)
        .Method("ResetTimer", &CollectFranchiseMoneyButton::ResetTimer);
}

}  // namespace Quenlo::Tillbrook::NewMarkets

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NewMarkets::CollectFranchiseMoneyButton,
                     "Quenlo.Tillbrook.NewMarkets.CollectFranchiseMoneyButton", Quenlo::Tillbrook::ShowHideChildren)
