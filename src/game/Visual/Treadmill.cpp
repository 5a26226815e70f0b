/*
 * Shows and hides the boxes of the delivery belt and keeps a world label in view. The truck's clip
 * raises two static events, TreadmillBoxesVisual turns them into a flag, and a timed check
 * combines that flag with each box's place on the spline. KeepVisualOnScreen is independent of
 * both and works from the main camera each frame.
 */
#include "src/game/Visual/Treadmill.h"

#include <algorithm>

#include "engine/cameras/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/game/Singletons/CameraManager.h"

namespace Quenlo::Tillbrook::Visual {

// These are the two methods the clip calls. They forward to static events, so the belt needs no
// reference to the truck.
void TruckAnimationEvents::Describe(engine::Schema<TruckAnimationEvents>& s) {
    s.Method("TruckStopped", &TruckAnimationEvents::TruckStopped).Method("TruckLeft", &TruckAnimationEvents::TruckLeft);
}

void TreadmillBoxesVisual::BoxSplineAnimatorSet::Describe(engine::Schema<BoxSplineAnimatorSet>& s) {
    s.Field("animator", &BoxSplineAnimatorSet::animator)
        .Field("splineController", &BoxSplineAnimatorSet::splineController);
}

void TreadmillBoxesVisual::Awake() {
    truckStopped = true;
    TruckAnimationEvents::OnTruckStopped.Add(this, &TreadmillBoxesVisual::Stopped);
    TruckAnimationEvents::OnTruckLeft.Add(this, &TreadmillBoxesVisual::Left);
}

void TreadmillBoxesVisual::OnDestroy() {
    TruckAnimationEvents::OnTruckStopped.Remove(this, &TreadmillBoxesVisual::Stopped);
    TruckAnimationEvents::OnTruckLeft.Remove(this, &TreadmillBoxesVisual::Left);
}

// Limits the check to one per interval. The first frame checks at once, as the next time starts at
// 0; after a check at 1.05 s with the default 0.2, the next comes at 1.25 s or later. A truck
// stopping or leaving therefore shows on the boxes with up to that delay.
void TreadmillBoxesVisual::Update() {
    const float now = engine::Time::TimeSinceStart();
    if (now < timeWhenNextCheck) return;
    Check();
    timeWhenNextCheck = now + checkSplineEveryXSeconds;
}

// With the defaults, a box at 0.1 shows, at 0.239 and 0.5 it is hidden, and from 0.939 it shows
// again. The hide point must lie below the show point, or no stretch would be hidden. Records
// missing either part are skipped.
void TreadmillBoxesVisual::Check() {
    for (auto& box : boxesAnimators) {
        auto* animator = box.animator.Get();
        auto* follower = box.splineController.Get();
        if (!animator || !follower) continue;
        const float t = follower->Position();
        animator->SetBool(Show, truckStopped && (t < pointInSplineHideBox || t >= pointInSplineShowBox));
    }
}

// Replaces the whole list, so hand-made entries are lost. A follower without an animator still
// gets a record, which Check skips. The 5 is only reserved capacity, not a limit.
void TreadmillBoxesVisual::GetChildAnimators() {
    std::vector<BoxSplineAnimatorSet> found;
    found.reserve(5);
    for (auto* follower : Owner().GetComponentsInChildren<engine::SplineFollower>())
        found.push_back({engine::Ref<engine::Animator>(follower->GetComponent<engine::Animator>()),
                         engine::Ref<engine::SplineFollower>(follower)});
    boxesAnimators = std::move(found);
}

void TreadmillBoxesVisual::Describe(engine::Schema<TreadmillBoxesVisual>& s) {
    s.Field("boxesAnimators", &TreadmillBoxesVisual::boxesAnimators)
        .Field("checkSplineEveryXSeconds", &TreadmillBoxesVisual::checkSplineEveryXSeconds)
        .Field("pointInSplineHideBox", &TreadmillBoxesVisual::pointInSplineHideBox)
        .Field("pointInSplineShowBox", &TreadmillBoxesVisual::pointInSplineShowBox)
        .Method("GetChildAnimators", &TreadmillBoxesVisual::GetChildAnimators);
}

// The place is taken once, in world space; moving the object later doesn't change where the label
// belongs.
void KeepVisualOnScreen::Awake() {
    startingPosition = GetTransform().Position();
    startingScale = GetTransform().LocalScale();
}

void KeepVisualOnScreen::LateUpdate() {
    auto* camera = Singletons::CameraManager::MainCamera();
    if (!camera) camera = engine::Camera::Main();
    if (!camera) return;
    // Tests the remembered place, not the current one: a label already pushed to the edge would
    // otherwise count as in view and never return home.
    engine::Vec3 viewport = camera->WorldToViewportPoint(startingPosition);
    auto& t = GetTransform();
    if (viewport.x >= 0.f && viewport.x <= 1.f && viewport.y >= 0.f && viewport.y <= 1.f) {
        t.SetPosition(startingPosition);
        t.SetLocalScale(startingScale);
        return;
    }
    // A place at viewport (1.4, 0.5) becomes (1, 0.5) at depth 10 by default, the middle of the
    // right edge.
    viewport = {std::clamp(viewport.x, 0.f, 1.f), std::clamp(viewport.y, 0.f, 1.f), forceViewportZ};
    t.SetPosition(camera->ViewportToWorldPoint(viewport));
}

void KeepVisualOnScreen::Describe(engine::Schema<KeepVisualOnScreen>& s) {
    s.Field("forceViewportZ", &KeepVisualOnScreen::forceViewportZ);
}

}  // namespace Quenlo::Tillbrook::Visual

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::TruckAnimationEvents, "Quenlo.Tillbrook.Visual.TruckAnimationEvents",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::TreadmillBoxesVisual, "Quenlo.Tillbrook.Visual.TreadmillBoxesVisual",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::KeepVisualOnScreen, "Quenlo.Tillbrook.Visual.KeepVisualOnScreen",
                     engine::Behaviour)
