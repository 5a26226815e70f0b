// Debug panels that game code offers to the window's debug overlay: the overlay lists every listed panel,
// lets one be opened, and draws an open one through DebugGui, a small immediate-mode set of controls the
// window implements with Dear ImGui (headless code and tests can implement it too).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class DebugGui {
public:
    virtual ~DebugGui() = default;
    virtual void Label(std::string_view text) = 0;
    virtual void Separator() = 0;
    // Each returns true when the user changed the value (pressed the button) in this frame. A disabled
    // control is drawn greyed and never changes.
    virtual bool Button(std::string_view label, bool enabled = true) = 0;
    virtual bool Toggle(std::string_view label, bool& value, bool enabled = true) = 0;
    virtual bool Slider(std::string_view label, float& value, float min, float max, bool enabled = true) = 0;
    virtual bool Choice(std::string_view label, int& index, const std::vector<std::string>& items,
                        bool enabled = true) = 0;
    virtual bool ColorPicker(std::string_view label, Color& value) = 0;
};

class DebugPanel {
public:
    DebugPanel();
    virtual ~DebugPanel();
    DebugPanel(const DebugPanel&) = delete;
    DebugPanel& operator=(const DebugPanel&) = delete;

    virtual std::string DebugPanelName() const = 0;
    // Whether the overlay lists it at all (a component: while its object is live and active).
    virtual bool DebugPanelListed() const { return true; }
    virtual bool DebugPanelOpen() const = 0;
    virtual void SetDebugPanelOpen(bool open) = 0;
    virtual void DrawDebugPanel(DebugGui& gui) = 0;

    // Every panel that exists, in creation order.
    static const std::vector<DebugPanel*>& All();
};

}  // namespace engine
