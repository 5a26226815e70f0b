// The camera manager: keeps exactly one of its managed virtual cameras enabled (the default one that
// follows the player, or one a cutscene or zoom selects) and gives the main camera's ground axes.
#pragma once

#include "engine/cameras/Camera.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Tillbrook::Visual {
class NewMarketVisual;
}

namespace Quenlo::Tillbrook::Singletons {

class CameraManager : public Quenlo::Utils::Singleton<CameraManager> {
public:
    bool defaultVcamLooksForPlayer = true;
    engine::Ref<engine::VirtualCamera> defaultVcam;
    engine::Ref<engine::VirtualCamera> activeVcam;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> canvasCamera;
    // The intro camera object is active exactly while this intro has not played.
    engine::Ref<Visual::NewMarketVisual> newMarketVisual;
    engine::Ref<engine::SceneObject> introCamera;

    static inline engine::Event<engine::VirtualCamera*> OnCameraToggled;

    static engine::VirtualCamera* ActiveVcam();
    // The switch: the active camera off, then `vcam` (the default one when none) on. Skipped without a
    // default camera.
    static void SetActiveVcam(engine::VirtualCamera* vcam);
    static engine::Camera* MainCamera();
    static engine::Camera* CanvasCamera();
    // The main camera's forward and right on the ground plane, each normalised (zero when vertical).
    static void GetCameraVectors(engine::Vec3& camForwardVector, engine::Vec3& camRightVector);

    // The player tells the cameras what to follow (the player sits above the managers).
    static void SetPlayer(engine::SceneObject* player) { playerToFollow.Reset(player); }
    void FollowPlayer();
    void FollowNothing();

    static void Describe(engine::Schema<CameraManager>& s);

protected:
    bool SetUp() override;
    void Start() override;

private:
    static inline engine::Ref<engine::SceneObject> playerToFollow;
};

}  // namespace Quenlo::Tillbrook::Singletons
