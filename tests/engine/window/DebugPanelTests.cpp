// The debug overlay's panels: listed while the overlay is shown, an open one drawn in its own window
// through the overlay's controls, a closed or unlisted one not drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/DebugPanel.h"
#include "tests/engine/window/WindowFixture.h"

namespace windowtest {
namespace {

class CountingPanel : public DebugPanel {
public:
    std::string DebugPanelName() const override { return "Gameplay"; }
    bool DebugPanelListed() const override { return listed; }
    bool DebugPanelOpen() const override { return open; }
    void SetDebugPanelOpen(bool on) override { open = on; }
    void DrawDebugPanel(DebugGui& gui) override {
        ++draws;
        gui.Label("Coins");
        gui.Button("Add 10000 coins");
        bool on = true;
        gui.Toggle("Interface", on);
        float size = 1.f;
        gui.Slider("Stick figure size", size, 0.5f, 2.f);
        Color c{1, 0.5f, 0, 1};
        gui.ColorPicker("Outline", c);
    }
    bool listed = true, open = true;
    int draws = 0;
};

TEST_F(WindowTest, TheOverlayDrawsOpenDebugPanels) {
    MakeCamera({0.1f, 0.1f, 0.1f, 1});
    CountingPanel panel;
    Frames();
    EXPECT_EQ(panel.draws, 0) << "not while the overlay is hidden";
    window->ShowDebugOverlay(true);
    Frames();
    EXPECT_EQ(panel.draws, 2);
    const auto folder = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(window->SaveCapture(folder / "debug-overlay-window.png"));

    panel.open = false;
    Frames();
    EXPECT_EQ(panel.draws, 2);
    panel.open = true;
    panel.listed = false;
    Frames();
    EXPECT_EQ(panel.draws, 2);
    window->ShowDebugOverlay(false);
}

}  // namespace
}  // namespace windowtest
