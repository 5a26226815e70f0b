/*
 * Shows a coin amount as animated text whenever the parent announces one through OnPlayCoinText.
 * SetUp subscribes and hides the label, PlayCoinAnimation fills and reveals it and fires the show
 * trigger, and OnDestroy unsubscribes. With destroyAfterShowing set, a play also schedules the
 * owning object's removal.
 */
#include "src/game/Visual/CoinTextAnimated.h"

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::Visual {

// Without a label it does nothing at all, not even the base's checks.
void CoinTextAnimated::SetUp() {
    if (!coinText) return;
    TypedAnimatorVisualBase::SetUp();
    if (auto* owner = parentComponent.Get()) owner->OnPlayCoinText.Add(this, &CoinTextAnimated::PlayCoinAnimation);
    coinText->SetEnabled(false);
}

void CoinTextAnimated::OnDestroy() {
    if (auto* owner = parentComponent.Get()) owner->OnPlayCoinText.Remove(this, &CoinTextAnimated::PlayCoinAnimation);
}

void CoinTextAnimated::PlayCoinAnimation(int32_t amount) {
    // Detaches before anything is shown, so the text stops following its parent.
    if (unparentOnPlayAnimation) GetTransform().SetParent(nullptr, true);
    if (auto* label = coinText.Get()) {
        // An amount of 25 with the prefix "+" reads "+25"; a negative amount brings its own minus
        // sign.
        label->text = textPrefix + std::to_string(amount);
        label->SetEnabled(true);
    }
    if (auto* a = Animator()) a->SetTrigger(ShowHash);
    auto* rt = engine::Runtime::CurrentOrNull();
    if (destroyAfterShowing && rt) rt->Destroy(&Owner(), destroyTimer);
}

void CoinTextAnimated::Describe(engine::Schema<CoinTextAnimated>& s) {
    s.Field("coinText", &CoinTextAnimated::coinText)
        .Field("textPrefix", &CoinTextAnimated::textPrefix)
        .Field("unparentOnPlayAnimation", &CoinTextAnimated::unparentOnPlayAnimation)
        .Field("destroyAfterShowing", &CoinTextAnimated::destroyAfterShowing)
        .Field("destroyTimer", &CoinTextAnimated::destroyTimer);
}

}  // namespace Quenlo::Tillbrook::Visual

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::CoinTextAnimated, "Quenlo.Tillbrook.Visual.CoinTextAnimated",
                     Quenlo::Tillbrook::AnimatorVisualBase)
