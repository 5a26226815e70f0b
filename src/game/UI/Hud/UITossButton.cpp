/*
 * Switches the button and its image on and off together as the player's grab events arrive. Only
 * the two components are toggled, through SetShown, while the object itself is left alone.
 */
#include "src/game/UI/Hud/UITossButton.h"

#include "engine/core/Types.h"
#include "src/game/Player/PlayerGrab.h"

namespace Quenlo::Tillbrook::UI {

using Player::PlayerGrab;

void UITossButton::Awake() {
    image.Reset(GetComponent<engine::ui::Image>());
    if (auto* button = RequiredComponent()) button->onClick.AddListener(this, &UITossButton::TossButtonPressed);
    PlayerGrab::OnGrabbed.Add(this, &UITossButton::ShowTossButton);
    PlayerGrab::OnAboutToThrow.Add(this, &UITossButton::HideTossButton);
}

void UITossButton::OnDestroy() {
    // The grab events belong to the class, not to one player object, so they would keep calling a
    // destroyed button if these were left on.
    PlayerGrab::OnGrabbed.Remove(this, &UITossButton::ShowTossButton);
    PlayerGrab::OnAboutToThrow.Remove(this, &UITossButton::HideTossButton);
}

void UITossButton::SetShown(bool shown) {
    if (auto* button = RequiredComponent()) button->SetEnabled(shown);
    if (auto* i = image.Get()) i->SetEnabled(shown);
}

void UITossButton::ShowTossButton() { SetShown(true); }

// The argument decides, not the name: true leaves the button shown, false hides it.
void UITossButton::HideTossButton(bool hasItemInHand) { SetShown(hasItemInHand); }

void UITossButton::Describe(engine::Schema<UITossButton>& s) {
    s.Method("TossButtonPressed", &UITossButton::TossButtonPressed);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UITossButton, "Quenlo.Tillbrook.UI.UITossButton", engine::Behaviour)
