// The window's own panels: the publisher SDK stand-in's full-screen ad (countdown, Close, Skip) over the
// game, and the F1 debug overlay over a live scene.
#include <gtest/gtest.h>

#include <optional>

#include "engine/services/SimulatedPublisherSdk.h"
#include "engine/window/AdPanel.h"
#include "tests/engine/window/WindowFixture.h"

namespace windowtest {
namespace {

class PanelTest : public WindowTest {
protected:
    // The centre of a panel button (ImGui units from the top left, one unit a pixel here) on the screen.
    Vec2 Centre(Rect r) const {
        return {r.x + r.width * 0.5f, static_cast<float>(window->PixelHeight()) - (r.y + r.height * 0.5f)};
    }

    int gameClicks = 0;
};

TEST_F(PanelTest, ShownAdCoversTheGameAndItsSkipAndCloseButtonsEndIt) {
    CoverWithButton(gameClicks);
    SimulatedPublisherSettings settings;
    settings.rewardedVideo.loadSeconds = 0.f;
    settings.rewardedVideo.showSeconds = 30.f;
    auto sdk = std::make_unique<SimulatedPublisherSdk>(rt(), settings);
    SimulatedPublisherSdk* ads = sdk.get();
    PublisherSdk::Install(rt(), std::move(sdk));
    ads->RequestLoad(AdKind::RewardedVideo, true);
    std::optional<AdOutcome> outcome;
    ASSERT_TRUE(ads->ShowRewardedVideo([&](AdOutcome o) { outcome = o; }));
    Frames(3);
    ASSERT_TRUE(ads->CurrentAd().has_value());
    const Color middle = Pixel({270, 300});
    EXPECT_LT(middle.g, 0.3f) << "the ad covers the game " << middle;

    const float w = static_cast<float>(window->PixelWidth()), h = static_cast<float>(window->PixelHeight());
    MouseMove(Centre(window::AdPanel::SkipButton(w, h)));
    Frames(2);
    Click(Centre(window::AdPanel::SkipButton(w, h)));
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, AdOutcome::Completed);
    EXPECT_EQ(gameClicks, 0) << "the click was the ad's";
    Frames(2);
    EXPECT_GT(Pixel({270, 300}).g, 0.9f) << "the game shows again";

    outcome.reset();
    ads->RequestLoad(AdKind::RewardedVideo, true);
    ASSERT_TRUE(ads->ShowRewardedVideo([&](AdOutcome o) { outcome = o; }));
    Frames(2);
    MouseMove(Centre(window::AdPanel::CloseButton(w, h)));
    Frames(2);
    Click(Centre(window::AdPanel::CloseButton(w, h)));
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, AdOutcome::Closed);
    EXPECT_EQ(gameClicks, 0);
}

TEST_F(PanelTest, DebugOverlayDrawsOverALiveSceneAndShowsTheFramesPhases) {
    MakeCamera({0, 0, 0, 1});
    MakeMesh("Crate", PrimitiveShape::Box, {0, 0, 5}, MakeMaterial({1, 1, 1, 1}));
    Log::Info("a line for the console");
    window->ShowDebugOverlay(true);
    Frames(3);
    EXPECT_TRUE(window->DebugOverlayShown());
    // The overlay's windows are drawn: inside the object tree the screen is no longer the black clear.
    const Color tree = Pixel({30, 900});
    EXPECT_GT(tree.r + tree.g + tree.b, 0.05f) << tree;
    double total = 0;
    for (double ms : window->Stats().phaseMs) {
        EXPECT_GE(ms, 0.0);
        total += ms;
    }
    EXPECT_GT(total, 0.0);
    EXPECT_GT(window->Stats().phaseMs[static_cast<size_t>(window::FramePhase::Drawing)], 0.0);
}

}  // namespace
}  // namespace windowtest
