/*
 * Lends the view to this object's own virtual camera for zoomDuration seconds, then passes null to
 * CameraManager so that the default view returns, while the zooming flag turns away further
 * requests in between.
 */
#include "src/game/Cameras/ZoomVcamBehavior.h"

#include "engine/core/Types.h"
#include "src/game/Singletons/CameraManager.h"

namespace Quenlo::Tillbrook::Cameras {

using Singletons::CameraManager;

void ZoomVcamBehavior::Awake() { vcam.Reset(GetComponent<engine::VirtualCamera>()); }

void ZoomVcamBehavior::DoZoom() {
    if (zooming || !Owner().ActiveInHierarchy()) return;
    StartRoutine(Zoom());
}

engine::Routine ZoomVcamBehavior::Zoom() {
    zooming = true;
    CameraManager::SetActiveVcam(vcam.Get());
    co_await engine::Seconds{zoomDuration};
    CameraManager::SetActiveVcam(nullptr);
    zooming = false;
}

// A zoom cut short hands the view back to the default camera.
void ZoomVcamBehavior::OnDisable() {
    if (!zooming) return;
    StopAllRoutines();
    zooming = false;
    // Another camera may have taken over since the zoom began, and passing null then would cut
    // that one off as well.
    if (CameraManager::ActiveVcam() == vcam.Get()) CameraManager::SetActiveVcam(nullptr);
}

void ZoomVcamBehavior::Describe(engine::Schema<ZoomVcamBehavior>& s) {
    s.Field("zoomDuration", &ZoomVcamBehavior::zoomDuration).Method("DoZoom", &ZoomVcamBehavior::DoZoom);
}

}  // namespace Quenlo::Tillbrook::Cameras

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cameras::ZoomVcamBehavior, "Quenlo.Tillbrook.Cameras.ZoomVcamBehavior",
                     engine::Behaviour)
