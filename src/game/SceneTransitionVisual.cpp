/*
 * Sets the open trigger on its animator when a new market visual plays, and the close trigger when
 * a stage transition starts. Both handlers are added in SetUp and removed in OnDestroy, and
 * Describe also exposes them as methods by name.
 */
#include "src/game/SceneTransitionVisual.h"

#include "engine/core/Types.h"
#include "src/game/MarketStageEvents.h"
#include "src/game/NewMarketVisual.h"

namespace Quenlo::Tillbrook::Visual {

void SceneTransitionVisual::SetUp() {
    AnimatorVisualBase::SetUp();
    NewMarketVisual::OnAnyNewMarketVisualPlayed.Add(this, &SceneTransitionVisual::PlayOpenAnimation);
    NewMarkets::MarketStageEvents::OnTransitionStart.Add(this, &SceneTransitionVisual::PlayCloseAnimation);
}

// With the flag set, the opening plays without waiting for a market visual.
void SceneTransitionVisual::Start() {
    if (playOpenAnimEveryTime) PlayOpenAnimation();
}

// The events belong to other classes and outlive this object, so a handler left on them would be
// called on a destroyed component. Each Add in SetUp needs its Remove here.
void SceneTransitionVisual::OnDestroy() {
    NewMarketVisual::OnAnyNewMarketVisualPlayed.Remove(this, &SceneTransitionVisual::PlayOpenAnimation);
    NewMarkets::MarketStageEvents::OnTransitionStart.Remove(this, &SceneTransitionVisual::PlayCloseAnimation);
}

// Without an animator the request is dropped, not kept for later.
void SceneTransitionVisual::PlayOpenAnimation() {
    if (auto* a = Animator()) a->SetTrigger(OpenHash);
}

void SceneTransitionVisual::PlayCloseAnimation() {
    if (auto* a = Animator()) a->SetTrigger(CloseHash);
}

void SceneTransitionVisual::Describe(engine::Schema<SceneTransitionVisual>& s) {
    s.Field("playOpenAnimEveryTime", &SceneTransitionVisual::playOpenAnimEveryTime)
        .Method("PlayOpenAnimation", &SceneTransitionVisual::PlayOpenAnimation)
        .Method("PlayCloseAnimation", &SceneTransitionVisual::PlayCloseAnimation);
}

}  // namespace Quenlo::Tillbrook::Visual

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::SceneTransitionVisual, "Quenlo.Tillbrook.Visual.SceneTransitionVisual",
                     Quenlo::Tillbrook::AnimatorVisualBase)
