// The game's vibrator: the package's vibrator, kept across scene loads, telling each switch change.
//
// Registered type: "Quenlo.Tillbrook.BrackwellHapticsVibrator".
#pragma once

#include "engine/core/Event.h"
#include "src/haptics/Vibrator.h"

namespace Quenlo::Tillbrook {

class BrackwellHapticsVibrator : public QenHaptics::Vibrator<BrackwellHapticsVibrator> {
public:
    static constexpr bool kSurvivesSceneLoads = true;
    // Raised with the new value by SetMustVibrate.
    static inline engine::Event<bool> OnMustActive;

    static bool MustVibrate() {
        BrackwellHapticsVibrator* v = instance.Get();
        return v && v->mustVibrate;
    }
    static void MustVibrateChanged(bool value) { OnMustActive.Invoke(value); }
};

}  // namespace Quenlo::Tillbrook
