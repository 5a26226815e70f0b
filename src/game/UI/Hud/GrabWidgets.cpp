/*
 * Binds two small widgets to the grabbable object above them in the hierarchy. The ring listens to
 * a grab timer event shared by all boxes and filters out the others, while the count listens to
 * its own grabbable directly. Both set their display once on start-up, because the events report
 * only later changes.
 */
#include "src/game/UI/Hud/GrabWidgets.h"

#include <string>

#include "engine/core/Types.h"
#include "src/game/Interactables/BoxBehavior.h"
#include "src/game/Player/PlayerGrab.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::UI {

using Interactables::IGrabbable;
using Player::PlayerGrab;

float GrabImageFill::TimeToGrab() {
    return Singletons::SceneParameters::GetSceneParameters().PlayerParameters().timeToGrab;
}

void GrabImageFill::Awake() {
    grabbableParent.Reset(GetComponentInParent<IGrabbable>(true));
    // Without a grabbable parent the widget never subscribes and disables itself, and the call
    // below then returns at once. With one, that call sets the fill to 0, which hides the ring.
    if (grabbableParent)
        PlayerGrab::OnTimeToGrabChanged.Add(this, &GrabImageFill::OnBoxTimerChanged);
    else
        SetEnabled(false);
    OnTimeToGrabChanged(0.f, grabbableParent.Get());
}

void GrabImageFill::OnDestroy() { PlayerGrab::OnTimeToGrabChanged.Remove(this, &GrabImageFill::OnBoxTimerChanged); }

void GrabImageFill::OnBoxTimerChanged(float time, Interactables::BoxBehavior* box) { OnTimeToGrabChanged(time, box); }

void GrabImageFill::OnTimeToGrabChanged(float time, IGrabbable* grabbable) {
    if (!grabbable || grabbable != grabbableParent.Get()) return;
    auto* image = RequiredComponent();
    if (!image) return;
    // The ring is visible only strictly between empty and full. With a grab time of 2 seconds, 0.5
    // gives a fill of 0.25 and shows it, while 0 and 2 both hide it.
    const float fill = time / TimeToGrab();
    image->SetFillAmount(fill);
    image->SetEnabled(fill > 0.f && fill < 1.f);
}

void UIGrabbableValueText::Start() {
    grabbable.Reset(GetComponentInParent<IGrabbable>(true));
    auto* g = grabbable.Get();
    if (!g) return;
    g->OnObjectValueChanged.Add(this, &UIGrabbableValueText::OnObjectValueChanged);
    OnObjectValueChanged(g->ObjectValue());
}

void UIGrabbableValueText::OnDestroy() {
    if (auto* g = grabbable.Get()) g->OnObjectValueChanged.Remove(this, &UIGrabbableValueText::OnObjectValueChanged);
}

void UIGrabbableValueText::OnObjectValueChanged(int32_t value) {
    if (auto* label = RequiredComponent()) label->text = std::to_string(value);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::GrabImageFill, "Quenlo.Tillbrook.UI.GrabImageFill", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UIGrabbableValueText, "Quenlo.Tillbrook.UI.UIGrabbableValueText",
                     engine::Behaviour)
