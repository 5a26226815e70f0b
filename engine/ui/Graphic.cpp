#include "engine/ui/Graphic.h"

#include "engine/cameras/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_TYPE(engine::ui::Graphic, "UI.Graphic", engine::Behaviour)
ENGINE_REGISTER_TYPE(engine::ui::RectMask2D, "UI.RectMask2D", engine::Behaviour)

namespace engine::ui {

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
    Color c{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    c.a *= transitionAlpha_ * CanvasGroup::Effective(Owner()).alpha;
    return c;
}

bool Graphic::Raycast(Vec2 screen, const Camera* camera) const {
    if (!GetRectTransform().ContainsScreenPoint(screen, camera)) return false;
    for (const SceneObject* o = Owner().ParentObject(); o; o = o->ParentObject())
        for (auto* m : o->GetComponents<RectMask2D>())
            if (m->IsActiveAndEnabled() && !RequireRectTransform(m->Owner()).ContainsScreenPoint(screen, camera))
                return false;
    return true;
}

void RectMask2D::Awake() { RequireRectTransform(Owner()); }

}  // namespace engine::ui
