// The game's named sounds, measured on the loopback device: the bank's group or the fallback source,
// looped and one-shot, stopping, the game events that play them and their pacing, and the mute switch.
#include <gtest/gtest.h>

#include <map>

#include "SoundFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "src/Quenlo.Bank/Collector.h"
#include "src/game/Audio/SoundButtonUI.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/UI/Hud/UINextWaveButton.h"

namespace soundtest {
namespace {

using Quenlo::Tillbrook::Audio::SoundButtonUI;
using Quenlo::Tillbrook::Cashier::CashierBehavior;
using Quenlo::Tillbrook::Interactables::DirtClumpBehavior;
using Quenlo::Tillbrook::Shelves::Shelf;

TEST_F(SoundTest, AGroupedSoundPlaysThroughTheBankAndIsSilentOnceStopped) {
    // The clip lasts 2 s, far longer than the few frames heard here, so the silence after
    // StopSounds comes from the stop and not from the clip's end.
    Build({{"Grouped", 440.f, true, 2.f}});
    EXPECT_FALSE(Heard());
    manager->PlaySound("Grouped");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "It existis: clipGrouped"));
    EXPECT_TRUE(Heard());
    EXPECT_TRUE(audio().IsGroupPlaying("clipGrouped"));
    EXPECT_FALSE(source->IsPlaying());

    manager->StopSounds();
    EXPECT_FALSE(Heard());
}

TEST_F(SoundTest, WithoutAGroupTheSourcePlaysOneShotsOrItsOwnLoopingClip) {
    // Two entries share the name Plain at 300 and 900 Hz, so the measured frequency tells which
    // one played. The order also matters below, where Looped and Banked are read back as
    // soundsList entries 2 and 3.
    Build({{"Plain", 300.f, false}, {"Plain", 900.f, false}, {"Looped", 500.f, false}, {"Banked", 700.f, true}});
    manager->PlaySound("Plain");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "It does not existis: clipPlain"));
    Listen(1.0 / 60.0);
    EXPECT_NEAR(engine::testing::LastRenderFrequency(rt()), 300.f, 5.f) << "the first entry of a name plays";
    // Listens for 18 frames and judges the last one, by which time the 0.2 s clip is over.
    EXPECT_FALSE(Heard(0.3)) << "a one-shot plays once";

    manager->PlaySound("Looped", true);
    EXPECT_EQ(source->clip.Get(), manager->soundsList[2].clip.Get());
    EXPECT_TRUE(Heard(1.0)) << "the 0.2 s clip loops";

    // A looped request of a grouped sound sets the source's clip without starting it.
    manager->StopSounds();
    manager->PlaySound("Banked", true);
    EXPECT_EQ(source->clip.Get(), manager->soundsList[3].clip.Get());
    // StopSounds ended the loop of Looped on this source; otherwise the source would still be
    // playing and this check would say nothing about Banked.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(audio().IsGroupPlaying("clipBanked"));

    // An unknown name reaches neither the bank nor the source, and neither does a known one while
    // mustPlayAudio is false; the single Plain play counted below is the one from the start of the
    // test.
    manager->PlaySound("Nothing");
    manager->mustPlayAudio = false;
    manager->PlaySound("Plain");
    EXPECT_EQ(Plays("clipNothing"), 0u);
    EXPECT_EQ(Plays("clipPlain"), 1u);
}

TEST_F(SoundTest, CashierSoundsKeepTheirGapAndNeedThePlayerAtTheStation) {
    Build({{"Cashier", 440.f, true, 0.3f}});
    auto pay = [](bool inStation) { CashierBehavior::OnAnyCashierPayoutAccumulated.Invoke(5, inStation); };
    // The frames of the separate listening spans are joined so that onsets are counted over the
    // whole four seconds. A 0.3 s tone is over before the next payment, so two plays appear as two
    // separate onsets.
    std::vector<float> heard;
    auto listen = [&](double s) {
        auto r = Listen(s);
        heard.insert(heard.end(), r.begin(), r.end());
    };
    pay(true);
    listen(1.0);
    pay(true);  // 1 s later: inside the gap
    listen(1.0);
    pay(true);  // 2 s after the first
    listen(1.0);
    pay(false);
    listen(1.0);
    EXPECT_EQ(engine::testing::Onsets(heard), 2);

    // A payment exactly the gap after the last sound is still silent.
    events->timeAllowedPlayNextCashSound = engine::Time::TimeSinceStart();
    // No frame has passed since the allowed time was set to the present, so the two are equal
    // here; a sound needs a strictly later time, and the count stays at two.
    pay(true);
    EXPECT_EQ(Plays("clipCashier"), 2u);
}

