/*
 * Works out whether a graphic is drawn, in which colour, and whether a screen point hits it.
 * Answers are computed on each call from the object and its ancestors, so changes to parents,
 * groups or masks show up without any notification. A hit must lie in the graphic's own rectangle
 * and then in that of each clipping ancestor.
 */
#include "engine/ui/Graphic.h"

#include "engine/cameras/Camera.h"
#include "engine/core/Types.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_TYPE(engine::ui::Graphic, "UI.Graphic", engine::Behaviour)
ENGINE_REGISTER_TYPE(engine::ui::RectMask2D, "UI.RectMask2D", engine::Behaviour)
ENGINE_REGISTER_TYPE(engine::ui::Mask, "UI.Mask", engine::Behaviour)

namespace engine::ui {

namespace {
template <class M>
bool AnyEnabled(const SceneObject& o) {
    for (auto* m : o.GetComponents<M>())
        if (m->IsActiveAndEnabled()) return true;
    return false;
}
bool ClipsBelow(const SceneObject& o) { return AnyEnabled<RectMask2D>(o) || AnyEnabled<Mask>(o); }
}  // namespace

void Graphic::Describe(Schema<Graphic>& s) {
    s.Field("color", &Graphic::color)
        .Field("material", &Graphic::material)
        .Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() { RequireRectTransform(Owner()); }

RectTransform& Graphic::GetRectTransform() const { return RequireRectTransform(Owner()); }

Canvas* Graphic::GetCanvas() const { return Owner().GetComponentInParent<Canvas>(true); }

bool Graphic::IsDrawn() const {
    if (!IsActiveAndEnabled()) return false;
    Canvas* c = GetCanvas();
    return c && c->IsShown();
}

Color Graphic::DrawColor() const {
    // The factors multiply: alpha 0.8 with tint alpha 0.5, transition alpha 0.5 and group alpha
    // 0.5 is drawn at 0.1.
    Color c{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    c.a *= transitionAlpha_ * CanvasGroup::Effective(Owner()).alpha;
    return c;
}

bool Graphic::Raycast(Vec2 screen, const Camera* camera) const {
    if (!GetRectTransform().ContainsScreenPoint(screen, camera)) return false;
    // Starts at the parent, since the graphic's own rectangle was just tested. Ancestors without a
    // RectTransform, or whose masks are all disabled, clip nothing.
    for (const SceneObject* o = Owner().ParentObject(); o; o = o->ParentObject())
        if (auto* r = o->GetComponent<RectTransform>(); r && ClipsBelow(*o) && !r->ContainsScreenPoint(screen, camera))
            return false;
    return true;
}

void RectMask2D::Awake() { RequireRectTransform(Owner()); }

void Mask::Describe(Schema<Mask>& s) { s.Field("showMaskGraphic", &Mask::showMaskGraphic); }
void Mask::Awake() { RequireRectTransform(Owner()); }

int Mask::Depth(const SceneObject& element) {
    int depth = 0;
    // Starts at the element itself, so an enabled mask on it counts too: with two more above, the
    // depth is 3.
    for (const SceneObject* o = &element; o; o = o->ParentObject())
        for (auto* m : o->GetComponents<Mask>()) depth += m->IsActiveAndEnabled() ? 1 : 0;
    return depth;
}

}  // namespace engine::ui
