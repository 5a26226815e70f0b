// The injection side of input: tests and the window queue key, mouse and touch events here, and the
// input system applies them at its next sample.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputTypes.h"

namespace engine {

class Input;

// Converts a window position (pixels, origin at the top left, y down) to a screen position (origin at the
// bottom left, y up). The window's top edge maps to y = windowHeight.
inline Vec2 ScreenFromWindow(Vec2 windowPosition, float windowHeight) {
    return {windowPosition.x, windowHeight - windowPosition.y};
}

// Events are queued in order and applied at the start of the next frame. A control that changes twice
// within one frame (a key pressed and released, a touch begun and ended) keeps its later events for the
// following frames, so every press has one down frame and one up frame. Moves within a frame merge.
// All positions are screen pixels with the origin at the bottom left.
class InputDriver {
public:
    explicit InputDriver(Input& input) : input_(input) {}
    InputDriver(const InputDriver&) = delete;
    InputDriver& operator=(const InputDriver&) = delete;

    void PressKey(Key key);
    void ReleaseKey(Key key);

    void MoveMouse(Vec2 position);
    // Buttons: 0 left, 1 right, 2 middle.
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    void ScrollMouse(Vec2 delta);

    // Finger ids are chosen by the feeder and must not be negative (-1 is the mouse pointer).
    void BeginTouch(int fingerId, Vec2 position);
    void MoveTouch(int fingerId, Vec2 position);
    void EndTouch(int fingerId);
    void EndTouch(int fingerId, Vec2 position);
    void CancelTouch(int fingerId);

    // When on, the left mouse button also drives a touch (finger id -1) while no real finger is down,
    // for platforms without a touch screen. Off by default.
    void SetMouseAsTouch(bool on);

    // Releases every held key and button and cancels every finger (the window loses the focus).
    void ReleaseAll();

private:
    Input& input_;
};

}  // namespace engine