TEST_F(SoundTest, TheFillingSoundRisesInPitchWithTheShelfFillAndNeedsABox) {
    Build({{"FillingShelf", 440.f, false}});
    events->minPitch = 0.5f;
    events->maxPitch = 1.5f;
    auto* milk = Product("Milk");
    auto* shelf = MakeShelf(milk, 10, 0).shelf;
    MakeShelf(milk, 10, 0);
    auto& box = MakeBox(milk, 30);
    shelvestest::StubHands hands;
    hands.boxes = {engine::Ref<Quenlo::Tillbrook::Interactables::BoxBehavior>(&box)};
    SettleShelves();
    std::map<int32_t, float> pitchAt;
    // Reads the pitch inside the change event, keyed by the new amount, because the next item
    // would overwrite it. With limits 0.5 and 1.5 and ten items to fill the shelf, the pitch is
    // 0.5 + amount / 10: 0.6 for one item, 1.0 for five and 1.5 for ten.
    On(Shelf::OnShelfFillChangedValue, [&](Shelf* s, int32_t now, int32_t) {
        if (s == shelf) pitchAt[now] = source->pitch;
    });

    shelf->EnterInteraction(&hands, 0.f);
    rt().StepSeconds(1.5, kFrame);
    ASSERT_EQ(shelf->Inventory()->Amount(), 10);
    EXPECT_FLOAT_EQ(pitchAt.at(1), 0.6f);
    EXPECT_FLOAT_EQ(pitchAt.at(5), 1.0f);
    EXPECT_FLOAT_EQ(pitchAt.at(10), 1.5f);
    EXPECT_EQ(Plays("clipFillingShelf"), 10u);

    auto* other = MakeShelf(milk, 10, 0).shelf;
    SettleShelves();
    other->FillShelfImmediatly();
    EXPECT_EQ(Plays("clipFillingShelf"), 10u) << "a fill without a box is silent";
}

TEST_F(SoundTest, LeavingAPuddleStopsOnlyTheCleaningLoop) {
    // One sound is grouped and the other is not, so they play on different outputs: the cleaning
    // sound in the bank, the button's on the fallback source. The 5 s clip is still sounding when
    // cleaning stops, and its 800 Hz tells it from the 300 Hz one.
    Build({{"CleaningSector", 300.f, true}, {"ClickButton", 800.f, false, 5.f}});
    DirtClumpBehavior::OnPlayerCleaning.Invoke();
    Quenlo::Tillbrook::UI::UINextWaveButton::OnNextWaveButtonPressed.Invoke();
    EXPECT_TRUE(Heard());
    EXPECT_TRUE(audio().IsGroupPlaying("clipCleaningSector")) << "the cleaning sound is requested looped";

    DirtClumpBehavior::OnPlayerStoppedCleaning.Invoke();
    Listen(2.0 / 60.0);
    EXPECT_FALSE(audio().IsGroupPlaying("clipCleaningSector"));
    EXPECT_NEAR(engine::testing::LastRenderFrequency(rt()), 800.f, 5.f) << "the button's sound goes on";
}

TEST_F(SoundTest, SoundEventsListenAgainAfterADisableAndEnable) {
    Build({{"ClickButton", 440.f, true}});
    auto press = [] { Quenlo::Tillbrook::UI::UINextWaveButton::OnNextWaveButtonPressed.Invoke(); };
    press();
    events->SetEnabled(false);
    press();
    EXPECT_EQ(Plays("clipClickButton"), 1u);

    events->SetEnabled(true);
    press();
    EXPECT_EQ(Plays("clipClickButton"), 1u) << "it listens from the frame after the enable";
    rt().Step(kFrame);
    press();
    EXPECT_EQ(Plays("clipClickButton"), 2u);
    EXPECT_TRUE(Heard());
}

