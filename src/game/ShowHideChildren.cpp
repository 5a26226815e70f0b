/*
 * Switches an object's direct children on or off through two coroutines, one for showing and one
 * for hiding. Show and Hide first cancel whatever is waiting, then start their routine, which sets
 * the state flags, waits out the delay, switches the children and calls the After hook.
 */
#include "src/game/ShowHideChildren.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook {

void ShowHideChildren::CancelRunning() {
    auto& routines = GetRuntime().Routines();
    // With no delay the routine finishes inside StartRoutine, and the caller then stores the
    // handle of a finished routine. A set handle therefore does not prove that a hide is waiting,
    // hence the IsRunning test.
    if (hideRoutine && routines.IsRunning(hideRoutine)) isHiding = false;
    if (showRoutine && routines.IsRunning(showRoutine)) isShowing = false;
    StopRoutine(hideRoutine);
    StopRoutine(showRoutine);
}

void ShowHideChildren::Show() {
    CancelRunning();
    // The routines switch the children and not the owner, so an inactive owner must be activated
    // here.
    if (!Owner().ActiveSelf()) Owner().SetActive(true);
    showRoutine = StartRoutine(ShowRoutine(delayShow));
}

void ShowHideChildren::Hide() {
    CancelRunning();
    if (!Owner().ActiveSelf()) Owner().SetActive(true);
    hideRoutine = StartRoutine(HideRoutine(delayHide));
}

void ShowHideChildren::HideInstant() {
    // Going through the virtual Hide keeps the steps of an override. The routine takes its delay
    // by value, so with delayHide at 0.5 it gets 0 and the field reads 0.5 again on return.
    const float saved = delayHide;
    delayHide = 0.f;
    Hide();
    delayHide = saved;
}

void ShowHideChildren::SetChildrenActive(bool active) {
    // A child switched on may change the hierarchy; switch the children as they were.
    std::vector<engine::Transform*> children = GetTransform().Children();
    for (auto* child : children) child->Owner().SetActive(active);
}

engine::Routine ShowHideChildren::ShowRoutine(float delay) {
    isShowing = true;
    if (delay > 0.f) co_await engine::Seconds{delay};
    SetChildrenActive(true);
    showRoutine = {};
    isShown = true;
    isShowing = false;
    AfterShow();
}

engine::Routine ShowHideChildren::HideRoutine(float delay) {
    isHiding = true;
    // Cleared before the wait: IsShown is already false while the children are still on.
    isShown = false;
    if (delay > 0.f) co_await engine::Seconds{delay};
    SetChildrenActive(false);
    isHiding = false;
    hideRoutine = {};
    AfterHide();
}

void ShowHideChildren::Describe(engine::Schema<ShowHideChildren>& s) {
    s.Field("delayShow", &ShowHideChildren::delayShow).Field("delayHide", &ShowHideChildren::delayHide);
    s.Method("Show", &ShowHideChildren::Show)
        .Method("Hide", &ShowHideChildren::Hide)
        .Method("HideInstant", &ShowHideChildren::HideInstant);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ShowHideChildren, "Quenlo.Tillbrook.ShowHideChildren", engine::Behaviour)
