// The demo market's sound and vibration as authored: its clips decode and are heard through the bank, a
// grab vibrates its record, and the settings screen's toggles mute and switch vibration off.
#include <gtest/gtest.h>

#include "engine/haptics/Haptics.h"
#include "engine/testing/AudioTesting.h"
#include "engine/testing/Testing.h"
#include "src/game/Audio/SoundButtonUI.h"
#include "src/game/Audio/SoundManager.h"
#include "src/game/Haptics/BrackwellHapticsVibrator.h"
#include "src/game/Haptics/HapticsButtonUI.h"
#include "src/game/Player/PlayerGrab.h"
#include "tests/game/DemoMarket.h"

namespace {

// Fires a grab event in the loaded demo market and checks that it is both heard and felt, then
// presses the two off buttons in the settings and tries again. The haptic count taken before the
// first grab is the base for both checks: one more after the grab, and still only one more after
// the toggles. Sound is judged by the level of the rendered audio, so a clip that is requested but
// silent fails.
class DemoSoundTest : public engine::testing::RuntimeTest {};

TEST_F(DemoSoundTest, TheMarketSoundsAndVibratesAndItsSettingsToggleBoth) {
    markettest::LoadDemoMarket(rt());
    rt().StepFrames(3);
    auto* manager = Quenlo::Tillbrook::Audio::SoundManager::Instance();
    ASSERT_NE(manager, nullptr);
    auto& haptics = engine::Haptics::Of(rt());
    const size_t felt = haptics.Played().size();

    Quenlo::Tillbrook::Player::PlayerGrab::OnGrabbed.Invoke();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "It existis: grab"));
    EXPECT_GT(engine::testing::RmsPerFrame(rt(), 2).back(), engine::testing::kHeardRms);
    EXPECT_EQ(haptics.Played().size(), felt + 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    auto sound = rt().FindObjectsOfType<Quenlo::Tillbrook::Audio::SoundButtonUI>();
    auto vibration = rt().FindObjectsOfType<Quenlo::Tillbrook::Haptics::HapticsButtonUI>();
    ASSERT_EQ(sound.size(), 1u);
    ASSERT_EQ(vibration.size(), 1u);
    sound[0]->soundOffButton->Press();
    vibration[0]->hapticsOffButton->Press();
    EXPECT_TRUE(Quenlo::Tillbrook::Audio::SoundButtonUI::IsMuted());
    EXPECT_FALSE(Quenlo::Tillbrook::BrackwellHapticsVibrator::MustVibrate());
    manager->PlaySound("OpenMarket");
    // The level must be exactly zero, not just under the heard threshold, so muting has to silence
    // any rest of the grab sound along with the new clip.
    EXPECT_EQ(engine::testing::RmsPerFrame(rt(), 2).back(), 0.f);
    Quenlo::Tillbrook::Player::PlayerGrab::OnGrabbed.Invoke();
    EXPECT_EQ(haptics.Played().size(), felt + 1);
}

}  // namespace