TEST_F(SoundTest, PhaseUpgradeAndMoneyEventsPlayTheirSounds) {
    Build({{"OpenMarket", 300.f, true},
           {"HireIdle", 400.f, true},
           {"UpgradeIdle", 500.f, true},
           {"CoinsSpent", 600.f, true}});
    auto* money = Product("Money");
    auto* hire = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Hire");
    // The component is disabled while currency and upgradesSounds are filled in, because it
    // subscribes after an enable; the step further down then lets it start listening.
    events->SetEnabled(false);
    events->currency.Reset(money);
    events->upgradesSounds.emplace_back(hire);
    events->SetEnabled(true);
    using Quenlo::Tillbrook::Singletons::EMarketPhase;
    tuning->timerAndPhasesParameters.startingMarketPhase = EMarketPhase::Open;
    auto& phases = Add<Quenlo::Tillbrook::Singletons::MarketPhaseManager>("Phases");
    rt().Step(kFrame);
    ASSERT_EQ(phases.CurrentMarketPhase(), EMarketPhase::Open);
    EXPECT_EQ(Plays("clipOpenMarket"), 0u) << "the scene starting open is silent";
    phases.SetCurrentMarketPhase(EMarketPhase::Closed);
    phases.SetCurrentMarketPhase(EMarketPhase::Open);
    EXPECT_EQ(Plays("clipOpenMarket"), 1u);

    // Four level changes give three sounds, one for hiring and two for upgrades, so one change is
    // silent.
    hire->OnIncreaseLevel.Invoke(-1, 0);
    hire->OnIncreaseLevel.Invoke(0, 1);
    hire->OnIncreaseLevel.Invoke(1, 2);
    hire->OnIncreaseLevel.Invoke(2, 3);
    EXPECT_EQ(Plays("clipHireIdle"), 1u);
    EXPECT_EQ(Plays("clipUpgradeIdle"), 2u);

    // The rise from 10 to 20 is silent and the fall from 20 to 5 plays; the collect event supplies
    // the second play.
    money->OnUpdateResource.Invoke(10, 20);
    money->OnUpdateResource.Invoke(20, 5);
    Quenlo::Bank::Collector::OnAnyCollect.Invoke(nullptr, 3);
    EXPECT_EQ(Plays("clipCoinsSpent"), 2u) << "money spent and money collected";
}

class MuteTest : public SoundTest {
protected:
    SoundButtonUI* MakeSwitch() {
        auto& o = rt().CreateDormantObject("Mute", nullptr, *rt().ActiveScene());
        on = rt().CreateObject("On", &o.GetTransform()).AddComponent<engine::ui::Button>();
        off = rt().CreateObject("Off", &o.GetTransform()).AddComponent<engine::ui::Button>();
        auto* ui = o.AddComponent<SoundButtonUI>();
        // Both buttons are set before the object comes to life, since the switch takes up the
        // stored choice and sets their visibility as it starts.
        ui->soundOnButton.Reset(on);
        ui->soundOffButton.Reset(off);
        rt().BringToLife(o);
        rt().Step(kFrame);
        return ui;
    }
    // A press on this button unmutes, so it is the one shown while muted; a press on off mutes,
    // and off is hidden from then on.
    engine::ui::Button* on = nullptr;
    engine::ui::Button* off = nullptr;
};

TEST_F(MuteTest, MutingSilencesTheOutputIsStoredAndUnmutingPlaysTheButtonSound) {
    Build({{"Music", 300.f, true, 5.f}, {"Buttons", 900.f, true}});
    MakeSwitch();
    EXPECT_TRUE(on->Owner().ActiveSelf()) << "starting unmuted leaves the buttons as authored";
    manager->PlaySound("Music");
    EXPECT_TRUE(Heard());

    off->Press();
    EXPECT_FALSE(Heard());
    EXPECT_TRUE(SoundButtonUI::IsMuted());
    EXPECT_TRUE(on->Owner().ActiveSelf());
    EXPECT_FALSE(off->Owner().ActiveSelf());
    manager->PlaySound("Music");
    EXPECT_FALSE(Heard()) << "requests still go through, silent";

    on->Press();
    EXPECT_FALSE(SoundButtonUI::IsMuted());
    EXPECT_EQ(Plays("clipButtons"), 1u);
    EXPECT_TRUE(Heard());

    off->Press();
    // The sound was muted again just before, so the restart has a choice to carry over. The check
    // uses the static query, which needs no scene object.
    Restart();
    EXPECT_TRUE(SoundButtonUI::IsMuted()) << "the choice outlives the run";
}

TEST_F(MuteTest, AGameStartedMutedIsSilentAndShowsTheSoundOnButton) {
    // Stored before MakeSwitch, because the switch takes the choice over when it starts; the
    // paused listener is what makes the output silent.
    engine::StoredSettings::Current().SetInt("IsMuted", 1);
    Build({{"Music", 300.f, true, 5.f}});
    MakeSwitch();
    EXPECT_TRUE(engine::AudioListener::IsPaused());
    EXPECT_TRUE(on->Owner().ActiveSelf());
    EXPECT_FALSE(off->Owner().ActiveSelf());
    manager->PlaySound("Music");
    EXPECT_FALSE(Heard());
}

}  // namespace
}  // namespace soundtest
