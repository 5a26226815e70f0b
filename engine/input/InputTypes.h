// The vocabulary of input: key codes, touch phases, one touch, one pointer as the UI routes it.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Schema.h"

namespace engine {

// Key codes. Content names them by these names ("Space", "F1", "Digit1"), so keep names stable.
// clang-format off
enum class Key : uint8_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Enter, Escape, Tab, Backspace, Delete,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Backquote,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on
inline constexpr int kKeyCount = static_cast<int>(Key::F12) + 1;

EnumNames<Key> DescribeEnum(Key);
std::string_view KeyName(Key key);

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };
inline EnumNames<TouchPhase> DescribeEnum(TouchPhase) {
    return {{TouchPhase::Began, "Began"},
            {TouchPhase::Moved, "Moved"},
            {TouchPhase::Stationary, "Stationary"},
            {TouchPhase::Ended, "Ended"},
            {TouchPhase::Canceled, "Canceled"}};
}

// One finger as it stands in the current frame. Positions are screen pixels, origin at the bottom left;
// the delta is the movement since the previous frame (zero in the frame the touch began).
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.f};
    Vec2 deltaPosition{0.f};
};

// A pointer as the UI's routing sees it, consumed or not: a finger (id = finger id) or the mouse
// (id = -1, pressed = the left button).
struct PointerState {
    int id = -1;
    Vec2 position{0.f};
    Vec2 delta{0.f};
    bool pressed = false;  // down now
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;  // lifted or canceled this frame
    bool canceled = false;           // the system took the finger away: no click
};

}  // namespace engine
