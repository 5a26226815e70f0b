// The package's on/off switch for vibration, bound to a button's click in content. It stores nothing.
// The test panel that tries records by hand.
//
// Registered types: "QenHaptics.HapticsButton", "QenHaptics.VibrationTestManager".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "src/haptics/VibrationData.h"

namespace QenHaptics {

class HapticsButton : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> buttonOn;
    engine::Ref<engine::SceneObject> buttonOff;
    bool hapticsOn = true;

    void Click();

    static void Describe(engine::Schema<HapticsButton>& s);
};

// Each handler takes the value its control forwards: the selected index of a drop-down list, a slider's
// value. The controls are referenced for the panel's layout; content wires their changes to the handlers.
class VibrationTestManager : public engine::Behaviour {
public:
    VibrationData vibration;
    engine::Ref<engine::ui::Dropdown> mode;
    engine::Ref<engine::ui::Dropdown> type;
    engine::Ref<engine::ui::Dropdown> hapticType;
    engine::Ref<engine::ui::Slider> tapAmount;
    engine::Ref<engine::ui::Slider> tapInterval;
    engine::Ref<engine::ui::Slider> duration;
    engine::Ref<engine::ui::Slider> intensity;
    engine::Ref<engine::ui::Slider> sharpness;

    void OnTypeChanged(int32_t index) { vibration.type = static_cast<VibrationType>(index); }
    void OnModeChanged(int32_t index) { vibration.mode = static_cast<VibrationMode>(index); }
    void OnHapticChanged(int32_t index) { vibration.haptic = static_cast<HapticTypes>(index); }
    void OnAmountChanged(float value) { vibration.multipleAmount = static_cast<int32_t>(value); }
    void OnIntervalChanged(float value);
    void OnDurationChanged(float value) { vibration.continuousDuration = value; }
    void OnIntensityChanged(float value) { vibration.intensity = value; }
    void OnSharpnessChanged(float value) { vibration.sharpness = value; }
    void Vibrate();

    static void Describe(engine::Schema<VibrationTestManager>& s);

protected:
    void Awake() override;
};

}  // namespace QenHaptics
