// The bar counting bought expansions: raised for a while after each purchase, with a preview fill that runs
// ahead of the main fill, a marker sliding along it and icons flying from the bought expansion to the marker.
#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Bank/TransationEffectWithSprites.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/Timers/CooldownTimerBehaviour.h"
#include "src/game/AnimatorVisualBase.h"

namespace Quenlo::Tillbrook::Interactables {
class ExpansionBuyable;
}

namespace Quenlo::Tillbrook::UI {

// Keeps two fills: the main one for settled progress and a secondary one for the step just gained.
// Image, text, animator, timer and effect references may be empty, and the part that needs them is
// then skipped.
class ExpansionProgressBar : public AnimatorVisualBase {
public:
    engine::Ref<engine::ui::Image> sliderFillBar;
    engine::Ref<engine::ui::Image> secondarySliderFillBar;
    engine::Ref<engine::ui::Text> numberOfExpansionsText;
    engine::Ref<engine::Animator> barAnimator;
    engine::Ref<engine::SceneObject> notFilledVisual;
    engine::Ref<engine::SceneObject> filledVisual;
    // Serves both as the marker that LateUpdate moves and as the target of the flying icons;
    // without it the icons fly to the bar itself.
    engine::Ref<engine::ui::RectTransform> pivot;
    engine::Ref<engine::SceneObject> particles;
    engine::Color barNotFilledColor{0.f, 1.f, 0.f, 1.f};
    engine::Color barFilledColor{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
    // Only the distance between the two values affects the marker; their midpoint does not, as
    // positions are centred on 0.
    engine::Vec2 indicatorXPositionMinMax{0.f};
    engine::Ref<Quenlo::Bank::Effects::TransationEffectWithSprites> effects;
    engine::Ref<Quenlo::Utils::CooldownTimerBehaviour> timer;
    // While this tutorial is unfinished, a purchase raises the bar and restarts the timer but
    // plays no effect.
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;
    float initialDelayToDropParticles = 1.f;
    // Chooses how a gain is shown: true moves the main fill at once and switches on the particles,
    // false leaves the main fill and uses the fading preview.
    bool useParticles = false;

    float IndicatorPositionMin() const;
    float IndicatorPositionMax() const;
    float IndicatorAreaLength() const { return IndicatorPositionMax() - IndicatorPositionMin(); }
    float TargetPercentage() const { return targetPercentage; }
    float LastPercentage() const { return lastPercentage; }

    void UpdateBarVisual(Interactables::ExpansionBuyable* expansion);
    void ActiveBar(bool isFull);
    void UpdateText(int32_t count, int32_t total);
    void ActiveTimer(bool isFull);
    void TimeOut();
    float IndicatorPosition(int32_t unlockIndex, int32_t maxSectors) const;

    static void Describe(engine::Schema<ExpansionProgressBar>& s);

protected:
    void SetUp() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine FillAtStart();

    // Written together with lastPercentage on each purchase and read later by ActiveTimer, when
    // the effect has ended. If another purchase comes in between, the later fraction is the one
    // shown.
    float targetPercentage = 0.f;
    float lastPercentage = 0.f;
};

}  // namespace Quenlo::Tillbrook::UI
