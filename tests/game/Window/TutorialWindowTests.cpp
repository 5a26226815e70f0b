// The first run's first step in a window: its hint drawn at the top of the screen and the arrow beside
// the avatar drawn towards the crates; once the player moves, the next step's hint takes its place. The
// capture is saved under screenshots/.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Tutorials/StepVisibility.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Tutorials/TutorialPointing.h"
#include "src/game/UI/Hud/TapToPlay.h"
#include "tests/engine/window/WindowFixture.h"
#include "tests/game/DemoMarket.h"

namespace {

class TutorialWindowTest : public windowtest::WindowTest {
protected:
    static bool Greenish(const engine::Color& c) { return c.g > c.r + 0.1f && c.g > c.b + 0.1f; }
    // The brightness of the pixels along the middle of a screen rectangle: its text as drawn.
    std::vector<float> Row(const engine::Rect& r) {
        std::vector<float> out;
        for (float x = r.x; x < r.x + r.width; x += 2.f) {
            const engine::Color c = Pixel({x, r.y + r.height * 0.5f});
            out.push_back(c.r + c.g + c.b);
        }
        return out;
    }
};

TEST_F(TutorialWindowTest, TheFirstStepShowsItsHintAndTheArrowTowardsTheCrates) {
    markettest::LoadDemoMarket(rt(), markettest::Tutorials::AsStored);
    auto* tutorial = rt().Service<engine::AssetDatabase>().Find<Quenlo::Tutorials::Tutorial>("tutorials.market");
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->CurrentStep()->Name(), "MarketMove");
    auto* hint = rt().FindObjectByName("HintMove");
    auto* arrow = rt().FindFirstObjectOfType<Quenlo::Tutorials::TutorialPointingArrow>();
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->childArrow && arrow->childArrow->ActiveSelf());
    Frames(3);

    const engine::Rect r = hint->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    const engine::Vec2 inHint{r.x + 12.f, r.y + r.height * 0.5f};
    EXPECT_TRUE(Greenish(Pixel(inHint))) << "the hint's panel";
    const std::vector<float> hintRow = Row(r);
    const engine::Vec3 shaft =
        engine::Camera::Main()->WorldToScreenPoint(arrow->childArrow->GetTransform().Children()[0]->Position());
    EXPECT_TRUE(Greenish(Pixel({shaft.x, shaft.y}))) << "the arrow beside the avatar";
    const auto folder = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(window->SaveCapture(folder / "tutorial-first-step.png"));

    Quenlo::Tillbrook::UI::TapToPlay::OnTapToPlay.Invoke();
    Frames(2);
    EXPECT_EQ(tutorial->CurrentStep()->Name(), "MarketGrabBoxes");
    EXPECT_FALSE(hint->ActiveInHierarchy());
    EXPECT_NE(Row(r), hintRow) << "the next step's hint is drawn in its place";
}

}  // namespace
