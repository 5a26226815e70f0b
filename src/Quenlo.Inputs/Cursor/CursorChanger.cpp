/*
 * Switches the mouse cursor between a hand image and the default as the pointer enters and leaves
 * marked targets. Each CursorChangerTarget detects hovering either through pointer callbacks, for
 * UI elements, or through a raycast in Update, for objects with a collider, and raises static
 * events. CursorChanger turns those events into flags, from which Resolve chooses the cursor. The
 * events carry no sender, so the latest one decides for all targets.
 */
#include "src/Quenlo.Inputs/Cursor/CursorChanger.h"

#include "engine/cameras/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Quenlo::Inputs {

void CursorChanger::CursorEntry::Describe(engine::Schema<CursorEntry>& s) {
    s.Field("Name", &CursorEntry::Name).Field("Texture", &CursorEntry::Texture);
}

void CursorChanger::Awake() {
    GetRuntime().KeepAcrossLoads(Owner());
    CursorChangerTarget::OnMouseEnterAction.Add(this, &CursorChanger::HandleHoverButtonStart);
    CursorChangerTarget::OnMouseExitAction.Add(this, &CursorChanger::HandleHoverButtonStop);
    // A click or a disable ends the hover as an exit does, so the default cursor returns even if
    // the pointer has not moved.
    CursorChangerTarget::OnClickButton.Add(this, &CursorChanger::HandleHoverButtonStop);
    CursorChangerTarget::OnDisableAction.Add(this, &CursorChanger::HandleHoverButtonStop);
}

// The events are static and outlive this object, so each Add in Awake has its Remove here.
void CursorChanger::OnDestroy() {
    CursorChangerTarget::OnMouseEnterAction.Remove(this, &CursorChanger::HandleHoverButtonStart);
    CursorChangerTarget::OnMouseExitAction.Remove(this, &CursorChanger::HandleHoverButtonStop);
    CursorChangerTarget::OnClickButton.Remove(this, &CursorChanger::HandleHoverButtonStop);
    CursorChangerTarget::OnDisableAction.Remove(this, &CursorChanger::HandleHoverButtonStop);
}

void CursorChanger::HandleHoverButtonStart() {
    isHoveringButton = true;
    Resolve();
}

void CursorChanger::HandleHoverButtonStop() {
    isHoveringButton = false;
    Resolve();
}

void CursorChanger::HandleHoldModule(bool value) {
    isHoldingModule = value;
    Resolve();
}

void CursorChanger::HandleLevelStart() { Resolve(); }

void CursorChanger::HandleLevelEnd() {
    isHoveringButton = isHoldingModule = false;
    Resolve();
}

void CursorChanger::HandleRotationStart() {
    if (!isHoldingModule) Resolve();
}

void CursorChanger::HandleRotationStop() { Resolve(); }

void CursorChanger::Resolve() {
    if (isHoldingModule || isHoveringButton)
        ChangeTo("PointingHand");
    else
        engine::Cursor::SetCursor(nullptr, engine::Vec2(0.f), cursorMode);
}

void CursorChanger::ChangeTo(const std::string& name) {
    if (debugChanges) engine::Log::Info("Cursor: " + name);
    engine::Texture* image = nullptr;
    // The first entry with the name wins. If none matches, or its texture is missing, the image
    // stays null, as in Resolve's default branch.
    for (auto& entry : cursorEntries)
        if (entry.Name == name) {
            image = entry.Texture.Get();
            break;
        }
    engine::Cursor::SetCursor(image, engine::Vec2(0.f), cursorMode);
}

void CursorChanger::Describe(engine::Schema<CursorChanger>& s) {
    s.Field("cursorEntries", &CursorChanger::cursorEntries)
        .Field("debugChanges", &CursorChanger::debugChanges)
        .Field("cursorMode", &CursorChanger::cursorMode);
}

void CursorChangerTarget::Awake() {
    // Decides once how hovering is reported; the pointer callbacks and Update both test it, so no
    // target reports through both.
    isUiElement_ = GetComponent<engine::ui::RectTransform>() != nullptr;
    if (changeCursorAfterClick)
        if (auto* button = GetComponent<engine::ui::Button>())
            button->onClick.AddListener(this, &CursorChangerTarget::RaiseClick);
}

void CursorChangerTarget::OnPointerEnter(engine::ui::PointerEventData&) {
    if (isUiElement_) OnMouseEnterAction.Invoke();
}

void CursorChangerTarget::OnPointerExit(engine::ui::PointerEventData&) {
    if (isUiElement_) OnMouseExitAction.Invoke();
}

// A scene object's collider under the mouse counts as hovered, as a UI element under it does.
void CursorChangerTarget::Update() {
    if (isUiElement_ || !GetComponent<engine::Collider>()) return;
    auto* camera = engine::Camera::Main();
    bool over = false;
    engine::RaycastHit hit;
    // A hit on another object's collider counts as not hovered, and so does having no main camera.
    if (camera && engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::MousePosition()), hit))
        over = hit.collider.Get() && &hit.collider->Owner() == &Owner();
    // Events are raised only on a change: three frames over the object and then one off it give a
    // single enter and a single exit.
    if (over == mouseOver_) return;
    mouseOver_ = over;
    (over ? OnMouseEnterAction : OnMouseExitAction).Invoke();
}

void CursorChangerTarget::OnDisable() {
    // Forgotten so that, if the object is enabled again under the mouse, Update sees a change and
    // raises the enter event anew.
    mouseOver_ = false;
    if (changeCursorOnDisable) OnDisableAction.Invoke();
}

void CursorChangerTarget::Describe(engine::Schema<CursorChangerTarget>& s) {
    s.Field("changeCursorAfterClick", &CursorChangerTarget::changeCursorAfterClick)
        .Field("changeCursorOnDisable", &CursorChangerTarget::changeCursorOnDisable);
}

}  // namespace Quenlo::Inputs

ENGINE_REGISTER_TYPE(Quenlo::Inputs::CursorChanger, "Quenlo.Inputs.CursorChanger", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Inputs::CursorChangerTarget, "Quenlo.Inputs.CursorChangerTarget", engine::Behaviour)
