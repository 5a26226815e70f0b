// What the loopback device hears: sources, one-shots, sound-bank groups, the global pause, clips read from
// files, and a machine without a sound device. The haptics service's record of what it played.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/haptics/Haptics.h"
#include "engine/testing/AudioTesting.h"
#include "engine/testing/Testing.h"

using namespace engine;
using engine::testing::kHeardRms;

namespace {

// Plays generated tones through the sound system and measures what is rendered, frame by frame, as
// loudness and frequency. The fixture makes sources and banks; RmsAfter steps the runtime, and the
// frequency helper then looks at the last render, so it has to follow a step. Tests with several
// sounds also count the playing voices, because loudness alone would not tell them apart. The
// haptics test at the end needs no sound and uses a runtime of its own.
class AudioTest : public engine::testing::RuntimeTest {
protected:
    AudioTest() { rt().CreateScene("Main"); }
    AudioSystem& audio() { return AudioSystem::Of(rt()); }
    // Steps the given frames and returns the loudness of the last one, so the sound of earlier
    // frames is ignored. At least one frame is needed, since back() on an empty vector is
    // undefined.
    float RmsAfter(int frames) {
        auto rms = engine::testing::RmsPerFrame(rt(), frames);
        return rms.back();
    }
    // Only sets the source up; it stays silent until the test calls Play.
    AudioSource* MakeSource(AudioClip* clip, bool loop) {
        SceneObject& o = rt().CreateObject("Speaker");
        auto* s = o.AddComponent<AudioSource>();
        s->clip.Reset(clip);
        s->loop = loop;
        return s;
    }
    SoundBank* MakeBank(std::initializer_list<SoundGroup> groups) {
        auto* bank = rt().CreateAsset<SoundBank>("Bank");
        bank->groups = groups;
        // Dormant until the bank is set, so the player already has its groups when it comes to
        // life.
        SceneObject& o = rt().CreateDormantObject("Banks", nullptr, *rt().ActiveScene());
        o.AddComponent<SoundBankPlayer>()->bank.Reset(bank);
        rt().BringToLife(o);
        return bank;
    }
};

TEST_F(AudioTest, AnIdleOutputIsSilentAndAPlayingSourceIsHeardUntilStopped) {
    auto* tone = engine::testing::MakeTone(rt(), "Tone", 440.f, 0.5f);
    auto* source = MakeSource(tone, true);
    // Exactly 0, not just quiet: with no voice playing nothing may be mixed in.
    EXPECT_EQ(RmsAfter(2), 0.f);

    source->Play();
    EXPECT_GT(RmsAfter(2), kHeardRms);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(engine::testing::LastRenderFrequency(rt()), 440.f, 5.f);

    source->Stop();
    EXPECT_EQ(RmsAfter(2), 0.f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PitchScalesTheHeardFrequencyAndAClipEndsUnlessLooped) {
    auto* tone = engine::testing::MakeTone(rt(), "Tone", 440.f, 0.2f);
    auto* source = MakeSource(tone, false);
    source->pitch = 1.5f;
    source->Play();
    // Called for the step alone; the frequency below is read from what this frame rendered. 440 Hz
    // at 1.5 times the pitch is 660 Hz.
    RmsAfter(1);
    EXPECT_NEAR(engine::testing::LastRenderFrequency(rt()), 660.f, 5.f);
    // 0.2 s of clip at 1.5x lasts about 0.13 s.
    EXPECT_EQ(RmsAfter(20), 0.f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio().PlayingVoices(), 0) << "finished voices are given back";
}

TEST_F(AudioTest, OneShotsPlayOverTheSourceAndDisablingTheSourceStopsThemAll) {
    auto* low = engine::testing::MakeTone(rt(), "Low", 220.f, 1.f);
    auto* high = engine::testing::MakeTone(rt(), "High", 880.f, 1.f);
    auto* source = MakeSource(low, true);
    source->Play();
    source->PlayOneShot(high);
    // The same clip twice: one-shots add up instead of restarting, so with the looping source
    // there are three voices.
    source->PlayOneShot(high);
    RmsAfter(1);
    EXPECT_EQ(audio().PlayingVoices(), 3);

    // With a clip given, Stop leaves the source's own loop alone, which the 220 Hz heard
    // afterwards confirms.
    source->Stop(high);
    RmsAfter(1);
    EXPECT_EQ(audio().PlayingVoices(), 1) << "only the one-shots of that clip stop";
    EXPECT_NEAR(engine::testing::LastRenderFrequency(rt()), 220.f, 5.f);

    source->SetEnabled(false);
    EXPECT_EQ(RmsAfter(1), 0.f);
}

TEST_F(AudioTest, GroupsPlayByNameWithTheirVolumeAndStopByNameOrAll) {
    auto* a = engine::testing::MakeTone(rt(), "A", 300.f, 1.f);
    auto* b = engine::testing::MakeTone(rt(), "B", 600.f, 1.f);
    // Two groups share the name First, with different tones, so the frequency tells which of them
    // played.
    MakeBank({{"First", Ref<AudioClip>(a), 1.f, 1.f, true},
              {"Second", Ref<AudioClip>(b), 0.f, 1.f, true},
              {"First", Ref<AudioClip>(b), 1.f, 1.f, true}});

    EXPECT_FALSE(audio().PlayGroup("Missing", 1.f, 1.f));
    EXPECT_TRUE(audio().PlayGroup("First", 1.f, 1.f));
    EXPECT_GT(RmsAfter(2), kHeardRms);
    EXPECT_NEAR(engine::testing::LastRenderFrequency(rt()), 300.f, 5.f) << "the first group of a name plays";

    audio().StopGroup("First");
    EXPECT_EQ(RmsAfter(1), 0.f);

    audio().PlayGroup("Second", 1.f, 1.f);
    EXPECT_EQ(RmsAfter(2), 0.f) << "a group of volume 0 is silent";
    // Volume 0 is silent but still playing, so this has to be asked of the group and not read from
    // the loudness.
    EXPECT_TRUE(audio().IsGroupPlaying("Second"));
    // 300 Hz at double pitch gives 600 Hz. Second is built on a 600 Hz tone and still plays, but
    // at volume 0, so what is heard comes from First.
    audio().PlayGroup("First", 1.f, 2.f);
    RmsAfter(1);
    EXPECT_NEAR(engine::testing::LastRenderFrequency(rt()), 600.f, 5.f) << "pitch multiplies the group's";
    audio().StopAllGroups();
    EXPECT_EQ(RmsAfter(1), 0.f);
    EXPECT_FALSE(audio().IsGroupPlaying("Second"));
}

TEST_F(AudioTest, TheGlobalPauseHoldsEverySoundAndStartsThoseRequestedMeanwhileWhenLifted) {
    auto* tone = engine::testing::MakeTone(rt(), "Tone", 440.f, 1.f);
    auto* playing = MakeSource(tone, true);
    playing->Play();
    RmsAfter(1);

    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::IsPaused());
    auto* later = MakeSource(tone, true);
    // Requested during the pause: it counts as playing at once, though nothing is heard until the
    // pause is lifted.
    later->Play();
    EXPECT_EQ(RmsAfter(3), 0.f);
    EXPECT_TRUE(later->IsPlaying()) << "held, not dropped";

    AudioListener::SetPause(false);
    RmsAfter(1);
    // The looping source from before the pause and the one started during it.
    EXPECT_EQ(audio().PlayingVoices(), 2);
}

TEST_F(AudioTest, ClipsAreReadFromTheirFileUnderTheContentFolderAndABadFileIsOneErrorAndSilence) {
    // A 0.3 s 500 Hz WAV written beside the test's data.
    auto dir = data.Path();
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open((dir / "beep.wav").string().c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    // 6615 samples, or 0.3 s. The multiplication has to come first, as 3 / 10 in integers is 0.
    std::vector<float> s(22050 * 3 / 10);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(2.f * 3.14159265f * 500.f * static_cast<float>(i) / 22050.f);
    sf_write_float(f, s.data(), static_cast<sf_count_t>(s.size()));
    // Closing completes the file, so it must come before the clip is read.
    sf_close(f);
    // Makes the clip's relative path resolve in the test's folder. The setting holds for the whole
    // process, hence the unsetenv further down.
    setenv("TILLBROOK_CONTENT_DIR", dir.string().c_str(), 1);

    auto* clip = rt().CreateAsset<AudioClip>("Beep");
    clip->path = "beep.wav";
    MakeSource(clip, false)->Play();
    RmsAfter(1);
    EXPECT_NEAR(engine::testing::LastRenderFrequency(rt()), 500.f, 5.f);
    EXPECT_NEAR(clip->Length(), 0.3f, 0.01f);

    auto* missing = rt().CreateAsset<AudioClip>("Missing");
    missing->path = "nothing-here.ogg";
    auto* source = MakeSource(missing, false);
    source->Play();
    // A second try on the same missing file: the failure is remembered, so the log still holds one
    // error.
    source->Play();
    unsetenv("TILLBROOK_CONTENT_DIR");
    EXPECT_EQ(log.CountContaining("Audio clip Missing"), 1u);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, AMachineWithoutASoundDeviceIsOneInformationLineAndSilence) {
    // Replaces the output with a device name that cannot be found; the system has to fall back to
    // no output instead of failing.
    audio().OpenOutput(AudioOutput::Device, "no such sound device");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "no sound device"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(audio().Output(), AudioOutput::None);
    auto* source = MakeSource(engine::testing::MakeTone(rt(), "Tone", 440.f, 1.f), true);
    source->Play();
    // Without an output Play starts nothing, so code that waits for a sound to end does not wait
    // forever.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(RmsAfter(2), 0.f);
}

TEST(HapticsTest, PlaysAreRecordedWithTheirFrameAndAPresetFallsBackOnlyWhenAsked) {
    Runtime rt;
    auto& haptics = Haptics::Of(rt);
    rt.Step(1.0 / 60.0);
    // Both values lie outside 0 to 1 and are recorded clamped: 2 becomes 1 and -1 becomes 0.
    haptics.PlayTransient(2.f, -1.f, true);
    haptics.PlayPreset(HapticPreset::Success, false, false);
    haptics.SetSupportsHaptics(false);
    // Without support and without the fallback nothing is recorded, so four calls leave three
    // entries. The next call allows the fallback and is recorded as a plain vibration.
    haptics.PlayPreset(HapticPreset::Success, false, false);
    haptics.PlayPreset(HapticPreset::Success, true, false);
    ASSERT_EQ(haptics.Played().size(), 3u);
    EXPECT_EQ(haptics.Played()[0].kind, HapticPlay::Kind::Transient);
    EXPECT_EQ(haptics.Played()[0].intensity, 1.f);
    EXPECT_EQ(haptics.Played()[0].sharpness, 0.f);
    EXPECT_TRUE(haptics.Played()[0].rumble);
    // No step lies between the plays and this check, so the clock still shows the frame they were
    // made in.
    EXPECT_EQ(haptics.Played()[0].frame, rt.Clock().frameCount);
    EXPECT_EQ(haptics.Played()[1].preset, HapticPreset::Success);
    EXPECT_EQ(haptics.Played()[2].kind, HapticPlay::Kind::Vibration);
}

}  // namespace
