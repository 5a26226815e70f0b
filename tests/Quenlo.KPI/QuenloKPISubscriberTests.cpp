// The standard subscriber: session and day counters across runs on simulated dates, play time on the
// scaled clock with its saves and milestones, the frame-rate drop watcher, and the stage's bindings.
#include <gmock/gmock.h>

#include "KPIFixture.h"
#include "engine/core/Time.h"
#include "src/Quenlo.Utils/Splash/SplashScreenController.h"

using Quenlo::Utils::SplashScreenController;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

namespace kpi_test {
namespace {

// Plays whole runs on a simulated clock and checks what the subscriber stores and reports.
// StartKPIRun returns the live subscriber once it has subscribed; tests then step seconds or
// single slow frames and read the save store and the recorded calls. RestartGame ends a run but
// keeps the store, which is how counters and once-ever reports are followed from one run to the
// next. Dates must be set before a run starts, because the day counters are updated at its start.
TEST_F(KPITest, SessionCountersAndDatesAcrossRunsOnTwoDates) {
    struct Run {
        int day;
        // `today` begins at 1 on the very first run but at 0 on the first run of a later day, so
        // the four runs give 1, 2, 0, 1. `sessions` rises every time and `days` only when the date
        // changes.
        int sessions, today, days;
        bool firstLaunch;
    } runs[] = {
        {1, 1, 1, 1, true},   // first run ever
        {1, 2, 2, 1, false},  // again that day
        {2, 3, 0, 2, false},  // a later day's first run
        {2, 4, 1, 2, false},  // and its second
    };
    for (auto& run : runs) {
        SCOPED_TRACE(run.sessions);
        // Recorded calls survive the restart, so without this each run would also see the lines of
        // the one before.
        calls.clear();
        SetDate(2026, 12, run.day);
        auto* s = StartKPIRun();
        EXPECT_EQ(Save::GetInt("PlayedSessions"), run.sessions);
        EXPECT_EQ(Save::GetInt("PlayedSessionsThisDay"), run.today);
        EXPECT_EQ(Save::GetInt("PlayedDays"), run.days);
        EXPECT_EQ(s->LastDayPlayed(), QuenloKPISubscriber::Today());
        if (run.firstLaunch)
            EXPECT_THAT(calls,
                        ElementsAre("Initialize", "design FirstTimeGameLaunched = 0", "design GameLaunched = 0"));
        else
            EXPECT_THAT(calls, ElementsAre("Initialize", "design GameLaunched = 0"));
        RestartGame();
    }
    // Only the store is started, with no manager, so the dates can be read without a fifth run
    // changing them.
    StartStore();
    SetDate(2026, 12, 1);
    const int64_t firstDay = QuenloKPISubscriber::Today();
    SetDate(2026, 12, 2);
    EXPECT_EQ(Save::GetString("FirstDatePlayed"), std::to_string(firstDay));
    EXPECT_EQ(Save::GetString("LastDatePlayed"), std::to_string(QuenloKPISubscriber::Today()));
    // Guards the checks above: if both dates gave the same number, they could not tell the first
    // day from the last.
    EXPECT_NE(firstDay, QuenloKPISubscriber::Today());
}

TEST_F(KPITest, PlayTimeIsSavedAboveTheIntervalAndAtPauseWithItsMilestones) {
    StartKPIRun();
    // Just short of the 60 s interval, so neither a save nor a report may have happened yet.
    rt().StepSeconds(59.5);
    EXPECT_EQ(Save::GetInt("PlayedTime"), 0);
    EXPECT_THAT(Containing("Milestone"), IsEmpty());
    rt().StepSeconds(1.0);
    EXPECT_EQ(Save::GetInt("PlayedTime"), 60) << "whole seconds; the fraction is dropped";
    // Milestones count minutes: 60 s is 1 minute, which lies in the bucket from 0 to 5.
    EXPECT_THAT(Containing("Milestone"), ElementsAre("design PlayTimeMilestoneReached : 0.000to5.000 = 0",
                                                     "design SessionPlayTimeMilestoneReached : 0.000to5.000 = 0"));
    ASSERT_EQ(Containing("QenFPS").size(), 2u) << "the frame-rate reports follow the play-time one";
    // The average of 60 frames a second, truncated.
    EXPECT_THAT(Containing("QenFPS")[0], MatchesRegex("design QenFPS : ByPlaytime : 0\\.000to5\\.000 = (59|60)"));
    // The average stays just under 60, so it lands in the bucket from 30 to 60; at 60 or above the
    // label would be "60.000more".
    EXPECT_EQ(Containing("QenFPS")[1], "design QenFPS : ByPlaytimeGrouped : 0.000to5.000 : 30.000to60.000 = 0");

    // Stopped time accrues nothing; a pause of the application saves at once.
    engine::Time::SetTimeScale(0.f);
    rt().StepSeconds(30.0);
    engine::Time::SetTimeScale(1.f);
    // Brings play time to about 70.5 s. Only some 10 s have passed since the last save, so the
    // stored 70 must come from the pause; had the stopped 30 s counted, it would be 100.
    rt().StepSeconds(10.0);
    engine::Application::NotifyPause(true);
    EXPECT_EQ(Save::GetInt("PlayedTime"), 70);
    engine::Application::NotifyPause(false);
    EXPECT_EQ(Containing("Milestone").size(), 2u) << "once per bucket";

    // The next run repeats only the session's report; 5 minutes of play reach the next stored bucket.
    RestartGame();
    calls.clear();
    StartKPIRun();
    // Session time starts again at zero and reports its first bucket anew. The stored total is now
    // about 131 s, still under 5 minutes, and that bucket's flag is already saved, so it stays
    // quiet.
    rt().StepSeconds(61.0);
    EXPECT_THAT(Containing("Milestone"), ElementsAre("design SessionPlayTimeMilestoneReached : 0.000to5.000 = 0"));
    // 70 s stored plus 241 s played is about 311 s, past the 300 s where the next bucket starts.
    // The session itself has only reached 4 minutes.
    rt().StepSeconds(180.0);
    EXPECT_THAT(Containing("design PlayTimeMilestoneReached"),
                ElementsAre("design PlayTimeMilestoneReached : 5.000to10.000 = 0"));
    EXPECT_EQ(Save::GetInt("UniqueKey-PlaytimeReached:0.000to5.000"), 1);
}

TEST_F(KPITest, FrameRateDropsAreReportedAfterTheFirstInputAndTheWarmUp) {
    auto* s = StartKPIRun();
    rt().StepSeconds(3.0);
    // Two seconds at 10 frames a second, a clear drop that must go unreported.
    rt().StepFrames(20, 0.1);
    EXPECT_THAT(Containing("Critical"), IsEmpty()) << "no input yet";

    // The subscriber learns of the first input from this session flag, and the warm-up counts from
    // here.
    manager->SetFlag("FirstPlayerInput", false);
    ASSERT_TRUE(s->HadFirstInput());
    rt().StepSeconds(4.0);
    // These slow frames end about 4.5 s after the input.
    rt().StepFrames(5, 0.1);
    EXPECT_THAT(Containing("Critical"), IsEmpty()) << "still warming up";
    rt().StepSeconds(2.0);

    const int32_t playedBefore = s->TotalTimeInSeconds();
    // Now about 6.5 s after the input, a slow second opens exactly one event.
    rt().StepFrames(10, 0.1);
    auto started = Containing("CriticalEventStarted");
    ASSERT_EQ(started.size(), 1u);
    // Skips the two characters of "= " to parse the number that ends the line.
    const float reported = std::stof(started[0].substr(started[0].find("= ") + 2));
    EXPECT_NEAR(reported, static_cast<float>(playedBefore), 1.f) << "total play seconds";
    rt().StepSeconds(1.0);
    auto ended = Containing("CriticalEventEnded");
    ASSERT_EQ(ended.size(), 1u);
    const float duration = std::stof(ended[0].substr(ended[0].find("= ") + 2));
    // The slow stretch lasted 1 s, but the drop is noticed and cleared with some delay, so the
    // duration is checked as a range.
    EXPECT_GT(duration, 0.5f);
    EXPECT_LT(duration, 1.6f);
}

TEST_F(KPITest, TheCPIStageHearsOnlyTheSplash) {
    StartKPIRun();
    // Removes the launch lines so that only the splash reports remain to compare.
    calls.clear();
    SplashScreenController::OnSplashScreenStarted.Invoke();
    SplashScreenController::OnAllLogosShowed.Invoke();
    EXPECT_THAT(calls, ElementsAre("design Initializing SplashScreen = 0", "design LoadingFirstGameScene = 0"));
    manager->SetEnabled(false);
    // Disabling the manager records an "End" line, which has to go before silence can be checked.
    calls.clear();
    SplashScreenController::OnSplashScreenStarted.Invoke();
    EXPECT_THAT(calls, IsEmpty()) << "unsubscribed with the manager";
}

}  // namespace
}  // namespace kpi_test
