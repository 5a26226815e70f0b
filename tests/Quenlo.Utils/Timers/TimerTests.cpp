// Countdown timers: the cooldown asset evaluated when read, on the game and the unscaled clock, and the
// countdown component's play, pause, resume, stop, loop and time-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Utils/Timers/CooldownTimerBehaviour.h"
#include "src/Quenlo.Utils/Timers/Timer.h"

using Quenlo::Utils::CooldownTimer;
using Quenlo::Utils::CooldownTimerBehaviour;

namespace {

class CooldownTimerTest : public engine::testing::RuntimeTest {};

TEST_F(CooldownTimerTest, NobodyTicksItYetItExpiresOnTimeWhenRead) {
    auto* timer = rt().CreateAsset<CooldownTimer>("Ad cooldown");
    timer->maxTime = 10.f;
    int resets = 0;
    Keep(timer->OnResetTimer.Add([&] { ++resets; }));
    // Time passes before the reset so that the clock is not at zero, which shows that the count
    // runs from the reset and not from the start of the run.
    rt().StepSeconds(5.0, 0.25);
    timer->ResetTimer();
    EXPECT_EQ(resets, 1);
    rt().StepSeconds(7.0, 0.25);
    // 10 s less the 7 s since the reset leaves 3. Stepping 8 s more gives 10 - 15 = -5, so the
    // value is not held at 0 once the timer has expired.
    EXPECT_FLOAT_EQ(timer->RemainingTime(), 3.f);
    EXPECT_FALSE(timer->IsFinished());
    rt().StepSeconds(8.0, 0.25);
    EXPECT_FLOAT_EQ(timer->RemainingTime(), -5.f);
    EXPECT_TRUE(timer->IsFinished());

    timer->SetMaxTime(4.f);  // for the next reset only
    EXPECT_FLOAT_EQ(timer->RemainingTime(), -5.f);
    timer->ResetTimer();
    EXPECT_FLOAT_EQ(timer->RemainingTime(), 4.f);
    timer->Decrease(1.5f);
    timer->Increase(0.5f);
    // 4 - 1.5 + 0.5 = 3. No time passes between the reset and this read, so only the two
    // adjustments count.
    EXPECT_FLOAT_EQ(timer->RemainingTime(), 3.f);
}

TEST_F(CooldownTimerTest, TheGameClockStandsStillAtTimeScaleZeroTheUnscaledClockDoesNot) {
    struct Case {
        bool unscaled;
        float remainingAfterPause;
    };
    // Four seconds are stepped at time scale 0. The game clock stands still and leaves 10, while
    // the unscaled clock leaves 10 - 4 = 6. One more second at scale 1 takes 1 from both, giving 9
    // and 5.
    for (Case c : {Case{false, 10.f}, Case{true, 6.f}}) {
        Restart();
        auto* timer = rt().CreateAsset<CooldownTimer>("cooldown");
        timer->maxTime = 10.f;
        timer->runsOnUnscaledTime = c.unscaled;
        rt().StepSeconds(1.0, 0.25);
        timer->ResetTimer();
        engine::Time::SetTimeScale(0.f);
        rt().StepSeconds(4.0, 0.25);
        EXPECT_FLOAT_EQ(timer->RemainingTime(), c.remainingAfterPause) << "unscaled " << c.unscaled;
        engine::Time::SetTimeScale(1.f);
        rt().StepSeconds(1.0, 0.25);
        EXPECT_FLOAT_EQ(timer->RemainingTime(), c.remainingAfterPause - 1.f) << "unscaled " << c.unscaled;
    }
}

TEST_F(CooldownTimerTest, AClockReadingBehindTheLastTickDoesNotAddTime) {
    auto* timer = rt().CreateAsset<CooldownTimer>("cooldown");
    timer->remainingTime = 3.f;
    timer->lastTimeTick = 100.f;  // values kept from a longer run
    rt().StepSeconds(2.0, 0.25);
    // The clock reads about 2 and the stored tick 100. Subtracting that difference of -98 would
    // raise 3 to 101, so a negative difference must be ignored. This read also moves the stored
    // tick to the present clock, without which the next second would not be counted.
    EXPECT_FLOAT_EQ(timer->RemainingTime(), 3.f);
    rt().StepSeconds(1.0, 0.25);
    EXPECT_FLOAT_EQ(timer->RemainingTime(), 2.f);
}

class CountdownTest : public engine::testing::RuntimeTest {
protected:
    // OnAnyPlay and OnAnyTimeOut belong to the type, not to one timer, so these handlers hear
    // every timer in the test. Their tokens are released and stored, which makes the destructor
    // responsible for removing them.
    CountdownTest() {
        rt().CreateScene("Main");
        play = CooldownTimerBehaviour::OnAnyPlay.Add([this](CooldownTimerBehaviour*) { journal.push_back("play-any"); })
                   .Release();
        timeOut = CooldownTimerBehaviour::OnAnyTimeOut
                      .Add([this](CooldownTimerBehaviour*) { journal.push_back("timeout-any"); })
                      .Release();
    }
    ~CountdownTest() override {
        // The handlers capture `this`. Left registered, they would write to the journal of a
        // fixture that no longer exists.
        CooldownTimerBehaviour::OnAnyPlay.Remove(play);
        CooldownTimerBehaviour::OnAnyTimeOut.Remove(timeOut);
    }

