// The demo market's HUD in a window: the Closed phase with the open-market button and the countdown, a
// click on the button opening the market, and the Open phase with the badge and the wave bar. Each writes
// its screenshot beside the test binary.
#include <gtest/gtest.h>

#include "../../engine/window/WindowFixture.h"
#include "../DemoMarket.h"
#include "engine/storage/StoredSettings.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/UI/Hud/HudWidgets.h"
#include "src/game/UI/Hud/UIMarketPhase.h"
#include "src/game/UI/Hud/UIOpenMarketButton.h"
#include "src/game/UI/Hud/UIWaveProgress.h"

namespace {

using namespace Quenlo::Tillbrook;
using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

class HudWindowTest : public windowtest::WindowTest {
protected:
    // The first market after its opening tutorial, with every shelf stocked by the player.
    void OpenDemoMarket() {
        engine::StoredSettings::Current().SetInt("Quenlo.Tutorials.FirstSteps.Index", 2);
        markettest::LoadDemoContent(rt());
        rt().Service<engine::SceneLoader>().LoadScene("Market1");
        Frames(3);
        for (auto* shelf : rt().FindObjectsOfType<Shelves::Shelf>()) shelf->FillShelfImmediatly();
        Frames(30);
    }
    // The centre of an element in screen pixels.
    static engine::Vec2 Centre(const engine::Component& c) {
        return c.GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
    }
};

TEST_F(HudWindowTest, ClosedPhaseOffersTheOpenMarketButtonWhoseClickOpensTheMarketToTheBadgeAndWaveBar) {
    OpenDemoMarket();
    ASSERT_TRUE(MarketPhaseManager::IsInPhase(EMarketPhase::Closed));
    auto* button = rt().FindFirstObjectOfType<UI::UIOpenMarketButton>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsButtonVisible());
    auto* timer = rt().FindFirstObjectOfType<UI::UITimerText>();
    ASSERT_NE(timer, nullptr);
    EXPECT_NE(timer->timerText->text, "00:00") << "the Closed phase counts down";
    const engine::Vec2 at = Centre(*button->openMarketButton);
    EXPECT_TRUE(window->SaveCapture("hud-closed.png"));
    EXPECT_TRUE(Near(Pixel(at + engine::Vec2(138, 0)), {0x43 / 255.f, 0xA0 / 255.f, 0x47 / 255.f, 1}))
        << Pixel(at + engine::Vec2(138, 0));

    Click(at);
    EXPECT_TRUE(MarketPhaseManager::IsInPhase(EMarketPhase::Open));
    Frames(40);
    EXPECT_FALSE(button->IsButtonVisible());
    auto* badge = rt().FindFirstObjectOfType<UI::UIMarketPhase>();
    auto* waves = rt().FindFirstObjectOfType<UI::UIWaveProgress>();
    ASSERT_TRUE(badge && waves);
    EXPECT_TRUE(badge->IsVisible());
    EXPECT_TRUE(waves->IsVisible());
    EXPECT_TRUE(Near(Pixel(Centre(*badge->openPhaseImage) + engine::Vec2(65, 0)),
                     {0x2E / 255.f, 0x7D / 255.f, 0x32 / 255.f, 1}))
        << "the open look";
    EXPECT_TRUE(window->SaveCapture("hud-open.png"));
}

}  // namespace
