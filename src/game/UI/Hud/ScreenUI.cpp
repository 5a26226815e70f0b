/*
 * Runs a screen's fades as a routine over its canvas and canvas group, both looked up on first use
 * and then kept. Show and Hide start ToggleCanvasGroup when the visibility differs; it raises the
 * "about to" event, moves the opacity frame by frame and raises the closing event at the end.
 */
#include "src/game/UI/Hud/ScreenUI.h"

#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::UI {

engine::ui::Canvas* ScreenUI::Canvas() {
    if (!canvas) canvas.Reset(GetComponent<engine::ui::Canvas>());
    return canvas.Get();
}

engine::ui::CanvasGroup* ScreenUI::CanvasGroup() {
    if (!canvasGroup) canvasGroup.Reset(GetComponent<engine::ui::CanvasGroup>());
    return canvasGroup.Get();
}

bool ScreenUI::IsVisible() {
    auto* c = Canvas();
    auto* g = CanvasGroup();
    return c && c->Enabled() && g && g->alpha > 0.f;
}

void ScreenUI::SetUp() {
    // Just the canvas is switched; the group's opacity keeps its value until the first fade.
    if (auto* c = Canvas()) c->SetEnabled(!startsHidden);
}

void ScreenUI::Hide() {
    if (IsVisible()) StartRoutine(ToggleCanvasGroup(false));
}

void ScreenUI::Show() {
    if (!IsVisible()) StartRoutine(ToggleCanvasGroup(true));
}

engine::Routine ScreenUI::ToggleCanvasGroup(bool show) {
    if (show)
        OnAboutToShow.Invoke();
    else
        OnAboutToHide.Invoke();
    if (auto* c = Canvas()) c->SetEnabled(true);
    const float start = engine::Time::TimeSinceStart();
    const float duration = show ? showDuration : hideDuration;
    // A duration of 0 skips the loop, and with it the division. With 0.5 seconds, 0.2 seconds in,
    // t is 0.4: opacity 0.4 when showing, 0.6 when hiding.
    for (float now = start; now < start + duration; now = engine::Time::TimeSinceStart()) {
        const float t = (now - start) / duration;
        if (auto* g = CanvasGroup()) g->alpha = show ? t : 1.f - t;
        co_await engine::NextFrame{};
    }
    // The loop ends before t reaches 1, so the final opacity is set here.
    if (auto* g = CanvasGroup()) g->alpha = show ? 1.f : 0.f;
    if (show) {
        OnShown.Invoke();
    } else {
        if (auto* c = Canvas()) c->SetEnabled(false);
        OnHidden.Invoke();
    }
}

void ScreenUI::Describe(engine::Schema<ScreenUI>& s) {
    s.Field("startsHidden", &ScreenUI::startsHidden)
        .Field("showDuration", &ScreenUI::showDuration)
        .Field("hideDuration", &ScreenUI::hideDuration);
    s.Method("Show", &ScreenUI::Show).Method("Hide", &ScreenUI::Hide);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::ScreenUI, "Quenlo.Tillbrook.UI.ScreenUI", engine::Behaviour)
