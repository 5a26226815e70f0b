// The phase badge: the open or closed look, with the count of customers still to come today.
#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/game/Singletons/EMarketPhase.h"
#include "src/game/UI/Hud/ScreenUI.h"

namespace Quenlo::Tillbrook::UI {

class UIMarketPhase : public ScreenUI {
public:
    static constexpr int32_t Open = engine::Animator::StringToHash("Open");

    engine::Ref<engine::ui::Text> customerCounterText;
    engine::Ref<engine::ui::Image> openPhaseImage;
    engine::Ref<engine::Behaviour> closedPhaseImage;  // only its enabled flag is used

    void SetUp() override;
    void UpdatePhaseUI(Singletons::EMarketPhase phase);
    // Spawned today, left to spawn this wave, left today.
    void UpdateCustomerCounter(int32_t customersSpawned, int32_t customersLeft, int32_t customersBeforeClose);

    static void Describe(engine::Schema<UIMarketPhase>& s);

protected:
    void OnDestroy() override;

private:
    engine::Ref<engine::Animator> animator;
};

}  // namespace Quenlo::Tillbrook::UI
