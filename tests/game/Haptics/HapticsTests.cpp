// Vibration: named records through the game's vibrator, cooldowns, series and continuous vibrations, the
// game events that vibrate and their pacing, the stored switch, the package's switch and test panel.
#include <gtest/gtest.h>

#include "../MarketFixture.h"
#include "engine/haptics/Haptics.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "src/Quenlo.Bank/Buyer.h"
#include "src/game/Haptics/BrackwellHapticsVibrator.h"
#include "src/game/Haptics/HapticsButtonUI.h"
#include "src/game/Haptics/HapticsManager.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/Player/PlayerGrab.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/haptics/HapticsButton.h"

namespace {

using engine::HapticPlay;
using Quenlo::Tillbrook::BrackwellHapticsVibrator;
using Quenlo::Tillbrook::Haptics::HapticsButtonUI;
using Quenlo::Tillbrook::Haptics::HapticsManager;
using namespace QenHaptics;

// Steps frames by hand and reads two traces: the engine's list of plays shows what reached the
// device layer, with kind, frame and strength, and the log shows which named record was used. The
// fixture puts one vibrator and its list of named records into the active scene; tests then ask
// the vibrator directly, or add a manager that turns the game's static events into named
// vibrations. The switch tests add the buttons that silence the vibrator and store that choice.
constexpr double kFrame = 1.0 / 60.0;

class HapticsTest : public markettest::MarketTest {
protected:
    HapticsTest() {
        db = rt().CreateAsset<VibrationDataDB>("Vibrations");
        Record("Tap", {VibrationType::Haptics, VibrationMode::Tap, engine::HapticPreset::LightImpact});
        // Created dormant so that the record list is assigned before the vibrator comes to life.
        auto& o = rt().CreateDormantObject("Vibrator", nullptr, *rt().ActiveScene());
        vibrator = o.AddComponent<BrackwellHapticsVibrator>();
        vibrator->vibrationDataDB.Reset(db);
        rt().BringToLife(o);
    }
    // Appends to the list the vibrator already holds; records added this late are still found,
    // because names are looked up when a vibration is asked for.
    void Record(const std::string& name, VibrationData data) {
        auto* asset = rt().CreateAsset<VibrationDataAsset>(name);
        asset->data = data;
        db->VibrationDataAssets.emplace_back(asset);
    }
    const std::vector<HapticPlay>& Played() { return engine::Haptics::Of(rt()).Played(); }
    // Matches part of a log line, so a name that begins another record's name would count that one
    // as well.
    size_t Vibrated(const std::string& name) { return log.CountContaining("Haptics: " + name); }
    // The currency is set while the object is dormant, and the single step lets the manager start
    // listening, so events invoked right after this call are heard.
    HapticsManager* MakeManager() {
        auto& o = rt().CreateDormantObject("HapticsManager", nullptr, *rt().ActiveScene());
        auto* m = o.AddComponent<HapticsManager>();
        money = Product("Money");
        m->currency.Reset(money);
        rt().BringToLife(o);
        rt().Step(kFrame);
        return m;
    }
    // A series or continuous vibration runs on a host of its own.
    engine::Behaviour* Host() { return vibrator; }

    VibrationDataDB* db = nullptr;
    BrackwellHapticsVibrator* vibrator = nullptr;
    Quenlo::Bank::Resource* money = nullptr;
};

TEST_F(HapticsTest, NamedRecordsPlayBehindTheSwitchAndAnUnknownNameIsAnError) {
    BrackwellHapticsVibrator::VibrateWithDB("Tap", Host(), false);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].kind, HapticPlay::Kind::Preset);
    EXPECT_EQ(Played()[0].preset, engine::HapticPreset::LightImpact);
    EXPECT_EQ(Vibrated("Tap"), 1u);

    BrackwellHapticsVibrator::VibrateWithDB("Nope", Host(), false);
    // The message joins "No" directly to the name asked for, hence "NoNope".
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Haptics: NoNope in VibrationDataDB!"));
    EXPECT_EQ(Played().size(), 1u);

    BrackwellHapticsVibrator::SetMustVibrate(false);
    EXPECT_FALSE(BrackwellHapticsVibrator::MustVibrate());
    // Drops the lines of the calls above, so that the count of 0 below speaks only for the
    // silenced ones.
    log.Clear();
    BrackwellHapticsVibrator::VibrateWithDB("Tap", Host(), false);
    // Passing the data itself must be silenced just as asking by name is.
    BrackwellHapticsVibrator::Vibrate(db->GetVibrationData("Tap") ? *db->GetVibrationData("Tap") : VibrationData{},
                                      Host(), false);
    EXPECT_EQ(Played().size(), 1u);
    EXPECT_EQ(log.CountContaining("Haptics: "), 0u);
}

