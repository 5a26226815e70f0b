// Small HUD widgets: the phase countdown, the settings toggle, the canvas-camera binder and the coin pop-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/game/ShowHideChildren.h"
#include "src/game/UI/Hud/ScreenUI.h"

namespace Quenlo::Tillbrook::UI {

class UITimerText : public ShowHideChildren {
public:
    engine::Ref<engine::ui::Text> timerText;

    // Whole minutes and seconds of the time left, "MM:SS"; an hour or more reads as its total minutes.
    static std::string FormatTime(float seconds);
    void OnTimerChanged(float secondsLeft, float change);

    static void Describe(engine::Schema<UITimerText>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
};

class UISettingsButton : public engine::Behaviour {
public:
    bool startHidden = false;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<ScreenUI> settingsScreen;

    void ToggleSettingsMenu();
    bool IsShowingSettings() const { return isShowingSettings; }

    static void Describe(engine::Schema<UISettingsButton>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool isShowingSettings = false;
};

class SetCanvasCamera : public engine::Behaviour {
public:
    engine::ui::Canvas* Canvas() const { return GetComponent<engine::ui::Canvas>(); }

    static void Describe(engine::Schema<SetCanvasCamera>&) {}

protected:
    void Start() override;
};

class CoinCollectedOnUI : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> holder;
    engine::Ref<engine::ui::Text> valueText;

    void Initialize();
    void ShowWithAnimation(int32_t value, engine::Vec3 position);
    void Show(int32_t value);
    void Hide();
    // Counts the label up from `from` to `to` over `time` scaled seconds.
    engine::Routine AnimationRoutine(int32_t from, int32_t to, float time);

    static void Describe(engine::Schema<CoinCollectedOnUI>& s);

protected:
    void Awake() override { Initialize(); }

private:
    void SetText(std::string text);
    void Fire(std::string_view trigger);

    bool initialized = false;
    engine::Ref<engine::Animator> anim;
};

}  // namespace Quenlo::Tillbrook::UI