    // A timer whose notifications go to the journal; its fields are set before it starts.
    CooldownTimerBehaviour& Make(float time, bool loop = false, bool playOnStart = true) {
        // The object is live at once, but Start runs in the next step. Fields and listeners set
        // here are therefore in place before the timer plays, and a test can still change fields
        // after Make returns.
        auto& o = rt().CreateObject("Timer");
        auto* t = o.AddComponent<CooldownTimerBehaviour>();
        t->time = time;
        t->loop = loop;
        t->playOnStart = playOnStart;
        Keep(t->OnPlay.Add([this] { journal.push_back("play"); }));
        Keep(t->OnPause.Add([this] { journal.push_back("pause"); }));
        Keep(t->OnResume.Add([this] { journal.push_back("resume"); }));
        Keep(t->OnTimeOut.Add(
            [this] { journal.push_back("timeout@" + std::to_string(engine::Time::TimeSinceStart())); }));
        Keep(t->onPlayEvent.AddListener([this] { journal.push_back("play-editor"); }));
        Keep(t->onTimeOutEvent.AddListener([this] { journal.push_back("timeout-editor"); }));
        return *t;
    }
    // Matches by prefix, so the argument picks the layers: "timeout@" counts one timer event per
    // time-out, "timeout" counts all three layers, and "play" also counts "play-any" and
    // "play-editor".
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& e : journal) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    // All timers of a test write here, and the entries don't say which one wrote them. Tests with
    // several timers clear the journal or count totals.
    std::vector<std::string> journal;
    engine::EventToken play, timeOut;
};

TEST_F(CountdownTest, PlaysOnStartCountsDownAndTimesOutInThreeLayers) {
    auto& t = Make(2.f);
    EXPECT_TRUE(journal.empty());
    rt().Step(0.25);
    EXPECT_EQ(journal, (std::vector<std::string>{"play", "play-any", "play-editor"}));
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.RemainingTime(), 1.75f);  // the first Update follows Start in the same frame
    rt().StepSeconds(1.5, 0.25);
    // Seven steps of 0.25 s leave 0.25 of the 2 s. The eighth brings the count to 0 at clock time
    // 2, the value expected in the "timeout@" entry.
    EXPECT_EQ(Count("timeout"), 0);
    rt().Step(0.25);
    ASSERT_EQ(journal.size(), 6u);
    EXPECT_EQ(journal[3], "timeout@" + std::to_string(2.f));
    EXPECT_EQ(journal[4], "timeout-any");
    EXPECT_EQ(journal[5], "timeout-editor");
    EXPECT_TRUE(t.IsFinished());
    EXPECT_LE(t.RemainingTime(), 0.f);
    rt().StepSeconds(2.0, 0.25);
    EXPECT_EQ(Count("timeout@"), 1);  // an idle timer stays idle
}

TEST_F(CountdownTest, ALoopingTimerStartsANewRunAfterEachTimeOut) {
    auto& t = Make(1.f, true);
    rt().StepSeconds(3.0, 0.25);
    EXPECT_EQ(Count("timeout@"), 3);
    // Time-outs fall at 1, 2 and 3 s. The start plus three restarts make 4 plays, and the last
    // restart has just happened, so the full 1 s remains.
    EXPECT_EQ(Count("play-any"), 4);
    EXPECT_FLOAT_EQ(t.RemainingTime(), 1.f);
}

TEST_F(CountdownTest, StopTimesOutOnceAndALoopStartsAgainAtOnce) {
    auto& once = Make(5.f);
    rt().Step(0.25);
    journal.clear();
    once.Stop();
    EXPECT_EQ(Count("timeout@"), 1);
    // The prefix covers all three play layers, so this shows that stopping a timer without loop
    // starts nothing.
    EXPECT_EQ(Count("play"), 0);
    EXPECT_TRUE(once.IsFinished());

    auto& looping = Make(5.f, true);
    rt().Step(0.25);
    journal.clear();
    looping.Stop();
    EXPECT_EQ(Count("timeout@"), 1);
    EXPECT_EQ(Count("play-any"), 1);
    // The restart refills the count: 4.75 s were left before Stop, and the full 5 s afterwards.
    EXPECT_FLOAT_EQ(looping.RemainingTime(), 5.f);
}