TEST_F(HapticsTest, CooldownsArePerNameCountScaledTimeAndStartEvenWithTheSwitchOff) {
    Record("Other", {VibrationType::Transient, VibrationMode::Tap});
    // A single tap needs no host, so null will do here; series and continuous vibrations log an
    // error without one.
    auto ask = [](const char* name) { BrackwellHapticsVibrator::VibrateWithInterval(name, nullptr, 0.5f); };
    ask("Tap");
    ask("Tap");
    ask("Other");
    EXPECT_EQ(Played().size(), 2u) << "one per name";
    rt().StepSeconds(0.55, kFrame);
    ask("Tap");
    EXPECT_EQ(Played().size(), 3u);

    BrackwellHapticsVibrator::SetMustVibrate(false);
    // Lets the cooldown of the last audible tap run out, so that only the silent one below can
    // hold back the tap after it.
    rt().StepSeconds(0.55, kFrame);
    ask("Tap");  // silent, but its cooldown starts
    BrackwellHapticsVibrator::SetMustVibrate(true);
    ask("Tap");
    EXPECT_EQ(Played().size(), 3u);

    engine::Time::SetTimeScale(0.f);
    // A full second of steps at scale 0 takes nothing off the 0.5 s cooldown.
    rt().StepSeconds(1.0, kFrame);
    ask("Tap");
    EXPECT_EQ(Played().size(), 3u) << "cooldowns stand still while the game is paused";
    engine::Time::SetTimeScale(1.f);
    rt().StepSeconds(0.55, kFrame);
    ask("Tap");
    EXPECT_EQ(Played().size(), 4u);
}

TEST_F(HapticsTest, SeriesClampTheirIntervalAndValuesAndTapOnEndOfFramePoints) {
    struct Case {
        int amount, interval, expectedGap;
    };
    // The interval is held between 1 and 10 frames: 0 becomes 1, 20 becomes 10 and 7 stays. An
    // amount of 0 plays nothing.
    for (Case c : {Case{3, 0, 1}, Case{2, 20, 10}, Case{2, 7, 7}, Case{0, 3, 0}}) {
        engine::Haptics::Of(rt()).ClearPlayed();
        // Intensity 0 and sharpness 2 both lie outside their ranges and must be played as 0.01 and
        // 1.
        Record("Series", {VibrationType::Transient, VibrationMode::Multiple, engine::HapticPreset::None, 0.f, 2.f,
                          c.interval, c.amount});
        rt().Step(kFrame);
        const uint64_t asked = rt().Clock().frameCount;
        BrackwellHapticsVibrator::VibrateWithDB("Series", Host(), false);
        // Enough for the slowest case, two taps 10 frames apart, whose last comes 20 frames after
        // asking.
        rt().StepFrames(40, kFrame);
        // The next case adds a record of the same name, so this one must go first or the lookup
        // could find the old values.
        db->VibrationDataAssets.pop_back();
        ASSERT_EQ(Played().size(), static_cast<size_t>(c.amount)) << c.interval;
        for (size_t i = 0; i < Played().size(); ++i) {
            // The first tap comes one whole gap after asking, not at once: with a gap of 10 the
            // taps fall on frames 10 and 20 after it.
            EXPECT_EQ(Played()[i].frame, asked + (i + 1) * static_cast<uint64_t>(c.expectedGap)) << c.interval;
            EXPECT_FLOAT_EQ(Played()[i].intensity, 0.01f);
            EXPECT_FLOAT_EQ(Played()[i].sharpness, 1.f);
        }
    }
}

TEST_F(HapticsTest, AContinuousVibrationCountsRealTimeSoAPauseDoesNotProlongIt) {
    Record("Hum", {VibrationType::Haptics, VibrationMode::Continuous, engine::HapticPreset::SoftImpact, 0.f, 0.f, 0, 0,
                   2, 0.5f});
    Record("None", {VibrationType::Haptics, VibrationMode::Continuous, engine::HapticPreset::SoftImpact, 0.f, 0.f, 0, 0,
                    2, 0.f});
    BrackwellHapticsVibrator::VibrateWithDB("None", Host(), false);
    rt().StepFrames(10, kFrame);
    EXPECT_TRUE(Played().empty()) << "a duration of 0 plays nothing";

    // With scaled time at a standstill, only a vibration that counts real time can reach its end
    // in the steps below.
    engine::Time::SetTimeScale(0.f);
    BrackwellHapticsVibrator::VibrateWithDB("Hum", Host(), false);
    rt().StepSeconds(2.0, kFrame);
    // 0.5 s at one tap every 2 frames of 1/60 s: 15 taps, the last closing the interval that ran out.
    EXPECT_GE(Played().size(), 15u);
    EXPECT_LE(Played().size(), 16u);
    engine::Time::SetTimeScale(1.f);
}

