/*
 * Moves an object with the pointer, using the shared PointerDrag helpers. Drag records the offset
 * and starts the drag; Update then follows the pointer until FollowDrag reports the end, after
 * which a new Drag call is needed.
 */
#include "src/Quenlo.Utils/Components/Draggable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/Components/PointerDrag.h"

namespace Quenlo::Utils {

void Draggable::Drag() {
    // The offset keeps the object from jumping to the pointer: pressed at x 280 with the object at
    // 300, it is 20, so a pointer at 400 puts the object at 420.
    dragOffset = PointerDrag::BeginDrag(GetTransform());
    dragIsActive = true;
}

void Draggable::Update() {
    if (dragIsActive && !PointerDrag::FollowDrag(GetTransform(), dragOffset)) dragIsActive = false;
}

void Draggable::Describe(engine::Schema<Draggable>& s) { s.Method("Drag", &Draggable::Drag); }

}  // namespace Quenlo::Utils

namespace QenUtils {

void Draggable::Drag() {
    dragOffset = Quenlo::Utils::PointerDrag::BeginDrag(GetTransform());
    dragIsActive = true;
}

void Draggable::Update() {
    if (dragIsActive && !Quenlo::Utils::PointerDrag::FollowDrag(GetTransform(), dragOffset)) dragIsActive = false;
}

void Draggable::Describe(engine::Schema<Draggable>& s) { s.Method("Drag", &Draggable::Drag); }

}  // namespace QenUtils

ENGINE_REGISTER_TYPE(Quenlo::Utils::Draggable, "Quenlo.Utils.Draggable", engine::Behaviour)
ENGINE_REGISTER_TYPE(QenUtils::Draggable, "QenUtils.Draggable", engine::Behaviour)
