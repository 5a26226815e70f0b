// A zoom: its virtual camera becomes the managed camera for a while, then the default one returns.
#pragma once

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"

namespace Quenlo::Tillbrook::Cameras {

class ZoomVcamBehavior : public engine::Behaviour {
public:
    float zoomDuration = 3.f;

    // Ignored while a zoom runs.
    void DoZoom();
    bool IsZooming() const { return zooming; }

    static void Describe(engine::Schema<ZoomVcamBehavior>& s);

protected:
    void Awake() override;
    void OnDisable() override;
    engine::Routine Zoom();

    engine::Ref<engine::VirtualCamera> vcam;
    bool zooming = false;
};

}  // namespace Quenlo::Tillbrook::Cameras