TEST_F(HapticsTest, AContinuousVibrationStopsAfterTheCurrentIntervalOrWithItsHost) {
    ContinuousVibration hum(0.5f, 0.5f, Host(), false, 10.f, 3);
    hum.Start();
    rt().StepFrames(7, kFrame);
    // With a tap every 3 frames, 7 frames hold those of frames 3 and 6; the interval that ends on
    // frame 9 is still open when Stop is called.
    EXPECT_EQ(Played().size(), 2u);
    hum.Stop();
    rt().StepFrames(10, kFrame);
    EXPECT_EQ(Played().size(), 3u) << "the tap closing the current interval still plays";
    EXPECT_FALSE(hum.IsRunning());

    // The temporary is gone at the end of this statement, so a vibration that is under way must
    // not depend on the object that started it.
    ContinuousVibration(engine::HapticPreset::Warning, Host(), false, 10.f, 1).Start();
    rt().StepFrames(2, kFrame);
    // Deactivating the host cuts the vibration off at once, without the closing tap that Stop
    // allows.
    vibrator->Owner().SetActive(false);
    const size_t before = Played().size();
    rt().StepFrames(5, kFrame);
    EXPECT_EQ(Played().size(), before);

    ContinuousVibration(engine::HapticPreset::Warning, nullptr, false, 1.f, 1).Start();
    MultipleVibration(engine::HapticPreset::Warning, nullptr, false, 1, 1).Start();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ContinuousVibration] "));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[MultipleVibration] "));
}

TEST_F(HapticsTest, ANewVibratorReplacesThePreviousAndTheGamesSurvivesSceneLoads) {
    engine::SceneObject& first = vibrator->Owner();
    // The vibrator was created in the active scene and has moved its object to the persistent one
    // by itself.
    EXPECT_EQ(first.GetScene(), rt().FindPersistentScene());
    auto& o = rt().CreateObject("Second");
    auto* second = o.AddComponent<BrackwellHapticsVibrator>();
    // The newcomer takes over as soon as it is added, while the previous component is looked for
    // only after a step.
    EXPECT_EQ(BrackwellHapticsVibrator::instance.Get(), second);
    rt().Step(kFrame);
    // Only the component goes; the object that carried it can still be asked.
    EXPECT_EQ(first.GetComponent<BrackwellHapticsVibrator>(), nullptr) << "the previous one is destroyed";

    auto& p = rt().CreateObject("Package");
    p.AddComponent<QenHapticsVibrator>();
    EXPECT_NE(p.GetScene(), rt().FindPersistentScene());
    EXPECT_EQ(BrackwellHapticsVibrator::instance.Get(), second) << "each vibrator has its own instance";
}

