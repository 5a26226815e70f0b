/*
 * Drives the expansion bar from the purchase event through to its lowering. UpdateBarVisual pauses
 * the timer, raises the bar at the old fraction and starts the flying effect; when that ends,
 * ActiveTimer shows the new fraction and restarts the timer, and TimeOut lowers the bar. While the
 * timer plays, LateUpdate places the marker and fades the preview colour. The bought count comes
 * from ExpansionManager, which must already include the new purchase when the event arrives.
 */
#include "src/game/UI/Hud/ExpansionProgressBar.h"

#include <algorithm>
#include <string>

#include "engine/core/Types.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/Singletons/ExpansionManager.h"

namespace Quenlo::Tillbrook::UI {

using Interactables::ExpansionBuyable;
using Singletons::ExpansionManager;

namespace {
// Hashed once at compile time, so raising and lowering the bar needs no string lookup.
constexpr int32_t kShow = engine::Animator::StringToHash("Show");

// Bought over count, in floating point; 0 without a manager.
float BoughtFraction(int32_t offset = 0) {
    auto* manager = ExpansionManager::Instance();
    if (!manager) return 0.f;
    return static_cast<float>(ExpansionManager::NumberOfAllExpansionsBought() + offset) /
           static_cast<float>(manager->ExpansionCount());
}
}  // namespace

// The two ends may be entered in either order. For (120, -80) the minimum is -80 and the maximum
// 120, so the length is 200 and never negative.
float ExpansionProgressBar::IndicatorPositionMin() const {
    return std::min(indicatorXPositionMinMax.x, indicatorXPositionMinMax.y);
}

float ExpansionProgressBar::IndicatorPositionMax() const {
    return std::max(indicatorXPositionMinMax.x, indicatorXPositionMinMax.y);
}

void ExpansionProgressBar::SetUp() {
    AnimatorVisualBase::SetUp();
    if (auto* preview = secondarySliderFillBar.Get()) preview->SetFillAmount(0.f);
    // This event is shared by all expansions and is not tied to this bar's lifetime, so OnDestroy
    // has to take the handler off again.
    ExpansionBuyable::OnAnyExpansionBought.Add(this, &ExpansionProgressBar::UpdateBarVisual);
    if (auto* t = timer.Get()) t->OnTimeOut.Add(this, &ExpansionProgressBar::TimeOut);
}

void ExpansionProgressBar::OnDestroy() {
    ExpansionBuyable::OnAnyExpansionBought.Remove(this, &ExpansionProgressBar::UpdateBarVisual);
    if (auto* t = timer.Get()) t->OnTimeOut.Remove(this, &ExpansionProgressBar::TimeOut);
}

void ExpansionProgressBar::Start() { StartRoutine(FillAtStart()); }

// Shows the progress already made without raising the bar. Both fills start at the same fraction;
// after the delay the label is written and the preview is emptied, leaving only the main fill.
engine::Routine ExpansionProgressBar::FillAtStart() {
    const float fraction = BoughtFraction();
    if (auto* main = sliderFillBar.Get()) main->SetFillAmount(fraction);
    if (auto* preview = secondarySliderFillBar.Get()) preview->SetFillAmount(fraction);
    co_await engine::Seconds{initialDelayToDropParticles};
    ActiveBar(false);
    if (auto* preview = secondarySliderFillBar.Get()) preview->SetFillAmount(0.f);
}

void ExpansionProgressBar::UpdateBarVisual(ExpansionBuyable* expansion) {
    auto* t = timer.Get();
    // Holds the countdown while the icons fly, so the bar is not lowered before they arrive. The
    // paths below that are to lower it again must resume the timer.
    if (t) t->Pause();
    if (auto* a = barAnimator.Get()) a->SetBool(kShow, true);
    lastPercentage = BoughtFraction(-1);
    targetPercentage = BoughtFraction();
    // When all are bought, equal counts divide to exactly 1, so the comparison needs no tolerance.
    const bool full = targetPercentage >= 1.f;
    ActiveBar(full);
    // Steps back to the fraction before this purchase, so the gain becomes visible only when
    // ActiveTimer runs.
    if (auto* main = sliderFillBar.Get()) main->SetFillAmount(lastPercentage);
    auto* tut = tutorial.Get();
    if (tut && !tut->IsDone()) {
        // A timer that had already run out would stay idle after the resume and leave the bar raised.
        if (t) {
            t->Resume();
            t->Play();
        }
        return;
    }
    auto* effect = effects.Get();
    // With no effect to wait for, or no expansion to fly from, the final state is shown at once.
    if (!effect || !expansion) {
        ActiveTimer(full);
        return;
    }
    // The effect may finish after this bar is gone.
    engine::Ref<ExpansionProgressBar> self(this);
    effect->Play(&expansion->GetTransform(), pivot ? &pivot->GetTransform() : &GetTransform(), [self, full] {
        if (auto* bar = self.Get()) bar->ActiveTimer(full);
    });
}

void ExpansionProgressBar::ActiveBar(bool) {
    auto* manager = ExpansionManager::Instance();
    UpdateText(ExpansionManager::NumberOfAllExpansionsBought(), manager ? manager->ExpansionCount() : 0);
}

void ExpansionProgressBar::UpdateText(int32_t count, int32_t total) {
    if (auto* label = numberOfExpansionsText.Get()) label->text = std::to_string(count) + "/" + std::to_string(total);
}

// Second half of the update, run when the effect has finished. A full bar returns before the timer
// is restarted, so it stays raised with the timer still paused.
void ExpansionProgressBar::ActiveTimer(bool isFull) {
    if (auto* o = notFilledVisual.Get()) o->SetActive(!isFull);
    if (auto* o = filledVisual.Get()) o->SetActive(isFull);
    auto* main = sliderFillBar.Get();
    if (main) main->color = isFull ? barFilledColor : barNotFilledColor;
    if (isFull) {
        if (main) main->SetFillAmount(targetPercentage);
        return;
    }
    if (useParticles) {
        if (main) main->SetFillAmount(targetPercentage);
        if (auto* p = particles.Get()) p->SetActive(true);
    } else if (auto* preview = secondarySliderFillBar.Get()) {
        // Only the preview moves here. With 3 of 10 bought, the main fill stays at 0.2 and the
        // preview shows 0.3 ahead of it.
        preview->SetFillAmount(targetPercentage);
    }
    ActiveBar(isFull);
    if (auto* t = timer.Get()) {
        // Both calls are needed: Resume undoes the pause from UpdateBarVisual, and Play starts a
        // timer that had already run out.
        t->Resume();
        t->Play();
    }
}

void ExpansionProgressBar::TimeOut() {
    auto* a = barAnimator.Get();
    if (!a) return;
    a->SetBool(kShow, false);
    if (useParticles)
        if (auto* p = particles.Get()) p->SetActive(false);
}

void ExpansionProgressBar::LateUpdate() {
    auto* manager = ExpansionManager::Instance();
    auto* t = timer.Get();
    if (!manager || !t || !t->IsPlaying()) return;
    const float length = IndicatorAreaLength();
    if (auto* marker = pivot.Get()) {
        engine::Vec2 p = marker->AnchoredPosition();
        // Positions are measured from the middle of the area, hence the half length taken off.
        // With a length of 200 and 3 of 10 bought, x is 200 * 3 / 10 - 100 = -40.
        p.x = length * static_cast<float>(ExpansionManager::NumberOfAllExpansionsBought()) /
                  static_cast<float>(manager->ExpansionCount()) -
              length / 2.f;
        marker->SetAnchoredPosition(p);
    }
    if (!useParticles)
        if (auto* preview = secondarySliderFillBar.Get()) {
            // Fades from the filled to the not-filled colour over the first half of the countdown.
            // With a maximum of 4 seconds, 4 left gives 1, 3 left gives 0.5, and 2 or fewer give
            // 0.
            const float k = std::clamp(2.f * std::max(t->RemainingTime(), 0.f) / t->MaxTime() - 1.f, 0.f, 1.f);
            preview->color = engine::Lerp(barNotFilledColor, barFilledColor, k);
        }
}

// Uses the marker's formula for any step, so an indicator for index 5 of 10 lies at 0, the middle
// of the area. maxSectors must not be 0.
float ExpansionProgressBar::IndicatorPosition(int32_t unlockIndex, int32_t maxSectors) const {
    const float length = IndicatorAreaLength();
    return static_cast<float>(unlockIndex) / static_cast<float>(maxSectors) * length - length / 2.f;
}

void ExpansionProgressBar::Describe(engine::Schema<ExpansionProgressBar>& s) {
    using B = ExpansionProgressBar;
    s.Field("sliderFillBar", &B::sliderFillBar)
        .Field("secondarySliderFillBar", &B::secondarySliderFillBar)
        .Field("numberOfExpansionsText", &B::numberOfExpansionsText)
        .Field("barAnimator", &B::barAnimator)
        .Field("notFilledVisual", &B::notFilledVisual)
        .Field("filledVisual", &B::filledVisual)
        .Field("pivot", &B::pivot)
        .Field("particles", &B::particles)
        .Field("barNotFilledColor", &B::barNotFilledColor)
        .Field("barFilledColor", &B::barFilledColor)
        .Field("indicatorXPositionMinMax", &B::indicatorXPositionMinMax)
        .Field("effects", &B::effects)
        .Field("timer", &B::timer)
        .Field("tutorial", &B::tutorial)
        .Field("initialDelayToDropParticles", &B::initialDelayToDropParticles)
        .Field("useParticles", &B::useParticles);
    s.Method("TimeOut", &B::TimeOut);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::ExpansionProgressBar, "Quenlo.Tillbrook.UI.ExpansionProgressBar",
                     Quenlo::Tillbrook::AnimatorVisualBase)
