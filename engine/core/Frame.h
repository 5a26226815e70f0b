// The frame: the phases Runtime::Step runs in order, and the slot of each engine system within them.
// A new system overrides the phase calls it takes part in and names its slot in one line:
//     int Order() const override { return SystemOrder::kNavigation; }
#pragma once

namespace engine {

// A part of the engine that takes part in the frame. Each call below is one phase, in frame order; within
// a phase the systems run by their Order, lowest first.
class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    virtual int Order() const { return 0; }
    // 1. Input, before the fixed steps (and also at time scale 0).
    virtual void SampleInput() {}
    // 2. Each fixed step, after FixedUpdate: the physics step and its contacts.
    virtual void FixedStep(float /*dt*/) {}
    // (Start and Update, then the routines waiting for a frame, a time or a condition.)
    // 3. Before LateUpdate, on the scaled clock: navigation, tweens, animation, particles.
    virtual void Animate(float /*dt*/) {}
    // 4. After LateUpdate: cameras.
    virtual void AfterLateUpdate(float /*dt*/) {}
    // 5. Drawing (window only); the routines waiting for the end of the frame follow.
    virtual void Draw() {}
    // 6. After pending destroys and the end-of-frame jobs (scene loads).
    virtual void EndOfFrame() {}
};

// Where each engine system runs within its phases.
namespace SystemOrder {
// Input: events applied, then the UI routes pointers (and consumes them), then input actions read what is
// left. Anything strictly between kInputSample and kInputActions sees fresh input before the actions.
inline constexpr int kInputSample = -1000;
inline constexpr int kUiPointerRouting = -500;
inline constexpr int kInputActions = 1000;
// Fixed step.
inline constexpr int kPhysics = 100;
// Animate: agents move first, so tweens and animation see where they went.
inline constexpr int kNavigation = -200;
inline constexpr int kTweens = -100;
inline constexpr int kAnimation = 0;
inline constexpr int kParticles = 50;
// After LateUpdate.
inline constexpr int kCameras = 100;
// Draw: the window draws last, after every system that adds to what is drawn.
inline constexpr int kDrawing = 1000;
}  // namespace SystemOrder

}  // namespace engine