TEST_F(HapticsTest, GameEventsVibrateTheirRecordsWithTheCoinGapAndTheFirstPhaseSilent) {
    for (const char* name : {"Grab Storage Box", "Customer Coin Drop", "Opening Market", "Closed Market", "Buttons",
                             "Buying Expansion Tap"})
        Record(name, {VibrationType::Haptics, VibrationMode::Tap});
    MakeManager();
    Quenlo::Tillbrook::Player::PlayerGrab::OnGrabbed.Invoke();
    EXPECT_EQ(Vibrated("Grab Storage Box"), 1u);

    auto tick = [] { Quenlo::Bank::Buyer::OnAnyBuy.Invoke(nullptr, 1); };
    tick();
    rt().StepSeconds(0.4, 0.1);
    // Falls inside the gap and is dropped without restarting it: the next tick comes 0.6 s after
    // this one, but 1 s after the first, and plays.
    tick();
    EXPECT_EQ(Vibrated("Customer Coin Drop"), 1u);
    rt().StepSeconds(0.6, 0.1);  // exactly the gap after the first
    tick();
    EXPECT_EQ(Vibrated("Customer Coin Drop"), 2u);

    using Quenlo::Tillbrook::Singletons::EMarketPhase;
    // Starting the phase manager sets a phase too, and that one must stay silent; only the later
    // changes are announced.
    auto& phases = Add<Quenlo::Tillbrook::Singletons::MarketPhaseManager>("Phases");
    rt().Step(kFrame);
    EXPECT_EQ(Vibrated("Closed Market") + Vibrated("Opening Market"), 0u) << "the scene's first phase";
    phases.SetCurrentMarketPhase(EMarketPhase::Open);
    phases.SetCurrentMarketPhase(EMarketPhase::Closed);
    EXPECT_EQ(Vibrated("Opening Market"), 1u);
    EXPECT_EQ(Vibrated("Closed Market"), 1u);

    Quenlo::Upgrades::Upgrade::OnAnyUpdateLevel.Invoke(nullptr, 0, 1);
    EXPECT_EQ(Vibrated("Buttons"), 1u);

    Quenlo::Tillbrook::Interactables::ExpansionBuyable::OnPlayerSpentMoneyThisFrame.Invoke();
    EXPECT_EQ(Vibrated("Buying Expansion Tap"), 0u) << "no money left";
    // The event is the same before and after; only the currency's value decides whether it
    // vibrates.
    money->SetCurrentValue(5);
    Quenlo::Tillbrook::Interactables::ExpansionBuyable::OnPlayerSpentMoneyThisFrame.Invoke();
    EXPECT_EQ(Vibrated("Buying Expansion Tap"), 1u);
}

TEST_F(HapticsTest, CleaningPulsesOnItsOwnCountdownAndTheManagerListensAgainAfterReEnabling) {
    Record("Cleaning Sector", {VibrationType::Haptics, VibrationMode::Tap});
    Record("Grab Storage Box", {VibrationType::Haptics, VibrationMode::Tap});
    auto* manager = MakeManager();
    using Quenlo::Tillbrook::Interactables::DirtClumpBehavior;
    DirtClumpBehavior::OnPlayerCleaning.Invoke();
    // The first pulse comes after a whole period, not when the cleaning begins, so 0.9 s is still
    // silent.
    rt().StepSeconds(0.9, 0.1);
    EXPECT_EQ(Vibrated("Cleaning Sector"), 0u);
    rt().StepSeconds(0.3, 0.1);
    EXPECT_EQ(Vibrated("Cleaning Sector"), 1u) << "about 1 s after the cleaning began";
    // 2.2 s have now passed since the cleaning began, which holds the pulses near 1 s and 2 s and
    // no third.
    rt().StepSeconds(1.0, 0.1);
    EXPECT_EQ(Vibrated("Cleaning Sector"), 2u);
    DirtClumpBehavior::OnPlayerStoppedCleaning.Invoke();
    rt().StepSeconds(3.0, 0.1);
    EXPECT_EQ(Vibrated("Cleaning Sector"), 2u);

    manager->SetEnabled(false);
    Quenlo::Tillbrook::Player::PlayerGrab::OnGrabbed.Invoke();
    manager->SetEnabled(true);
    rt().Step(kFrame);
    Quenlo::Tillbrook::Player::PlayerGrab::OnGrabbed.Invoke();
    // Exactly one shows both halves: the grab while disabled went unheard, and enabling again
    // neither failed to subscribe nor did so twice.
    EXPECT_EQ(Vibrated("Grab Storage Box"), 1u);
}

class SwitchTest : public HapticsTest {
protected:
    // The buttons are assigned while the switch is dormant, and the step lets it start, which is
    // when it applies the stored choice to the vibrator.
    HapticsButtonUI* MakeSwitch() {
        auto& o = rt().CreateDormantObject("HapticsSwitch", nullptr, *rt().ActiveScene());
        on = rt().CreateObject("On", &o.GetTransform()).AddComponent<engine::ui::Button>();
        off = rt().CreateObject("Off", &o.GetTransform()).AddComponent<engine::ui::Button>();
        auto* ui = o.AddComponent<HapticsButtonUI>();
        ui->hapticsOnButton.Reset(on);
        ui->hapticsOffButton.Reset(off);
        rt().BringToLife(o);
        rt().Step(kFrame);
        return ui;
    }
    engine::ui::Button* on = nullptr;
    engine::ui::Button* off = nullptr;
};

