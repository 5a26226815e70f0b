/*
 * Holds a toggle for vibration and a panel for trying it out. The toggle flips its own flag and
 * passes the new state to QenHapticsVibrator. The panel's handlers each write part of one shared
 * VibrationData record, and Vibrate sends that record as it stands, so the controls may be changed
 * in any order beforehand.
 */
#include "src/haptics/HapticsButton.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "src/haptics/Vibrator.h"

namespace QenHaptics {

void HapticsButton::Describe(engine::Schema<HapticsButton>& s) {
    s.Field("buttonOn", &HapticsButton::buttonOn)
        .Field("buttonOff", &HapticsButton::buttonOff)
        .Field("hapticsOn", &HapticsButton::hapticsOn)
        .Method("Click", &HapticsButton::Click);
}

void HapticsButton::Click() {
    // Decides from this component's own flag, without asking the vibrator, so hapticsOn must match
    // the vibrator's state when the first click comes. A missing button object is skipped and the
    // switch still happens.
    if (hapticsOn) {
        if (auto* o = buttonOn.Get()) o->SetActive(false);
        if (auto* o = buttonOff.Get()) o->SetActive(true);
        hapticsOn = false;
        QenHapticsVibrator::SetMustVibrate(false);
        engine::Log::Info("Haptics OFF");
    } else {
        if (auto* o = buttonOn.Get()) o->SetActive(true);
        if (auto* o = buttonOff.Get()) o->SetActive(false);
        hapticsOn = true;
        // Vibration is enabled before the sample is requested, so the player feels the switch take
        // effect; switching off requests none.
        QenHapticsVibrator::SetMustVibrate(true);
        QenHapticsVibrator::SimpleVibration();
        engine::Log::Info("Haptics ON");
    }
}

void VibrationTestManager::Describe(engine::Schema<VibrationTestManager>& s) {
    s.Field("vibration", &VibrationTestManager::vibration)
        .Field("mode", &VibrationTestManager::mode)
        .Field("type", &VibrationTestManager::type)
        .Field("hapticType", &VibrationTestManager::hapticType)
        .Field("tapAmount", &VibrationTestManager::tapAmount)
        .Field("tapInterval", &VibrationTestManager::tapInterval)
        .Field("duration", &VibrationTestManager::duration)
        .Field("intensity", &VibrationTestManager::intensity)
        .Field("sharpness", &VibrationTestManager::sharpness)
        .Method("OnTypeChanged", &VibrationTestManager::OnTypeChanged)
        .Method("OnModeChanged", &VibrationTestManager::OnModeChanged)
        .Method("OnHapticChanged", &VibrationTestManager::OnHapticChanged)
        .Method("OnAmountChanged", &VibrationTestManager::OnAmountChanged)
        .Method("OnIntervalChanged", &VibrationTestManager::OnIntervalChanged)
        .Method("OnDurationChanged", &VibrationTestManager::OnDurationChanged)
        .Method("OnIntensityChanged", &VibrationTestManager::OnIntensityChanged)
        .Method("OnSharpnessChanged", &VibrationTestManager::OnSharpnessChanged)
        .Method("Vibrate", &VibrationTestManager::Vibrate);
}

// Prepares the haptics library on waking, ahead of the panel's first Vibrate.
void VibrationTestManager::Awake() { engine::Haptics::Of(GetRuntime()).Initialise(); }

// One slider feeds both intervals, since the chosen mode decides which of the two is read. The
// fraction is cut off: 4.9 is stored as 4.
void VibrationTestManager::OnIntervalChanged(float value) {
    vibration.continuousInterval = static_cast<int32_t>(value);
    vibration.multipleInterval = static_cast<int32_t>(value);
}

void VibrationTestManager::Vibrate() { QenHapticsVibrator::Vibrate(vibration, this, false); }

}  // namespace QenHaptics

ENGINE_REGISTER_TYPE(QenHaptics::HapticsButton, "QenHaptics.HapticsButton", engine::Behaviour)
ENGINE_REGISTER_TYPE(QenHaptics::VibrationTestManager, "QenHaptics.VibrationTestManager", engine::Behaviour)
