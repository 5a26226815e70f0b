/*
 * Small HUD behaviours: a countdown label, a settings toggle, a canvas camera assignment and a
 * coin gain popup. The label follows the static event of TimerManager, and the button reacts to
 * its own clicks. The popup is driven by its callers, and Initialize must come first, because it
 * finds the animator that the triggers go to.
 */
#include "src/game/UI/Hud/HudWidgets.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/game/Singletons/CameraManager.h"
#include "src/game/Singletons/TimerManager.h"

namespace Quenlo::Tillbrook::UI {

using Singletons::TimerManager;

std::string UITimerText::FormatTime(float seconds) {
    // A countdown shows no negative time; it reads 00:00 once it has run out.
    const long long ms = seconds > 0.f ? std::llround(static_cast<double>(seconds) * 1000.0) : 0;
    // Rounding to milliseconds comes before the whole seconds are cut off, so a float just below a
    // full second does not lose it: 59.9996 becomes 60000 ms and reads 01:00, while 65.4 reads
    // 01:05. Minutes are not wrapped into hours, so 3600 reads 60:00.
    const long long total = ms / 1000;
    return fmt::format("{:02}:{:02}", total / 60, total % 60);
}

void UITimerText::Awake() {
    // Shows the current time straight away, since the event reports only later changes. The second
    // argument is ignored by the handler.
    OnTimerChanged(TimerManager::Timer(), 0.f);
    TimerManager::OnTimerChanged.Add(this, &UITimerText::OnTimerChanged);
}

void UITimerText::OnDestroy() { TimerManager::OnTimerChanged.Remove(this, &UITimerText::OnTimerChanged); }

void UITimerText::OnTimerChanged(float secondsLeft, float) {
    if (auto* label = timerText.Get()) label->text = FormatTime(secondsLeft);
}

void UITimerText::Describe(engine::Schema<UITimerText>& s) { s.Field("timerText", &UITimerText::timerText); }

void UISettingsButton::Awake() {
    auto* b = button.Get();
    if (!b) return;
    b->onClick.AddListener(this, &UISettingsButton::ToggleSettingsMenu);
    // The flag is set to the opposite of the wanted state because the toggle below flips it. With
    // startHidden true, it claims the screen is showing, so the toggle hides it and leaves the
    // flag false.
    isShowingSettings = startHidden;
    ToggleSettingsMenu();
}

void UISettingsButton::OnDestroy() {
    if (auto* b = button.Get()) b->onClick.RemoveListener(this, &UISettingsButton::ToggleSettingsMenu);
}

void UISettingsButton::ToggleSettingsMenu() {
    auto* screen = settingsScreen.Get();
    // Returns before the flag is flipped, so the flag does not drift from the screen's state while
    // there is no screen.
    if (!screen) return;
    if (isShowingSettings)
        screen->Hide();
    else
        screen->Show();
    isShowingSettings = !isShowingSettings;
}

void UISettingsButton::Describe(engine::Schema<UISettingsButton>& s) {
    s.Field("startHidden", &UISettingsButton::startHidden)
        .Field("button", &UISettingsButton::button)
        .Field("settingsScreen", &UISettingsButton::settingsScreen);
    s.Method("ToggleSettingsMenu", &UISettingsButton::ToggleSettingsMenu);
}

void SetCanvasCamera::Start() {
    auto* canvas = Canvas();
    // Fills the camera only when none is assigned, so a canvas set up with its own camera keeps
    // it.
    if (canvas && !canvas->worldCamera) canvas->worldCamera.Reset(Singletons::CameraManager::CanvasCamera());
}

void CoinCollectedOnUI::Initialize() {
    // Makes repeated calls harmless: a second one would otherwise hide a holder that is already on
    // display.
    if (initialized) return;
    anim.Reset(GetComponent<engine::Animator>());
    if (auto* h = holder.Get()) h->SetActive(false);
    initialized = true;
}

void CoinCollectedOnUI::SetText(std::string text) {
    if (auto* label = valueText.Get()) label->text = std::move(text);
}

void CoinCollectedOnUI::Fire(std::string_view trigger) {
    if (auto* a = anim.Get()) a->SetTrigger(trigger);
}

// Activates the holder that Initialize switched off, then fires the trigger and writes the gain,
// so 5 reads +5. The position argument is not used.
void CoinCollectedOnUI::ShowWithAnimation(int32_t value, engine::Vec3) {
    if (auto* h = holder.Get()) h->SetActive(true);
    Fire("punch");
    SetText(fmt::format("+{}", value));
}

void CoinCollectedOnUI::Show(int32_t value) {
    Fire("active");
    SetText(fmt::format("+{}", value));
}

void CoinCollectedOnUI::Hide() { Fire("inactive"); }

// Counts the label from one value to the other over the given seconds, one step per frame. Elapsed
// time is taken from the start time and not summed per frame, so no error builds up.
engine::Routine CoinCollectedOnUI::AnimationRoutine(int32_t from, int32_t to, float time) {
    const float start = engine::Time::TimeSinceStart();
    float elapsed = 0.f;
    while (elapsed < time) {
        const float value = static_cast<float>(from) + (static_cast<float>(to - from)) * (elapsed / time);
        // The cast drops the fraction: from 10 to 20 over 2 seconds, 0.5 seconds in gives 12.5 and
        // shows +12.
        SetText(fmt::format("+{}", static_cast<int32_t>(value)));
        co_await engine::NextFrame{};
        elapsed = engine::Time::TimeSinceStart() - start;
    }
    // The loop ends once the time is up and may not have shown the last value, so the exact target
    // is written here, without a plus sign. With a time of 0 or less this is the only text
    // written.
    SetText(fmt::format("{}", to));
}

void CoinCollectedOnUI::Describe(engine::Schema<CoinCollectedOnUI>& s) {
    s.Field("holder", &CoinCollectedOnUI::holder).Field("valueText", &CoinCollectedOnUI::valueText);
    s.Method("Show", &CoinCollectedOnUI::Show).Method("Hide", &CoinCollectedOnUI::Hide);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UITimerText, "Quenlo.Tillbrook.UI.UITimerText",
                     Quenlo::Tillbrook::ShowHideChildren)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UISettingsButton, "Quenlo.Tillbrook.UI.UISettingsButton", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::SetCanvasCamera, "Quenlo.Tillbrook.UI.SetCanvasCamera", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::CoinCollectedOnUI, "Quenlo.Tillbrook.UI.CoinCollectedOnUI",
                     engine::Behaviour)