TEST_F(SwitchTest, TheSwitchIsStoredAndAStoredOffKeepsTheVibratorSilent) {
    Record("Active Haptics", {VibrationType::Haptics, VibrationMode::Tap});
    // Comes before the switch, since a manager that isn't listening yet would miss what the switch
    // announces on starting.
    MakeManager();
    MakeSwitch();
    EXPECT_TRUE(HapticsButtonUI::IsHapticsOn()) << "on by default";
    EXPECT_EQ(Vibrated("Active Haptics"), 1u) << "a switch starting on tells the listening manager";
    // The button on show is the one that can be pressed next: off while vibration is on, and the
    // other way round.
    EXPECT_TRUE(off->Owner().ActiveSelf());

    off->Press();
    EXPECT_FALSE(BrackwellHapticsVibrator::MustVibrate());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::StoredSettings::Current().GetInt("IsHapticsOn", -1), 0);
    EXPECT_TRUE(on->Owner().ActiveSelf());
    on->Press();
    EXPECT_EQ(Vibrated("Active Haptics"), 2u);
    off->Press();

    // The stored settings outlast the restart, but scene, records and vibrator have to be built
    // again. The vibrator member isn't set anew, so the call below passes null as host.
    Restart();
    EXPECT_FALSE(HapticsButtonUI::IsHapticsOn());
    rt().CreateScene("Market");
    db = rt().CreateAsset<VibrationDataDB>("Vibrations");
    Record("Tap", {VibrationType::Haptics, VibrationMode::Tap});
    rt().CreateObject("Vibrator").AddComponent<BrackwellHapticsVibrator>()->vibrationDataDB.Reset(db);
    EXPECT_TRUE(BrackwellHapticsVibrator::MustVibrate()) << "until the switch starts";
    MakeSwitch();
    BrackwellHapticsVibrator::VibrateWithDB("Tap", nullptr, false);
    EXPECT_TRUE(Played().empty());
}

TEST_F(HapticsTest, ThePackagesSwitchTogglesWithoutStoringAndThePanelPlaysWhatItsControlsSet) {
    auto& o = rt().CreateObject("PackageVibrator");
    o.AddComponent<QenHapticsVibrator>()->vibrationDataDB.Reset(db);
    auto& b = rt().CreateObject("Button");
    auto* button = b.AddComponent<HapticsButton>();
    button->buttonOn.Reset(&rt().CreateObject("On"));
    button->buttonOff.Reset(&rt().CreateObject("Off"));
    // The package's switch begins on, so the first click turns it off.
    button->Click();
    EXPECT_TRUE(log.Contains("Haptics OFF"));
    EXPECT_FALSE(button->buttonOn->ActiveSelf());
    button->Click();
    EXPECT_TRUE(log.Contains("Haptics ON"));
    // Turning on plays one plain vibration as a sign; turning off played none.
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].kind, HapticPlay::Kind::Vibration);
    EXPECT_FALSE(engine::StoredSettings::Current().HasKey("IsHapticsOn"));

    auto* panel = rt().CreateObject("Panel").AddComponent<VibrationTestManager>();
    EXPECT_TRUE(engine::Haptics::Of(rt()).IsInitialised());
    // A drop-down and a slider wired as content wires them: each change forwards its value.
    auto* typeList = rt().CreateObject("Type").AddComponent<engine::ui::Dropdown>();
    typeList->options = {"Haptics", "Transient"};
    ASSERT_TRUE(typeList->onValueChanged.AddForwardingCall(panel, "OnTypeChanged"));
    auto* interval = rt().CreateObject("Interval").AddComponent<engine::ui::Slider>();
    // The range has to hold the 3.7 set below.
    interval->maxValue = 10.f;
    ASSERT_TRUE(interval->onValueChanged.AddForwardingCall(panel, "OnIntervalChanged"));
    panel->type.Reset(typeList);
    panel->tapInterval.Reset(interval);
    // Goes through the wired call to the panel, where 1 is the index of "Transient"; mode and
    // amount are handed to the panel directly.
    typeList->SetValue(1);
    panel->OnModeChanged(2);
    panel->OnAmountChanged(2.9f);
    interval->SetValue(3.7f);
    panel->OnIntensityChanged(0.25f);
    panel->OnSharpnessChanged(0.75f);
    // Fractions are cut off, not rounded: 3.7 gives 3, and the amount of 2.9 gives the two taps
    // counted below.
    EXPECT_EQ(panel->vibration.continuousInterval, 3);
    panel->Vibrate();
    rt().StepFrames(8, kFrame);
    // The switch's own vibration is still in the list at index 0, so the series fills 1 and 2.
    ASSERT_EQ(Played().size(), 3u) << "two taps of the series";
    EXPECT_FLOAT_EQ(Played()[2].sharpness, 0.75f);
}

}  // namespace
