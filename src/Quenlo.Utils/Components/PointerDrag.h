// The drag that the draggable components and the debug console share: the pointer is the first touch when
// there is one, else the mouse; a drag holds the offset from the pointer to the dragged transform and
// ends when the left mouse button is not held and no finger is down. A drag usually starts with a press on
// the UI, which hides the pointer from the world's accessors, so the UI's view of the pointers is read.
#pragma once

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace Quenlo::Utils::PointerDrag {

// The first finger, else the mouse; nullptr when neither has been seen.
inline const engine::PointerState* Pointer() {
    const engine::PointerState* mouse = nullptr;
    for (const auto& p : engine::Input::Pointers()) {
        if (p.id >= 0) return &p;
        mouse = &p;
    }
    return mouse;
}

inline engine::Vec2 PointerPosition() {
    const engine::PointerState* p = Pointer();
    return p ? p->position : engine::Input::MousePosition();
}

// The offset in x and y; the transform's depth is kept.
inline engine::Vec3 BeginDrag(const engine::Transform& dragged) {
    const engine::Vec2 p = PointerPosition();
    const engine::Vec3 at = dragged.Position();
    return {at.x - p.x, at.y - p.y, 0.f};
}

// One frame of an active drag; false once it has ended.
inline bool FollowDrag(engine::Transform& dragged, const engine::Vec3& offset) {
    const engine::PointerState* p = Pointer();
    if (!p || !p->pressed) return false;
    dragged.SetPosition({p->position.x + offset.x, p->position.y + offset.y, dragged.Position().z});
    return true;
}

}  // namespace Quenlo::Utils::PointerDrag
