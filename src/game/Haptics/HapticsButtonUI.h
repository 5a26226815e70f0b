// The settings switch that turns vibration on and off and stores the choice.
//
// Registered type: "Quenlo.Tillbrook.Haptics.HapticsButtonUI".
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/ui/Button.h"

namespace Quenlo::Tillbrook::Haptics {

class HapticsButtonUI : public engine::Behaviour {
public:
    static constexpr std::string_view IsHapticsOnKey = "IsHapticsOn";

    engine::Ref<engine::ui::Button> hapticsOnButton;   // shown while haptics are off
    engine::Ref<engine::ui::Button> hapticsOffButton;  // shown while they are on

    static bool IsHapticsOn();
    static void SetIsHapticsOn(bool on);

    void ToggleOnHaptics(bool playSound);
    void ToggleOffHaptics(bool playSound);

    static void Describe(engine::Schema<HapticsButtonUI>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnClicked() { ToggleOnHaptics(true); }
    void OffClicked() { ToggleOffHaptics(true); }
};

}  // namespace Quenlo::Tillbrook::Haptics
