// The toss button of the HUD, shown while the player carries boxes: a press asks the carried stack to throw
// its top box.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/Quenlo.Utils/RequiresComponent.h"
#include "src/game/UI/HudButtonEvents.h"

namespace Quenlo::Tillbrook::UI {

class UITossButton : public Quenlo::Utils::RequiresComponent<engine::ui::Button> {
public:
    static inline engine::Event<>& OnTossButtonPressed = HudButtonEvents::OnTossButtonPressed;

    void TossButtonPressed() { OnTossButtonPressed.Invoke(); }
    void ShowTossButton();
    void HideTossButton(bool hasItemInHand);

    static void Describe(engine::Schema<UITossButton>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetShown(bool shown);

    engine::Ref<engine::ui::Image> image;
};

}  // namespace Quenlo::Tillbrook::UI
