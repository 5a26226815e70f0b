// The demo market in a window: coins collected at the money pile fly to the HUD counter, whose text and
// drawn pixels change only as the coins land.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "src/Quenlo.Bank/ParticleResourceDrop.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/UI/CurrencyHUD.h"
#include "src/game/UI/UIUpgradeScreen.h"
#include "src/game/UpgradeSystem/UpgradeStationBase.h"
#include "tests/engine/window/WindowFixture.h"
#include "tests/game/DemoMarket.h"

namespace {

using Quenlo::Bank::UI::CurrencyHUD;

// Runs the demo market in a real window and compares sampled pixels before and after an action,
// alongside the state of the objects behind them. Frames must pass between an action and its
// check, because the counter, the coins and the screen change only as frames run. State is checked
// as well as pixels, so a failure tells a wrong value from one that was not drawn.
class DemoWindowTest : public windowtest::WindowTest {
protected:
    // The counter's label as drawn: its pixels, row by row.
    std::vector<float> LabelPixels(const engine::ui::Text& label) {
        // The rectangle is read on each call, and every second pixel is sampled in both
        // directions. Colours are summed to one brightness, so two calls can be compared as plain
        // vectors.
        const engine::Rect r = label.Owner().GetComponent<engine::ui::RectTransform>()->ScreenRect();
        std::vector<float> out;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); y += 2)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); x += 2) {
                const engine::Color c = Pixel({static_cast<float>(x), static_cast<float>(y)});
                out.push_back(c.r + c.g + c.b);
            }
        return out;
    }
};

TEST_F(DemoWindowTest, TheCounterTextChangesAsTheCoinsLand) {
    markettest::LoadDemoMarket(rt());
    auto* hud = rt().FindFirstObjectOfType<CurrencyHUD>();
    ASSERT_NE(hud, nullptr);
    Quenlo::Bank::Resource* money = hud->resource.Get();
    auto* pile = rt().FindObjectByName("MoneyPile");
    ASSERT_NE(pile, nullptr);
    Frames(3);
    // The starting amount is read from the resource and not assumed, so the test holds for
    // whatever the demo begins with.
    const int32_t before = money->CurrentValue();
    const std::string shownBefore = hud->text->text;
    const std::vector<float> drawnBefore = LabelPixels(*hud->text);
    EXPECT_EQ(shownBefore, std::to_string(before));

    money->GainWithEffects(75, &pile->GetTransform());
    auto flying = [&] { return !rt().FindObjectsOfType<Quenlo::Bank::Effects::ParticleResourceDrop>().empty(); };
    ASSERT_TRUE(flying());
    int frames = 0;
    // The cap of 600 frames ends the loop if a coin never lands; the assertion after it then
    // reports that.
    for (; flying() && frames < 600; ++frames) {
        EXPECT_EQ(hud->text->text, shownBefore) << "frame " << frames << ": the gain waits for its coins";
        Frames(1);
    }
    ASSERT_FALSE(flying()) << "the coins landed";
    // Guards against an empty pass: had the coins vanished at once, the loop would have checked
    // almost nothing.
    EXPECT_GT(frames, 5);

    std::vector<std::string> shown;
    for (int i = 0; i < 90; ++i) {
        // Records a text only when it differs from the last one. The empty check has to come
        // first, as back() needs an element.
        if (shown.empty() || shown.back() != hud->text->text) shown.push_back(hud->text->text);
        Frames(1);
    }
    EXPECT_EQ(shown.back(), std::to_string(before + 75));
    // Three entries are the least that show counting, such as the old amount, one value between
    // and the new one; a single jump gives at most two.
    EXPECT_GT(shown.size(), 2u) << "counted through values on the way";
    EXPECT_NE(LabelPixels(*hud->text), drawnBefore) << "the window draws the new amount";
}

TEST_F(DemoWindowTest, TheOpenUpgradeScreenDrawsOverTheMarket) {
    markettest::LoadDemoMarket(rt());
    auto* station = rt().FindFirstObjectOfType<Quenlo::Tillbrook::UpgradeSystem::UpgradeStationBase>();
    auto* screen = rt().FindFirstObjectOfType<Quenlo::Tillbrook::UI::UIUpgradeScreen>();
    ASSERT_NE(station, nullptr);
    ASSERT_NE(screen, nullptr);
    Frames(2);
    const engine::Color before = Pixel({270, 480});
    // The screen is never called directly: the station's notification has to open it.
    station->RaiseOpenedUpgradeStation();
    Frames(3);
    ASSERT_TRUE(screen->IsOpen());
    const engine::Color panel = Pixel({60, 480});  // inside the panel, beside the rows
    EXPECT_TRUE(Near(panel, {0x26 / 255.f, 0x32 / 255.f, 0x38 / 255.f, 1}, 0.1f)) << panel;
    EXPECT_FALSE(Near(Pixel({270, 480}), before, 0.02f)) << "the rows cover the market";
    EXPECT_TRUE(window->SaveCapture("upgrade-screen.png"));
    station->RaiseClosedUpgradeStation();
    Frames(3);
    // Looks at the same panel point as before, so the panel's colour must be gone from it.
    EXPECT_FALSE(Near(Pixel({60, 480}), panel, 0.02f)) << "closed again";
}

}  // namespace
