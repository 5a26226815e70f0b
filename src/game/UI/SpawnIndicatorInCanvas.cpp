/*
 * Awake registers the component and spawns its indicator under the shared canvas; after that one
 * of the three update callbacks, picked by updateMethod, moves it. UpdatePositionOnCanvas turns
 * the owner's world position into canvas units, then decides visibility and clamping. OnDestroy
 * undoes both the registration and the spawn.
 */
#include "src/game/UI/SpawnIndicatorInCanvas.h"

#include <algorithm>

#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "src/game/UI/IndicatorCanvas.h"

namespace Quenlo::Tillbrook::UI {

engine::SceneObject* SpawnIndicatorInCanvas::IndicatorObject() const {
    auto* rect = indicator.Get();
    return rect ? &rect->Owner() : nullptr;
}

void SpawnIndicatorInCanvas::Awake() {
    auto* canvasOwner = IndicatorCanvas::Instance();
    engine::ui::Canvas* canvas = canvasOwner ? canvasOwner->Canvas() : nullptr;
    // Without a canvas or a template the component switches itself off and registers nothing.
    if (!canvas || !indicatorTemplate) {
        SetEnabled(false);
        return;
    }
    // Registered before the spawn, so if that fails the entry stays with a null Indicator, which
    // ClumpIndicators skips.
    IndicatorCanvas::AddIndicator(this);
    auto& runtime = GetRuntime();
    engine::SceneObject* spawned = runtime.Instantiate(*indicatorTemplate, &canvas->Owner().GetTransform());
    if (!spawned) return;
    spawned->GetTransform().SetPosition(Owner().GetTransform().Position());
    engine::SceneObject* parent = Owner().ParentObject();
    spawned->SetName((parent ? parent->Name() : Owner().Name()) + "'s Indicator");
    indicator.Reset(spawned->GetComponent<engine::ui::RectTransform>());
    if (auto* rect = indicator.Get()) {
        const engine::Vec2 size = rect->Size();
        sizeOffset = {size.x * 0.5f, size.y * 0.5f, 0.f};
    }
    // The floor keeps the divisions by the scale from dividing by zero.
    const float s = std::max(canvas->ScaleFactor(), 1e-6f);
    screenClampLowerBound = engine::Vec3(0.f);
    screenClampUpperBound = {(static_cast<float>(engine::Screen::Width()) - sizeOffset.x) / s,
                             (static_cast<float>(engine::Screen::Height()) - sizeOffset.y) / s, -sizeOffset.z / s};
}

void SpawnIndicatorInCanvas::UpdatePositionOnCanvas() {
    auto* object = IndicatorObject();
    if (!object) return;
    // The flag is read at each update, so clearing it hides the indicator at the next one.
    if (!shouldBeVisible) {
        object->SetActive(false);
        return;
    }
    auto* canvasOwner = IndicatorCanvas::Instance();
    engine::ui::Canvas* canvas = canvasOwner ? canvasOwner->Canvas() : nullptr;
    const float s = canvas ? std::max(canvas->ScaleFactor(), 1e-6f) : 1.f;
    engine::Camera* camera = engine::Camera::Main();
    const engine::Vec3 p = camera ? camera->WorldToScreenPoint(Owner().GetTransform().Position()) : engine::Vec3(0.f);
    // Screen pixels become canvas units, less half the indicator's size: x 600 at scale 2 with a
    // half width of 50 gives 250.
    engine::Vec3 q = p / s - sizeOffset;
    engine::Vec3 min = screenClampLowerBound, max = screenClampUpperBound;
    // At zero or negative depth the bounds trade places, so the on-screen test fails and the clamp
    // sends the point to an edge. With bounds 0 and 475, x 250 goes to 475 and x 600 goes to 0.
    if (q.z <= 0.f) std::swap(min, max);
    const bool onScreen = min.x < q.x && q.x < max.x && min.y < q.y && q.y < max.y;
    isVisible = !onlyShowWhenOffScreen || !onScreen;
    if (alwaysInScreen)
        for (int i = 0; i < 3; ++i) q[i] = q[i] < min[i] ? min[i] : (q[i] > max[i] ? max[i] : q[i]);
    indicator->SetAnchoredPosition3D(q);
    // Switched on after the move, so it does not reappear at its old place.
    object->SetActive(isVisible);
}

void SpawnIndicatorInCanvas::OnEnable() {
    if (auto* object = IndicatorObject()) object->SetActive(shouldBeVisible);
}

void SpawnIndicatorInCanvas::OnDisable() {
    if (auto* object = IndicatorObject()) object->SetActive(false);
}

void SpawnIndicatorInCanvas::OnDestroy() {
    IndicatorCanvas::RemoveIndicator(this);
    // Left behind, it would stay on the canvas for the rest of the run with nothing to place it.
    if (auto* object = IndicatorObject()) {
        object->SetActive(false);  // a destroy from a destroy handler lands a frame later
        GetRuntime().Destroy(object);
    }
    // Cleared so that later calls find no indicator and do nothing.
    indicator.Reset();
}

// The three callbacks test different values of updateMethod, so a given setting moves the
// indicator from one of them.
void SpawnIndicatorInCanvas::Update() {
    if (updateMethod == Singletons::EUpdateMethod::PerFrame) UpdatePositionOnCanvas();
}

void SpawnIndicatorInCanvas::LateUpdate() {
    if (updateMethod == Singletons::EUpdateMethod::PerFrameLate) UpdatePositionOnCanvas();
}

void SpawnIndicatorInCanvas::FixedUpdate() {
    if (updateMethod == Singletons::EUpdateMethod::PerPhysicsStep) UpdatePositionOnCanvas();
}

void SpawnIndicatorInCanvas::Describe(engine::Schema<SpawnIndicatorInCanvas>& s) {
    using S = SpawnIndicatorInCanvas;
    s.Field("indicatorTemplate", &S::indicatorTemplate)
        .Field("shouldBeVisible", &S::shouldBeVisible)
        .Field("alwaysInScreen", &S::alwaysInScreen)
        .Field("onlyShowWhenOffScreen", &S::onlyShowWhenOffScreen)
        .Field("clumpThisIndicator", &S::clumpThisIndicator)
        .Field("updateMethod", &S::updateMethod);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::SpawnIndicatorInCanvas, "Quenlo.Tillbrook.UI.SpawnIndicatorInCanvas",
                     engine::Behaviour)
