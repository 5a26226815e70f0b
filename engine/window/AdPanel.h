// The publisher SDK stand-in's screens: a full-screen ad while one is shown (its kind, a countdown, Close
// and Skip), and the SDK's settings panel. Drawn with Dear ImGui over everything; the panel takes the
// mouse while it is up, so the game below sees no clicks.
#pragma once

#include "engine/cameras/Screen.h"

namespace engine {
class Runtime;
}

namespace engine::window {

class AdPanel {
public:
    // Inside an ImGui frame, over a display of that size in ImGui units.
    void Draw(Runtime& runtime, float width, float height);
    // Where the buttons are, in ImGui units from the top left (the tests press them).
    static Rect CloseButton(float width, float height);
    static Rect SkipButton(float width, float height);
};

}  // namespace engine::window
