// Polling trackers of the first touch (or the mouse while no finger is down): TouchInput2D publishes screen
// positions and times, TouchInput3D the world points under them. All state is class-wide; the instance runs
// the polling each frame.
#pragma once

#include "engine/cameras/Camera.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "src/Quenlo.Inputs/Utils/Singleton.h"

namespace Quenlo::Inputs {

// The polling shared by both trackers: touch 0 while a finger is down, else the primary mouse button.
// A canceled touch counts as ended, so the tracker never follows the next finger as if it were the same.
class TouchPoller {
public:
    virtual ~TouchPoller() = default;

protected:
    void Poll(bool started);
    virtual void Press(engine::Vec2 screen) = 0;
    virtual void Move(engine::Vec2 screen) = 0;
    virtual void Release(engine::Vec2 screen) = 0;
    void PollTouch(bool started);
    void PollMouse(bool started);
};

class TouchInput2D : public Utils::Singleton<TouchInput2D>, private TouchPoller {
public:
    static inline engine::Event<> OnInputStart;
    static inline engine::Event<> OnInputEnd;
    static inline engine::Event<> OnInputMoved;

    static inline bool inputStarted = false;
    static inline engine::Vec2 startPositionNormalized{0.f};
    static inline engine::Vec2 endPositionNormalized{0.f};
    static inline engine::Vec2 runtimePositionNormalized{0.f};
    static inline engine::Vec2 startPositionRaw{0.f};
    static inline engine::Vec2 endPositionRaw{0.f};
    static inline engine::Vec2 runtimePositionRaw{0.f};
    static inline float inputStartTime = 0.f;
    static inline float inputEndTime = 0.f;
    static inline float inputDuration = 0.f;

    static engine::Vec2 StartPositionRaw() { return startPositionRaw; }
    static engine::Vec2 RuntimePositionRaw() { return runtimePositionRaw; }
    static engine::Vec2 EndPositionRaw() { return endPositionRaw; }
    // Each read divides the raw position by the screen size and stores the result.
    static engine::Vec2 StartPositionNormalized();
    static engine::Vec2 RuntimePositionNormalized();
    static engine::Vec2 EndPositionNormalized();
    static float InputDuration() { return inputDuration; }

    static void Describe(engine::Schema<TouchInput2D>& s);

protected:
    void Update() override;

private:
    void Press(engine::Vec2 screen) override;
    void Move(engine::Vec2 screen) override;
    void Release(engine::Vec2 screen) override;
};

class TouchInput3D : public Utils::Singleton<TouchInput3D>, private TouchPoller {
public:
    static inline bool inputStarted = false;
    static inline engine::Vec3 startPosition3D{0.f};
    static inline engine::Vec3 endPosition3D{0.f};
    static inline engine::Vec3 runtimePosition3D{0.f};
    static inline engine::Event<> OnInputStart;
    static inline engine::Event<> OnInputEnd;
    static inline engine::Event<> OnInputMoved;

    float rayDistance = 2000.f;
    float inputStartTime = 0.f;
    float inputEndTime = 0.f;
    float inputDuration = 0.f;
    uint32_t layerMask3D = engine::Physics::kAllLayers;
    bool useOffset3D = false;
    engine::Vec2 touch3DOffset{0.f};

    static engine::Vec3 StartPosition3D() { return startPosition3D; }
    static engine::Vec3 GetStartPosition3D() { return startPosition3D; }
    static engine::Vec3 RuntimePosition3D() { return runtimePosition3D; }
    static engine::Vec3 EndPosition3D() { return endPosition3D; }
    float InputDuration() const { return inputDuration; }
    void SetOffset3D(engine::Vec2 offset, bool use) {
        touch3DOffset = offset;
        useOffset3D = use;
    }
    // One polling pass each.
    void TouchUpdate();
    void MouseUpdate();

    static void Describe(engine::Schema<TouchInput3D>& s);

protected:
    void Start() override;
    void Update() override;

private:
    void Press(engine::Vec2 screen) override;
    void Move(engine::Vec2 screen) override;
    void Release(engine::Vec2 screen) override;
    engine::Vec3 Project(engine::Vec2 screen) const;

    engine::Ref<engine::Camera> mainCamera;
};

}  // namespace Quenlo::Inputs
