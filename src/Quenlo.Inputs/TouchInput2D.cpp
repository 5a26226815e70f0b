/*
 * Polls touch or mouse state and turns it into press, move and release calls on the tracker that
 * owns the poller. TouchInput2D stores pixels and TouchInput3D stores raycast hits, each updating
 * its fields before raising the matching event. The inputStarted flag links the passes: while it
 * is false only a press is looked for, and afterwards only moves and the release.
 */
#include "src/Quenlo.Inputs/TouchInput2D.h"

#include "engine/cameras/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/input/Input.h"

namespace Quenlo::Inputs {

namespace {
// Pixel 540 on a 1080 wide screen gives 0.5. Nothing is clamped, so a position outside the screen
// falls outside 0 to 1.
engine::Vec2 Normalized(engine::Vec2 raw) {
    return {raw.x / static_cast<float>(engine::Screen::Width()), raw.y / static_cast<float>(engine::Screen::Height())};
}
}  // namespace

void TouchPoller::Poll(bool started) {
    if (engine::Input::TouchCount() > 0)
        PollTouch(started);
    else
        PollMouse(started);
}

void TouchPoller::PollTouch(bool started) {
    // Needed because TouchUpdate calls this directly, without the count check in Poll.
    if (engine::Input::TouchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (!started) {
        // Only a touch in its Began phase starts an input; a finger already resting on the screen
        // is ignored.
        if (touch.phase == engine::TouchPhase::Began) Press(touch.position);
        return;
    }
    // A finger held still causes no Move, so the duration stands still until it moves or lifts.
    if (touch.phase == engine::TouchPhase::Moved) Move(touch.position);
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
        Release(touch.position);
}

void TouchPoller::PollMouse(bool started) {
    const engine::Vec2 mouse = engine::Input::MousePosition();
    if (!started) {
        if (engine::Input::GetMouseButtonDown(0)) Press(mouse);
        return;
    }
    // Unlike a touch, a held button reports Move on each pass, even when the mouse rests.
    if (engine::Input::GetMouseButton(0)) Move(mouse);
    if (engine::Input::GetMouseButtonUp(0)) Release(mouse);
}

engine::Vec2 TouchInput2D::StartPositionNormalized() { return startPositionNormalized = Normalized(startPositionRaw); }
engine::Vec2 TouchInput2D::RuntimePositionNormalized() {
    return runtimePositionNormalized = Normalized(runtimePositionRaw);
}
engine::Vec2 TouchInput2D::EndPositionNormalized() { return endPositionNormalized = Normalized(endPositionRaw); }

void TouchInput2D::Update() { Poll(inputStarted); }

// Both positions are set together, so a listener of the start event sees no leftover runtime
// position from the previous input.
void TouchInput2D::Press(engine::Vec2 screen) {
    inputStarted = true;
    startPositionRaw = runtimePositionRaw = screen;
    inputStartTime = engine::Time::TimeSinceStart();
    OnInputStart.Invoke();
}

void TouchInput2D::Move(engine::Vec2 screen) {
    inputDuration = engine::Time::TimeSinceStart() - inputStartTime;
    runtimePositionRaw = screen;
    OnInputMoved.Invoke();
}

// Only the end position takes the release point; the runtime position keeps the last move.
void TouchInput2D::Release(engine::Vec2 screen) {
    inputEndTime = engine::Time::TimeSinceStart();
    inputDuration = inputEndTime - inputStartTime;
    endPositionRaw = screen;
    inputStarted = false;
    OnInputEnd.Invoke();
}

void TouchInput2D::Describe(engine::Schema<TouchInput2D>&) {}

// The camera is looked up once, so a later change of main camera isn't picked up.
void TouchInput3D::Start() { mainCamera.Reset(engine::Camera::Main()); }

void TouchInput3D::Update() { Poll(inputStarted); }

// Update already polls each frame, so an extra call in the same frame can report one movement
// twice.
void TouchInput3D::TouchUpdate() { PollTouch(inputStarted); }

void TouchInput3D::MouseUpdate() { PollMouse(inputStarted); }

engine::Vec3 TouchInput3D::Project(engine::Vec2 screen) const {
    // The offset is a fraction of the screen: 0.1 on a height of 1920 raises the point by 192
    // pixels before the ray is cast.
    if (useOffset3D)
        screen += engine::Vec2(touch3DOffset.x * static_cast<float>(engine::Screen::Width()),
                               touch3DOffset.y * static_cast<float>(engine::Screen::Height()));
    auto* camera = mainCamera.Get();
    if (!camera) return engine::Vec3(0.f);
    engine::RaycastHit hit;
    // A miss within rayDistance gives the world origin, which callers can't tell from a real hit
    // there.
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screen), hit, rayDistance, layerMask3D))
        return engine::Vec3(0.f);
    return hit.point;
}

void TouchInput3D::Press(engine::Vec2 screen) {
    inputStarted = true;
    startPosition3D = runtimePosition3D = Project(screen);
    // The times belong to the instance here, while the flag and positions are static.
    inputStartTime = engine::Time::TimeSinceStart();
    OnInputStart.Invoke();
}

void TouchInput3D::Move(engine::Vec2 screen) {
    inputDuration = engine::Time::TimeSinceStart() - inputStartTime;
    runtimePosition3D = Project(screen);
    OnInputMoved.Invoke();
}

void TouchInput3D::Release(engine::Vec2 screen) {
    inputEndTime = engine::Time::TimeSinceStart();
    inputDuration = inputEndTime - inputStartTime;
    endPosition3D = Project(screen);
    inputStarted = false;
    OnInputEnd.Invoke();
}

void TouchInput3D::Describe(engine::Schema<TouchInput3D>& s) {
    s.Field("rayDistance", &TouchInput3D::rayDistance)
        .Field("layerMask3D", &TouchInput3D::layerMask3D)
        .Field("useOffset3D", &TouchInput3D::useOffset3D)
        .Field("touch3DOffset", &TouchInput3D::touch3DOffset);
}

}  // namespace Quenlo::Inputs

// Both are registered under SingletonBase, not under the Singleton template they derive from.
ENGINE_REGISTER_TYPE(Quenlo::Inputs::TouchInput2D, "Quenlo.Inputs.TouchInput2D", Quenlo::Inputs::Utils::SingletonBase)
ENGINE_REGISTER_TYPE(Quenlo::Inputs::TouchInput3D, "Quenlo.Inputs.TouchInput3D", Quenlo::Inputs::Utils::SingletonBase)
