// The demo market's outlines and debug tools as authored: the avatar and the shelves outlined, the debug
// windows and the frame rate offered to the debug overlay, the stick-figure window recolouring the outline.
#include <gtest/gtest.h>

#include <set>

#include "engine/testing/Testing.h"
#include "engine/ui/DebugPanel.h"
#include "src/game/Outlines/OutlinePlayer.h"
#include "tests/game/DemoMarket.h"

namespace {

// Draws a debug window without a screen and checks the demo market's outline setup. PressingGui
// records the captions of the buttons and sliders it is asked for and reports a press for the one
// caption held in press, so a panel drawn through it reacts as if that button had been clicked.
// The test reads the outlines as loaded, picks the Stickman panel from the registered ones, opens
// it, draws it once and steps a frame before it reads the avatar's colour.
class PressingGui : public engine::DebugGui {
public:
    std::string press;
    std::vector<std::string> drawn;
    void Label(std::string_view) override {}
    void Separator() override {}
    bool Button(std::string_view label, bool enabled) override {
        // Cuts the id after the marks, so "Outline black##2" becomes "Outline black"; without them
        // find returns npos and the whole label is kept.
        std::string caption(label.substr(0, label.find("##")));
        drawn.push_back(caption);
        // A disabled button is still recorded as drawn but cannot be pressed.
        return enabled && caption == press;
    }
    bool Toggle(std::string_view, bool&, bool) override { return false; }
    bool Slider(std::string_view label, float&, float, float, bool) override {
        drawn.emplace_back(label.substr(0, label.find("##")));
        return false;
    }
    bool Choice(std::string_view, int&, const std::vector<std::string>&, bool) override { return false; }
    bool ColorPicker(std::string_view, engine::Color&) override { return false; }
};

class DemoOutlineTest : public engine::testing::RuntimeTest {};

TEST_F(DemoOutlineTest, TheMarketsOutlinesAndDebugWindowsAreInPlace) {
    markettest::LoadDemoMarket(rt());
    OutlinePlayer* avatar = nullptr;
    int shelves = 0;
    for (OutlinePlayer* o : rt().FindObjectsOfType<OutlinePlayer>()) {
        if (o->Owner().Name() == "Avatar") avatar = o;
        if (o->Owner().Name() == "Body" && o->Owner().ParentObject()->Name().find("Shelf") != std::string::npos)
            ++shelves;
        for (auto& r : o->Renderers()) EXPECT_EQ(r->SharedMaterials().back(), o->FillMaterial());
    }
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->Renderers().size(), 3u) << "body, head and cap";
    EXPECT_EQ(avatar->OutlineMode(), OutlinePlayer::Mode::OutlineAndSilhouette);
    EXPECT_GE(shelves, 5);
    EXPECT_EQ(log.CountContaining("OutlinePlayer"), 0u) << "materials and the cache are in content";

    std::set<std::string> listed;
    engine::DebugPanel* stickman = nullptr;
    for (engine::DebugPanel* p : engine::DebugPanel::All())
        if (p->DebugPanelListed()) {
            listed.insert(p->DebugPanelName());
            if (p->DebugPanelName() == "Stickman") stickman = p;
        }
    // Comparing sets ignores the order of registration, yet a window too many or too few fails.
    EXPECT_EQ(listed, (std::set<std::string>{"Frame rate", "Gameplay", "Stickman"}));
    ASSERT_NE(stickman, nullptr);
    stickman->SetDebugPanelOpen(true);
    PressingGui gui;
    gui.press = "Outline black";
    stickman->DrawDebugPanel(gui);
    // The order counts here, and the slider is listed because Slider records its caption as Button
    // does.
    EXPECT_EQ(gui.drawn, (std::vector<std::string>{"Outline white", "Outline black", "Outline none",
                                                   "Stick figure size (no behaviour)"}));
    rt().Step(1.0 / 60);
    EXPECT_EQ(avatar->FillMaterial()->GetColor("_OutlineColor"), (engine::Color{0, 0, 0, 1}));
}

}  // namespace
