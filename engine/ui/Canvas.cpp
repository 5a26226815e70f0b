/*
 * Works out how a canvas is rendered, scaled and placed. Mode, event camera and scale are answered
 * from the outermost canvas up the parent chain, so a nested canvas's own settings do not count
 * there. Enabling and disabling adds and removes the canvas at the EventSystem, which finds the
 * roots among those added. DriveRootTransform turns the pixel rectangle and scale into
 * RectTransform fields first, then into the Transform's pose.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_TYPE(engine::ui::Canvas, "UI.Canvas", engine::Behaviour)
ENGINE_REGISTER_TYPE(engine::ui::CanvasScaler, "UI.CanvasScaler", engine::Behaviour)

namespace engine::ui {

void Canvas::Describe(Schema<Canvas>& s) {
    s.Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleFactor", &Canvas::scaleFactor_);
}

void Canvas::Awake() { RequireRectTransform(Owner()); }

void Canvas::OnEnable() { EventSystem::Of(GetRuntime()).Add(this); }

void Canvas::OnDisable() {
    // Current() is null without a runtime or an event system in it, and then there is no list to
    // leave.
    if (auto* es = EventSystem::Current()) es->Remove(this);
}

bool Canvas::IsRootCanvas() const {
    auto* parent = Owner().ParentObject();
    return !parent || !parent->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::RootCanvas() { return const_cast<Canvas*>(std::as_const(*this).RootCanvas()); }

const Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    // The last canvas found wins, so this ends at the outermost one. Enabled state is not checked,
    // so a disabled outer canvas still counts as root.
    for (auto* o = Owner().ParentObject(); o; o = o->ParentObject())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::IsShown() const {
    for (const SceneObject* o = &Owner(); o; o = o->ParentObject())
        for (auto* c : o->GetComponents<Canvas>())
            if (!c->Enabled()) return false;
    return true;
}

RenderMode Canvas::EffectiveMode() const {
    const Canvas* root = RootCanvas();
    // PixelRect and DriveRootTransform dereference worldCamera without a check, relying on this
    // fallback to report camera mode only when a camera is set.
    if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera) return RenderMode::ScreenSpaceOverlay;
    return root->renderMode;
}

Camera* Canvas::EventCamera() const {
    const Canvas* root = RootCanvas();
    switch (EffectiveMode()) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root->worldCamera.Get();
        case RenderMode::WorldSpace:
            return root->worldCamera ? root->worldCamera.Get() : Camera::Main();
    }
    return nullptr;
}

Rect Canvas::PixelRect() const {
    if (EffectiveMode() == RenderMode::ScreenSpaceCamera) return RootCanvas()->worldCamera->PixelRect();
    return {0.f, 0.f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    if (root != this) return root->ScaleFactor();
    float s = scaleFactor_;
    // A world-space canvas keeps its own scaleFactor_ even with an enabled scaler.
    if (EffectiveMode() != RenderMode::WorldSpace)
        if (auto* scaler = Owner().GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
            s = scaler->ScaleFor(PixelRect().Size());
    // DriveRootTransform divides by this result, so zero, negative, infinite and NaN scales must
    // not get through, whether authored or from the scaler.
    if (s > 0.f && std::isfinite(s)) return s;
    // Every drag and layout reads this, so a bad authored scale is reported once per canvas.
    if (!reportedBadScale_) {
        reportedBadScale_ = true;
        Log::Warning("{}: canvas scale factor must be above 0 (was {}); using 1", Owner().Name(), s);
    }
    return 1.f;
}

void Canvas::SetScaleFactor(float scale) {
    if (scale > 0.f && std::isfinite(scale)) scaleFactor_ = scale;
}

RectTransform& Canvas::GetRectTransform() const { return RequireRectTransform(Owner()); }

void Canvas::DriveRootTransform() const {
    auto* rt = Owner().GetComponent<RectTransform>();
    if (!rt) return;
    const float s = ScaleFactor();
    const Rect px = PixelRect();
    // For example, 1080x1920 pixels at scale 2 give 540x960 canvas units, which the overlay's
    // transform scale of 2 brings back to pixels.
    const Vec2 size = px.Size() / s;
    // Compared before the fields are overwritten, so Changed() is called only when a value really
    // differs, not on each call.
    if (rt->anchorMin_ != Vec2(0.5f) || rt->anchorMax_ != Vec2(0.5f) || rt->pivot_ != Vec2(0.5f) ||
        rt->sizeDelta_ != size || rt->anchoredPosition_ != Vec2(0.f))
        rt->Changed();
    rt->anchorMin_ = rt->anchorMax_ = Vec2(0.5f);
    rt->pivot_ = Vec2(0.5f);
    rt->sizeDelta_ = size;
    rt->anchoredPosition_ = Vec2(0.f);

    Vec3 position(px.Center(), 0.f);
    Quat rotation(1.f, 0.f, 0.f, 0.f);
    float scale = s;
    if (EffectiveMode() == RenderMode::ScreenSpaceCamera) {
        const Camera& cam = *worldCamera;
        const Transform& ct = cam.GetTransform();
        position = ct.Position() + ct.Forward() * planeDistance;
        rotation = ct.Rotation();
        // The height of the camera's view at planeDistance. With a 60 degree field of view and
        // distance 100 it is 2 * 100 * tan(30°), about 115.5, so a canvas 1920 units high gets a
        // scale of about 0.06.
        const float worldHeight = cam.orthographic
                                      ? 2.f * cam.orthographicSize
                                      : 2.f * planeDistance * std::tan(glm::radians(cam.fieldOfView) * 0.5f);
        scale = size.y > 0.f ? worldHeight / size.y : 1.f;
    }
    Transform& t = Owner().GetTransform();
    if (t.Position() != position) t.SetPosition(position);
    if (t.Rotation() != rotation) t.SetRotation(rotation);
    if (t.LocalScale() != Vec3(scale)) t.SetLocalScale(Vec3(scale));
    // Read back after the setters above, so it holds the local position they produced.
    rt->written_ = t.LocalPosition();
    rt->synced_ = true;
}

void CanvasScaler::Describe(Schema<CanvasScaler>& s) {
    s.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ScaleFor(Vec2 pixels) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // The logarithms and divisions below need positive sizes.
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || pixels.x <= 0.f || pixels.y <= 0.f) return 1.f;
    const float w = std::log2(pixels.x / referenceResolution.x);
    const float h = std::log2(pixels.y / referenceResolution.y);
    // Blending exponents makes doubling and halving cancel out. Against 1080x1920, a 2160x960
    // screen gives w = 1 and h = -1: match 0 yields 2, match 0.5 yields 1 and match 1 yields 0.5.
    return std::exp2(w + (h - w) * Clamp01(matchWidthOrHeight));
}

}  // namespace engine::ui
