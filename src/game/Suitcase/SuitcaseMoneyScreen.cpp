/*
 * Shows the suitcase offer while the player stands at a suitcase and passes on the answer. The
 * static Suitcase events drive it: a spawn sets the amount, entering shows the screen, and leaving
 * or a despawn hides it. The collect button calls the rewarded placement, while the other button
 * raises OnMissIt, which suitcases answer by removing themselves.
 */
#include "src/game/Suitcase/SuitcaseMoneyScreen.h"

#include <cmath>

#include "engine/core/EventBinding.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.Utils/QenNumberExtensions.h"
#include "src/game/Suitcase/Suitcase.h"

namespace Quenlo::Tillbrook::Suitcase {

using Screen = SuitcaseMoneyScreen;

void SuitcaseMoneyScreen::SetUp() {
    if (auto* b = collectButton.Get()) b->onClick.AddListener(this, &Screen::CollectButtonClick);
    if (auto* b = missItButton.Get()) b->onClick.AddListener(this, &Screen::MissItButtonClick);
    Subscribe(true);
}

void SuitcaseMoneyScreen::OnDestroy() {
    if (auto* b = collectButton.Get()) b->onClick.RemoveListener(this, &Screen::CollectButtonClick);
    if (auto* b = missItButton.Get()) b->onClick.RemoveListener(this, &Screen::MissItButtonClick);
    if (subscribed) Subscribe(false);
}

void SuitcaseMoneyScreen::Subscribe(bool add) {
    // Remembered so that OnDestroy releases the events only if they were bound. The Suitcase
    // events are static, so a binding left behind would outlast this screen.
    subscribed = add;
    using Plain = void (Screen::*)();
    engine::Bind(add, Suitcase::OnAnyEnter, this, static_cast<Plain>(&Screen::Show));
    engine::Bind(add, Suitcase::OnAnyExit, this, static_cast<Plain>(&Screen::Hide));
    if (auto* ad = suitcaseAd.Get()) engine::Bind(add, ad->OnEnd, this, static_cast<Plain>(&Screen::Hide));
    engine::Bind(add, Suitcase::OnSpawn, this, &Screen::ChangeValue);
    engine::Bind(add, Suitcase::OnDespawn, this, &Screen::SuitcaseDespawned);
}

void SuitcaseMoneyScreen::CollectButtonClick() {
    // Raised at the click, before the video is called, so it does not mean that a reward was
    // earned; Suitcase::HandleAdSuccess handles that.
    OnCollect.Invoke();
    if (auto* ad = suitcaseAd.Get()) {
        ad->Accept();
        ad->TryCall();
    }
}

void SuitcaseMoneyScreen::MissItButtonClick() {
    OnMissIt.Invoke();
    // Hide does not check whether the screen is showing, and a removed suitcase can call it too
    // through OnDespawn, so OnHide listeners must cope with repeats.
    Hide();
}

// The fraction is cut off, not rounded: 1234.9 is formatted as 1234.
void SuitcaseMoneyScreen::ChangeValue(float value) {
    if (auto* text = valueText.Get())
        text->text = valueTextPrefix + QenNumberExtensions::KiloFormat(static_cast<int32_t>(std::trunc(value)));
}

void SuitcaseMoneyScreen::SetChildrenActive(bool active) {
    // Switches the direct children and leaves the screen's own object as it is.
    for (auto* child : GetTransform().Children()) child->Owner().SetActive(active);
}

void SuitcaseMoneyScreen::Show() {
    SetChildrenActive(true);
    OnShow.Invoke();
}

void SuitcaseMoneyScreen::Hide() {
    SetChildrenActive(false);
    OnHide.Invoke();
}

void SuitcaseMoneyScreen::SuitcaseDespawned() {
    // With several suitcases out, one may run out while the player stands at another. The screen
    // then stays open for the one still being visited.
    for (auto* suitcase : GetRuntime().FindObjectsOfType<Suitcase>())
        if (suitcase->PlayerIsNear()) return;
    Hide();
}

void SuitcaseMoneyScreen::Describe(engine::Schema<SuitcaseMoneyScreen>& s) {
    s.Field("collectButton", &Screen::collectButton)
        .Field("missItButton", &Screen::missItButton)
        .Field("suitcaseAd", &Screen::suitcaseAd)
        .Field("valueText", &Screen::valueText)
        .Field("valueTextPrefix", &Screen::valueTextPrefix);
    s.Method("CollectButtonClick", &Screen::CollectButtonClick).Method("MissItButtonClick", &Screen::MissItButtonClick);
}

}  // namespace Quenlo::Tillbrook::Suitcase

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Suitcase::SuitcaseMoneyScreen, "Quenlo.Tillbrook.Suitcase.SuitcaseMoneyScreen",
                     Quenlo::Tillbrook::UI::ScreenUI)
