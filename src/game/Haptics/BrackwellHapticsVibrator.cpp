/*
 * Registers the game's vibrator type with VibratorCore as its base.
 */
#include "src/game/Haptics/BrackwellHapticsVibrator.h"

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::BrackwellHapticsVibrator, "Quenlo.Tillbrook.BrackwellHapticsVibrator",
                     QenHaptics::VibratorCore)
