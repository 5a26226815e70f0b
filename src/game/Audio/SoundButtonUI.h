// The settings switch that mutes and unmutes all audio (the global pause) and stores the choice.
//
// Registered type: "Quenlo.Tillbrook.Audio.SoundButtonUI".
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/ui/Button.h"

namespace Quenlo::Tillbrook::Audio {

class SoundButtonUI : public engine::Behaviour {
public:
    static constexpr std::string_view IsMutedKey = "IsMuted";

    engine::Ref<engine::ui::Button> soundOnButton;   // shown while muted
    engine::Ref<engine::ui::Button> soundOffButton;  // shown while sound is on

    static bool IsMuted();
    static void SetIsMuted(bool muted);

    void ToggleOnSound(bool playSound);
    void ToggleOffSound();

    static void Describe(engine::Schema<SoundButtonUI>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SoundOnClicked() { ToggleOnSound(true); }
};

}  // namespace Quenlo::Tillbrook::Audio