TEST_F(CountdownTest, DecreaseTimesOutAgainOnAFinishedTimerIncreaseNever) {
    auto& t = Make(1.f);
    rt().StepSeconds(1.0, 0.25);
    EXPECT_EQ(Count("timeout@"), 1);
    t.Decrease(0.5f);
    EXPECT_EQ(Count("timeout@"), 2);
    t.Increase(2.f);
    EXPECT_EQ(Count("timeout@"), 2);
    t.Decrease(1.f);  // still above 0
    EXPECT_EQ(Count("timeout@"), 2);
    // Increase brought the finished timer back above 0, and it counts again without a Play. At
    // most 1 s is left after the Decrease, so these four steps are enough for the third time-out.
    rt().StepSeconds(1.0, 0.25);  // and counting again
    EXPECT_EQ(Count("timeout@"), 3);
}

TEST_F(CountdownTest, PausedTimerKeepsItsCountUntilResumed) {
    auto& t = Make(10.f);
    rt().Step(0.25);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Play replaces the count with 5 even while paused, but the timer stays paused, so the 3 s
    // stepped next take nothing off it.
    t.Play(5.f);
    EXPECT_FALSE(t.IsPlaying());  // Play does not resume
    rt().StepSeconds(3.0, 0.25);
    EXPECT_FLOAT_EQ(t.RemainingTime(), 5.f);
    t.Resume();
    EXPECT_TRUE(t.IsPlaying());
    // Nineteen steps take 4.75 from 5 and leave 0.25, so the time-out belongs to the single step
    // after them.
    rt().StepSeconds(4.75, 0.25);
    EXPECT_EQ(Count("timeout@"), 0);
    rt().Step(0.25);
    EXPECT_EQ(Count("timeout@"), 1);
    EXPECT_EQ(Count("pause"), 1);
    EXPECT_EQ(Count("resume"), 1);
}

TEST_F(CountdownTest, SpeedAndClockChoiceScaleTheCount) {
    auto& fast = Make(10.f);
    fast.SetSpeed(2.f);
    auto& unscaled = Make(3.f);
    unscaled.unscaledTime = true;
    auto& scaled = Make(3.f);
    rt().StepSeconds(4.75, 0.25);
    // At time scale 1 both clocks agree, so the two 3 s timers end together. The fast one has used
    // 4.75 x 2 = 9.5 of its 10 and needs one more step.
    EXPECT_EQ(Count("timeout@"), 2);  // the two 3 s runs
    EXPECT_TRUE(unscaled.IsFinished());
    EXPECT_TRUE(scaled.IsFinished());
    EXPECT_FALSE(fast.IsFinished());
    rt().Step(0.25);
    EXPECT_TRUE(fast.IsFinished());  // 10 s at speed 2: 5 s

    unscaled.Play(1.f);
    scaled.Play(1.f);
    engine::Time::SetTimeScale(0.f);
    rt().StepSeconds(2.0, 0.25);
    EXPECT_TRUE(unscaled.IsFinished());
    // With the time scale at 0 the unscaled timer still runs through its 1 s, while the scaled one
    // keeps all of it.
    EXPECT_FLOAT_EQ(scaled.RemainingTime(), 1.f);
}

// A loop of zero length would otherwise time out and restart in every frame. It plays once at the
// start and then stays idle. Stop still forces one time-out and one restart, which makes 2 plays,
// and that new run is idle too.
TEST_F(CountdownTest, ATimerWithNoTimeNeverRepeatsByItself) {
    auto& t = Make(0.f, true);
    rt().StepSeconds(1.0, 0.25);
    EXPECT_EQ(Count("play-any"), 1);
    EXPECT_EQ(Count("timeout@"), 0);
    t.Stop();
    EXPECT_EQ(Count("timeout@"), 1);
    EXPECT_EQ(Count("play-any"), 2);
    rt().StepSeconds(1.0, 0.25);
    EXPECT_EQ(Count("timeout@"), 1);
}

TEST_F(CountdownTest, WithoutPlayOnStartNothingCountsUntilPlayed) {
    auto& t = Make(1.f, false, false);
    rt().StepSeconds(2.0, 0.25);
    EXPECT_TRUE(journal.empty());
    // Play without an argument uses the timer's own `time` of 1 s, which MaxTime confirms below.
    // The 2 s stepped before it take nothing from this run.
    t.Play();
    rt().StepSeconds(1.0, 0.25);
    EXPECT_EQ(Count("timeout@"), 1);
    EXPECT_EQ(t.MaxTime(), 1.f);
}

}  // namespace
