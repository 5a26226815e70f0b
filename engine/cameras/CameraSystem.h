// The cameras' part of the frame: the enabled cameras, virtual cameras and brains of a runtime, and the
// late-frame pass that moves virtual cameras and runs the brains.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class Camera;
class VirtualCamera;
class CameraBrain;

class CameraSystem : public RuntimeService, public RuntimeSystem {
public:
    explicit CameraSystem(Runtime& runtime);
    ~CameraSystem() override;

    static CameraSystem& Of(Runtime& runtime) { return runtime.Service<CameraSystem>(); }
    static CameraSystem* Find();  // of the current runtime, when it has one

    // After other late work.
    int Order() const override { return SystemOrder::kCameras; }
    void AfterLateUpdate(float dt) override;

    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(VirtualCamera* v);
    void Remove(VirtualCamera* v);
    void Add(CameraBrain* b);
    void Remove(CameraBrain* b);

    std::vector<Camera*> Cameras() const;
    std::vector<VirtualCamera*> VirtualCameras() const;
    std::vector<CameraBrain*> Brains() const;
    // The live choice among the enabled virtual cameras.
    VirtualCamera* HighestPriority() const;
    uint64_t NextActivation() { return ++activations_; }

private:
    Runtime& runtime_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<VirtualCamera>> virtualCameras_;
    std::vector<Ref<CameraBrain>> brains_;
    uint64_t activations_ = 0;
};

}  // namespace engine
