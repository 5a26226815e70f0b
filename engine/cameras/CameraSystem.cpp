/*
 * Keeps weak lists of a runtime's enabled cameras, virtual cameras and brains, and runs their
 * late-frame pass. The components add and remove themselves, and the getters return filtered
 * copies, so a pass can iterate while the lists change. AfterLateUpdate poses the virtual cameras
 * first, then lets each brain read those poses.
 */
#include "engine/cameras/CameraSystem.h"

#include <algorithm>

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/RefList.h"

namespace engine {

CameraSystem::CameraSystem(Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(this); }
CameraSystem::~CameraSystem() { runtime_.RemoveSystem(this); }

CameraSystem* CameraSystem::Find() {
    auto* rt = Runtime::CurrentOrNull();
    return rt ? rt->FindService<CameraSystem>() : nullptr;
}

void CameraSystem::Add(Camera* c) { AddOnce(cameras_, c); }
void CameraSystem::Remove(Camera* c) { RemoveItem(cameras_, c); }
void CameraSystem::Add(VirtualCamera* v) { AddOnce(virtualCameras_, v); }
void CameraSystem::Remove(VirtualCamera* v) { RemoveItem(virtualCameras_, v); }
void CameraSystem::Add(CameraBrain* b) { AddOnce(brains_, b); }
void CameraSystem::Remove(CameraBrain* b) { RemoveItem(brains_, b); }

std::vector<Camera*> CameraSystem::Cameras() const { return LiveEnabled(cameras_); }
std::vector<VirtualCamera*> CameraSystem::VirtualCameras() const { return LiveEnabled(virtualCameras_); }
std::vector<CameraBrain*> CameraSystem::Brains() const { return LiveEnabled(brains_); }

// Among equal priorities the higher activation number wins: with priorities 10, 10 and 5 and
// activations 1, 4 and 9, the second is chosen. Null when none is enabled.
VirtualCamera* CameraSystem::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (auto* v : VirtualCameras())
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->ActivationOrder() > best->ActivationOrder()))
            best = v;
    return best;
}

void CameraSystem::AfterLateUpdate(float dt) {
    const float unscaled = static_cast<float>(runtime_.Clock().unscaledDeltaTime);
    const auto brains = Brains();
    // Virtual cameras damp on the unscaled clock when a brain that may show them ignores the time scale.
    bool anyUnscaled = false;
    // One such brain switches the clock for all virtual cameras, since each is posed once per
    // frame.
    for (auto* b : brains) anyUnscaled = anyUnscaled || b->ignoreTimeScale;
    for (auto* v : VirtualCameras())
        if (IsValid(v)) v->UpdatePose(anyUnscaled ? unscaled : dt);
    // An earlier brain's activation event may destroy a later brain in this copied list, hence the
    // check.
    for (auto* b : brains)
        if (IsValid(b)) b->UpdateBrain(b->ignoreTimeScale ? unscaled : dt);
}

}  // namespace engine
