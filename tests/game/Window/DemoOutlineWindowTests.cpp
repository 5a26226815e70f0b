// The demo market's outlines and debug windows in a window: the avatar drawn with its outline, the
// avatar's outline colour seen through the shelf in front of it, and the F1 overlay with one of the
// demo's debug windows open. Each test saves its capture under screenshots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/cameras/CameraBrain.h"
#include "engine/ui/DebugPanel.h"
#include "src/game/Outlines/OutlinePlayer.h"
#include "tests/engine/window/WindowFixture.h"
#include "tests/game/DemoMarket.h"

namespace {

class DemoOutlineWindowTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (!window) return;
        markettest::LoadDemoMarket(rt());
        for (OutlinePlayer* o : rt().FindObjectsOfType<OutlinePlayer>())
            if (o->Owner().Name() == "Avatar") avatar = o;
        ASSERT_NE(avatar, nullptr);
        Frames(3);
    }

    // Pixels of the authored white outline in the avatar's screen box, widened by the outline's width.
    int WhiteAroundAvatar() {
        engine::Camera* camera = engine::Camera::Main();
        const engine::Vec3 at = avatar->Owner().GetTransform().Position();
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (float dx : {-0.5f, 0.5f})
            for (float dy : {0.f, 1.9f})
                for (float dz : {-0.5f, 0.5f}) {
                    const engine::Vec3 p = camera->WorldToScreenPoint(at + engine::Vec3(dx, dy, dz));
                    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
                }
        int white = 0;
        for (int y = static_cast<int>(minY) - 8; y <= static_cast<int>(maxY) + 8; ++y)
            for (int x = static_cast<int>(minX) - 8; x <= static_cast<int>(maxX) + 8; ++x) {
                if (x < 0 || y < 0 || x >= window->PixelWidth() || y >= window->PixelHeight()) continue;
                const engine::Color c = window->PixelAt(x, y);
                white += c.r > 0.93f && c.g > 0.93f && c.b > 0.93f ? 1 : 0;
            }
        return white;
    }

    void Shot(const std::string& name) {
        const auto folder = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(window->SaveCapture(folder / name));
    }

    OutlinePlayer* avatar = nullptr;
};

TEST_F(DemoOutlineWindowTest, TheAvatarIsDrawnWithItsOutline) {
    const int outlined = WhiteAroundAvatar();
    Shot("avatar-outlined.png");
    avatar->SetEnabled(false);
    Frames(2);
    const int plain = WhiteAroundAvatar();
    EXPECT_GT(outlined, 60) << "a white ring around the avatar";
    EXPECT_LT(plain * 4, outlined) << "and not without its outline";
}

TEST_F(DemoOutlineWindowTest, TheAvatarsOutlineShowsThroughTheShelfInFrontOfIt) {
    // A low camera in front of Shelf1 with the avatar just behind it: the shelf hides the avatar's body.
    auto* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    if (auto* brain = camera->GetComponent<engine::CameraBrain>()) brain->SetEnabled(false);
    auto* shelf = rt().FindObjectByName("Shelf1");
    ASSERT_NE(shelf, nullptr);
    const engine::Vec3 s = shelf->GetTransform().Position();
    avatar->Owner().ParentObject()->GetTransform().SetPosition(s + engine::Vec3(0, 0, 1.5f));
    camera->Owner().GetTransform().SetPosition(s + engine::Vec3(0, 0.8f, -5.f));
    camera->Owner().GetTransform().SetRotation(engine::Quat(1, 0, 0, 0));
    Frames(3);

    // Across the shelf's face, at the avatar's hip height, where the shelf is nearer than the avatar.
    auto silhouette = [&] {
        const engine::Vec3 hip =
            camera->WorldToScreenPoint(avatar->Owner().GetTransform().Position() + engine::Vec3(0, 0.7f, 0));
        const engine::Vec3 shelfFace = camera->WorldToScreenPoint(s + engine::Vec3(0, 0.5f, -0.5f));
        int white = 0;
        const int y0 = static_cast<int>(std::min(hip.y, shelfFace.y + 20.f));
        for (int y = y0 - 10; y <= y0 + 10; ++y)
            for (int x = static_cast<int>(hip.x) - 60; x <= static_cast<int>(hip.x) + 60; ++x) {
                const engine::Color c = window->PixelAt(x, y);
                white += c.r > 0.93f && c.g > 0.93f && c.b > 0.93f ? 1 : 0;
            }
        return white;
    };
    const int through = silhouette();
    Shot("avatar-outlined-through-shelf.png");
    avatar->SetEnabled(false);
    Frames(2);
    EXPECT_GT(through, 200) << "the hidden body drawn in the outline colour over the shelf";
    EXPECT_LT(silhouette() * 10, through) << "the shelf alone there";
}

TEST_F(DemoOutlineWindowTest, TheF1OverlayShowsAnOpenDebugWindowOfTheDemo) {
    engine::DebugPanel* stickman = nullptr;
    for (engine::DebugPanel* p : engine::DebugPanel::All())
        if (p->DebugPanelListed() && p->DebugPanelName() == "Stickman") stickman = p;
    ASSERT_NE(stickman, nullptr);
    Key(SDL_SCANCODE_F1, true);
    Key(SDL_SCANCODE_F1, false);
    Frames(3);
    ASSERT_TRUE(window->DebugOverlayShown()) << "F1 shows the overlay";
    auto grid = [&] {
        std::vector<float> out;
        for (int y = 0; y < window->PixelHeight(); y += 6)
            for (int x = 0; x < window->PixelWidth(); x += 6) {
                const engine::Color c = window->PixelAt(x, y);
                out.push_back(c.r + c.g + c.b);
            }
        return out;
    };
    const auto closed = grid();
    stickman->SetDebugPanelOpen(true);  // what its checkbox in the overlay's list does
    Frames(3);
    const auto open = grid();
    size_t changed = 0;
    for (size_t i = 0; i < open.size(); ++i) changed += std::abs(open[i] - closed[i]) > 0.1f ? 1 : 0;
    EXPECT_GT(changed, 200u) << "the Stickman window is drawn";
    Shot("debug-overlay-demo-window.png");
    stickman->SetDebugPanelOpen(false);
    window->ShowDebugOverlay(false);
}

}  // namespace
