// The demo market by day and by night in a window: the night mask darkens the market, the lamps light their
// pools one by one, the door's light spills on the floor at night, and the avatar's walk clip moves its parts
// from frame to frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/core/SceneObject.h"
#include "src/game/DayNightCycle/FakeLight.h"
#include "src/game/DayNightCycle/LightSpots.h"
#include "src/game/Player/PlayerJoystickMovement.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "tests/engine/window/WindowFixture.h"
#include "tests/game/DemoMarket.h"

namespace {

using Quenlo::Tillbrook::Singletons::EMarketPhase;
using Quenlo::Tillbrook::Singletons::MarketPhaseManager;
using Quenlo::Tillbrook::Visual::SingleLightSpot;

class DayNightWindowTest : public windowtest::WindowTest {
protected:
    int LampsLit() {
        int n = 0;
        for (auto* spot : rt().FindObjectsOfType<SingleLightSpot>()) n += spot->IsOn() ? 1 : 0;
        return n;
    }
    // The brightness drawn where a floor point is seen.
    float FloorBrightness(engine::Vec3 world) {
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        return Brightness({s.x, s.y});
    }
    float Brightness(engine::Vec2 screen) {
        const engine::Color c = Pixel(screen);
        return c.r + c.g + c.b;
    }
    // Bare floor along the bottom of the view, far from every lamp.
    float OpenFloor() { return (Brightness({150, 60}) + Brightness({400, 60})) / 2.f; }
};

TEST_F(DayNightWindowTest, NightDarkensTheMarketAndLightsTheLampsWhichDayPutsOut) {
    markettest::LoadDemoMarket(rt());  // starts Closed: the night has fallen by now
    ASSERT_EQ(rt().FindObjectsOfType<SingleLightSpot>().size(), 6u);
    Frames(150);  // every lamp lit, one by one
    ASSERT_EQ(LampsLit(), 6);
    // The brightest pool where a lamp's spot meets the floor in view.
    float nightPool = 0.f;
    for (auto* spot : rt().FindObjectsOfType<SingleLightSpot>()) {
        auto& light = spot->GetTransform().Find("Light")->Owner().GetTransform();
        const engine::Vec3 forward = light.Forward();
        // Beside the pole's foot, which would hide the floor there.
        const engine::Vec3 floor =
            light.Position() + forward * (light.Position().y / -forward.y) + engine::Vec3(0.8f, 0.f, 0.8f);
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(floor);
        if (s.x > 20 && s.x < 520 && s.y > 20 && s.y < 940) nightPool = std::max(nightPool, FloorBrightness(floor));
    }
    const float nightDark = OpenFloor();
    EXPECT_GT(nightPool, nightDark * 1.25f) << "the lamp's pool stands out of the night";
    EXPECT_TRUE(window->SaveCapture("market-night.png"));

    MarketPhaseManager::Instance()->SetCurrentMarketPhase(EMarketPhase::Open);
    Frames(270);  // the day fade, and every lamp out in turn
    EXPECT_EQ(LampsLit(), 0);
    const float dayDark = OpenFloor();
    EXPECT_GT(dayDark, nightDark * 1.5f) << "the mask is gone by day";
    EXPECT_TRUE(window->SaveCapture("market-day.png"));
}

TEST_F(DayNightWindowTest, LightFromTheDoorSpillsOnTheFloorAtNightOnly) {
    markettest::LoadDemoMarket(rt());  // starts Closed: the night has fallen by now
    auto* door = rt().FindFirstObjectOfType<Quenlo::Tillbrook::DayNightCycle::DoorLight>();
    ASSERT_NE(door, nullptr);
    const engine::Vec3 spill = door->GetTransform().Position();
    // The floor beside the spill, on the far side from the lamps.
    const engine::Vec3 beside = spill + engine::Vec3(-3.f, 0.f, 0.f);
    Frames(2);
    const float nightSpill = FloorBrightness(spill), nightBeside = FloorBrightness(beside);
    EXPECT_GT(nightSpill, nightBeside * 1.5f) << "the door's glow stands out of the night";
    EXPECT_TRUE(window->SaveCapture("market-door-night.png"));

    MarketPhaseManager::Instance()->SetCurrentMarketPhase(EMarketPhase::Open);
    Frames(150);  // the day fade
    EXPECT_NEAR(FloorBrightness(spill), FloorBrightness(beside), 0.15f) << "and is gone by day";
}

TEST_F(DayNightWindowTest, TheAvatarsWalkClipMovesItBetweenFrames) {
    markettest::LoadDemoMarket(rt());
    auto* avatar = rt().FindObjectByName("Avatar");
    ASSERT_NE(avatar, nullptr);
    auto* body = avatar->GetTransform().Find("Body");
    ASSERT_NE(body, nullptr);
    Frames(2);
    Quenlo::Tillbrook::Player::PlayerJoystickMovement::OnToggledMoving.Invoke(true);
    std::vector<float> heights;
    // A vertical strip of pixels through the avatar's head and shoulders, frame by frame.
    std::vector<std::vector<float>> drawn;
    const engine::Vec3 base = avatar->GetTransform().Position();
    for (int i = 0; i < 8; ++i) {
        Frames(4);
        heights.push_back(body->LocalPosition().y);
        std::vector<float> strip;
        for (float y = 0.f; y < 2.2f; y += 0.04f)
            for (float x = -0.5f; x <= 0.5f; x += 0.1f) {
                const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(base + engine::Vec3(x, y, 0.f));
                const engine::Color c = Pixel({s.x, s.y});
                strip.push_back(c.r + c.g + c.b);
            }
        drawn.push_back(strip);
    }
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    EXPECT_GT(*high - *low, 0.05f) << "the body bobs while walking";
    bool changed = false;
    for (auto& strip : drawn)
        for (size_t k = 0; k < strip.size(); ++k) changed = changed || std::abs(strip[k] - drawn.front()[k]) > 0.15f;
    EXPECT_TRUE(changed) << "and the window shows it";

    // Stopped, the idle clip holds the body at its rest height.
    Quenlo::Tillbrook::Player::PlayerJoystickMovement::OnToggledMoving.Invoke(false);
    Frames(4);
    EXPECT_NEAR(body->LocalPosition().y, 0.6f, 0.02f);
}

}  // namespace
