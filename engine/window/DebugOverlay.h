// The F1 debug overlay (Dear ImGui windows): the loaded scenes' object tree, the selected object's
// components with their described fields (editable), the stored settings, the log console, the frame time
// per phase, the debug-draw toggles and the time scale, and the debug panels the game offers.
#pragma once

#include <deque>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {
class Runtime;
class SceneObject;
class Transform;
struct FrameStats;
}  // namespace engine

namespace engine::window {

class DebugOverlay {
public:
    DebugOverlay();
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    bool shown = false;
    bool physicsShapes = false;  // the colliders' boxes and the debug-draw list
    // Inside an ImGui frame.
    void Draw(Runtime& runtime, const FrameStats& stats);
    // Whether the scene should show the debug-draw list (physics or navigation asked for it).
    bool DebugShapesShown() const;

    SceneObject* Selected() const { return selected_.Get(); }
    void Select(SceneObject* object) { selected_.Reset(object); }

private:
    void ObjectTree(Runtime& runtime);
    void TreeNode(Transform& t);
    void Inspector();
    void Settings();
    void Console();
    void Frame(const FrameStats& stats);
    // The game's debug panels: a list to open them, and each open one in its own window.
    void Panels();

    Ref<SceneObject> selected_;
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::deque<Line> lines_;
    Subscription logSubscription_;
    bool follow_ = true;
};

}  // namespace engine::window
