// The travel map and the second market in a window: the traveller's journey over the water with the new
// market built in view, and the second market with its franchise button. The captures are saved under
// screenshots/.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/cameras/Camera.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Maps/MapManager.h"
#include "src/game/NewMarkets/CollectFranchiseMoneyButton.h"
#include "tests/engine/window/WindowFixture.h"
#include "tests/game/DemoMarket.h"

namespace {

class StagesWindowTest : public windowtest::WindowTest {
protected:
    // The demo content with the player on the second market's level, then `scene`.
    void LoadOnSecondLevel(const char* scene) {
        markettest::LoadDemoContent(rt());
        markettest::FinishMarketTutorials(rt());
        rt().Service<engine::AssetDatabase>().Find<Quenlo::Upgrades::Upgrade>("market.level")->SetLevel(1);
        rt().Service<engine::SceneLoader>().LoadScene(scene);
    }
    engine::Color At(const engine::Vec3& world) {
        const engine::Vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
        return Pixel({p.x, p.y});
    }
    static std::filesystem::path Folder() {
        auto folder = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(folder);
        return folder;
    }
};

TEST_F(StagesWindowTest, TheMapShowsTheJourneyOverTheWaterAndBuildsTheNewMarketInView) {
    LoadOnSecondLevel("Map");
    Frames(3);
    auto* map = rt().FindFirstObjectOfType<Quenlo::Market::Maps::MapManager>();
    ASSERT_NE(map, nullptr);
    auto* next = map->ActualMarketMap();
    ASSERT_NE(next, nullptr);
    const engine::Vec3 walls = next->GetTransform().Position() + engine::Vec3(0, 0.8f, -2.05f);  // its front
    Frames(150);
    EXPECT_FALSE(next->visual->ActiveSelf()) << "not built yet";
    Frames(210);  // the camera turns to the new market, which is built
    ASSERT_TRUE(next->visual->ActiveSelf());
    Frames(90);
    const engine::Color built = At(walls);
    EXPECT_GT(built.r, built.g + 0.2f) << "the new market's red walls in view: " << built;
    EXPECT_GT(built.r, built.b + 0.2f);
    const engine::Color water = At(next->GetTransform().Position() + engine::Vec3(0, -0.6f, -10));
    EXPECT_GT(water.b, water.r + 0.15f) << "the water between the markets: " << water;
    EXPECT_TRUE(window->SaveCapture(Folder() / "travel-map.png"));
}

TEST_F(StagesWindowTest, TheSecondMarketShowsItsFranchiseButton) {
    LoadOnSecondLevel("Market2");
    Frames(120);
    auto* franchise = rt().FindFirstObjectOfType<Quenlo::Tillbrook::NewMarkets::CollectFranchiseMoneyButton>();
    ASSERT_NE(franchise, nullptr);
    ASSERT_TRUE(franchise->IsShown()) << "the first market's income is on its way";
    const engine::Rect r = franchise->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    const engine::Color panel = Pixel({r.x + 6.f, r.y + r.height * 0.5f});
    const engine::Color floor = Pixel({r.x + 6.f, r.y - 12.f});
    EXPECT_LT(panel.r + panel.g + panel.b, floor.r + floor.g + floor.b - 0.3f) << "the dark panel over the floor";
    EXPECT_TRUE(window->SaveCapture(Folder() / "market2.png"));
}

}  // namespace
