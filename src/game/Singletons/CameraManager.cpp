/*
 * Switches between virtual cameras and supplies the directions to walk by. SetUp picks the
 * starting camera and Start attaches the player to the default one; later switches go through
 * SetActiveVcam, which announces the new camera by event. The static calls work on the current
 * manager and cope with there being none.
 */
#include "src/game/Singletons/CameraManager.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "src/game/NewMarketVisual.h"

namespace Quenlo::Tillbrook::Singletons {

namespace {
// Height is dropped before normalising, so the camera's pitch does not shorten the result: (3, 5,
// 4) becomes (3, 0, 4), length 5, and returns (0.6, 0, 0.8). The length test avoids dividing by
// zero for a vertical direction.
engine::Vec3 GroundDirection(engine::Vec3 v) {
    v.y = 0.f;
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : engine::Vec3(0.f);
}
}  // namespace

bool CameraManager::SetUp() {
    if (!Singleton::SetUp()) return false;
    if (!defaultVcam)
        engine::Log::Error("{}'s CameraManager has no defaultVcam: camera switches are skipped.", Owner().Name());
    // Without a visual to ask, the intro camera keeps its authored state.
    if (auto* visual = newMarketVisual.Get())
        if (auto* intro = introCamera.Get()) intro->SetActive(!visual->HasPlayedVisual());
    // An authored activeVcam takes precedence over the default.
    if (!activeVcam) activeVcam = defaultVcam;
    return true;
}

void CameraManager::Start() {
    if (defaultVcamLooksForPlayer) FollowPlayer();
}

engine::VirtualCamera* CameraManager::ActiveVcam() {
    auto* manager = Instance();
    return manager ? manager->activeVcam.Get() : nullptr;
}

void CameraManager::SetActiveVcam(engine::VirtualCamera* vcam) {
    auto* manager = Instance();
    if (!manager || !manager->defaultVcam) return;
    // The old camera goes off before the reference is replaced, as afterwards it could no longer
    // be reached. Passing the camera that is already active turns it off and on again and still
    // raises the event.
    if (auto* current = manager->activeVcam.Get()) current->SetEnabled(false);
    manager->activeVcam.Reset(vcam ? vcam : manager->defaultVcam.Get());
    auto* next = manager->activeVcam.Get();
    next->SetEnabled(true);
    OnCameraToggled.Invoke(next);
}

engine::Camera* CameraManager::MainCamera() {
    auto* manager = Instance();
    return manager ? manager->mainCamera.Get() : nullptr;
}

engine::Camera* CameraManager::CanvasCamera() {
    auto* manager = Instance();
    return manager ? manager->canvasCamera.Get() : nullptr;
}

void CameraManager::GetCameraVectors(engine::Vec3& camForwardVector, engine::Vec3& camRightVector) {
    auto* camera = MainCamera();
    // The manager's own camera is preferred; the engine's main camera stands in when there is no
    // manager or its field is empty.
    if (!camera) camera = engine::Camera::Main();
    if (!camera) {
        // No camera to walk by: the world's own axes.
        camForwardVector = engine::kForward;
        camRightVector = engine::kRight;
        return;
    }
    auto& transform = camera->Owner().GetTransform();
    camForwardVector = GroundDirection(transform.Forward());
    camRightVector = GroundDirection(transform.Right());
}

void CameraManager::FollowPlayer() {
    auto* player = playerToFollow.Get();
    auto* vcam = defaultVcam.Get();
    // A player set after Start is not picked up by itself: FollowPlayer has to be called again.
    if (!player || !vcam) return;
    vcam->SetFollow(&player->GetTransform());
    vcam->SetLookAt(&player->GetTransform());
}

void CameraManager::FollowNothing() {
    // This releases the active camera, whereas FollowPlayer attaches the default one. While
    // another camera is active, the default keeps its target.
    auto* vcam = activeVcam.Get();
    if (!vcam) return;
    vcam->SetFollow(nullptr);
    vcam->SetLookAt(nullptr);
}

void CameraManager::Describe(engine::Schema<CameraManager>& s) {
    s.Field("defaultVcamLooksForPlayer", &CameraManager::defaultVcamLooksForPlayer)
        .Field("defaultVcam", &CameraManager::defaultVcam)
        .Field("activeVcam", &CameraManager::activeVcam)
        .Field("mainCamera", &CameraManager::mainCamera)
        .Field("canvasCamera", &CameraManager::canvasCamera)
        .Field("newMarketVisual", &CameraManager::newMarketVisual)
        .Field("introCamera", &CameraManager::introCamera);
}

}  // namespace Quenlo::Tillbrook::Singletons

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Singletons::CameraManager, "Quenlo.Tillbrook.Singletons.CameraManager",
                     Quenlo::Utils::SingletonBase)
