// The base of canvas screens that fade in and out by their canvas group's opacity on the scaled clock.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace Quenlo::Tillbrook::UI {

class ScreenUI : public engine::Behaviour {
public:
    bool startsHidden = false;
    float showDuration = 0.f;
    float hideDuration = 0.f;

    engine::Event<> OnAboutToShow;
    engine::Event<> OnShown;
    engine::Event<> OnAboutToHide;
    engine::Event<> OnHidden;

    // The canvas is enabled and the group's opacity is above 0.
    bool IsVisible();
    engine::ui::Canvas* Canvas();
    engine::ui::CanvasGroup* CanvasGroup();

    virtual void SetUp();
    // Neither stops a fade already running; each starts one only when the visibility differs.
    virtual void Hide();
    virtual void Show();
    // The fade, not started: its first step runs in the call that starts it.
    virtual engine::Routine ToggleCanvasGroup(bool show);

    static void Describe(engine::Schema<ScreenUI>& s);

protected:
    void Awake() final { SetUp(); }

private:
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
};

}  // namespace Quenlo::Tillbrook::UI
