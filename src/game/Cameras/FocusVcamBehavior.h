// The focus camera: points a virtual camera at something worth the player's attention and plays the short
// cutscene on the same object that shows it.
#pragma once

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Tillbrook::Cameras {

class VcamSimpleCutscene;

class FocusVcamBehavior : public Quenlo::Utils::Singleton<FocusVcamBehavior> {
public:
    engine::Ref<engine::VirtualCamera> focusVcam;

    static inline engine::Event<> OnStartedFocus;
    static inline engine::Event<> OnEndedFocus;

    // Aims the focus camera (follow and look-at) at the transform and plays the focus cutscene; nothing
    // without a focus behaviour.
    static void PutInFocus(engine::Transform& followTarget);
    void FocusOnTarget(engine::Transform& followTarget);
    bool IsFocusing() const { return focusing; }

    static void Describe(engine::Schema<FocusVcamBehavior>& s);

protected:
    bool SetUp() override;
    void OnDestroy() override;
    void CutsceneEnded();

    engine::Ref<VcamSimpleCutscene> simpleCutscene;
    bool focusing = false;
};

}  // namespace Quenlo::Tillbrook::Cameras
