// A tutorial started, stepped, ended, skipped and reset: its stored index, its state and the order of
// its notifications.
#include <gmock/gmock.h>

#include "TutorialTestFixture.h"
#include "engine/core/Log.h"
#include "engine/services/Application.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace tutorialtest {
namespace {

// Index -1 stands for not started, which keeps it apart from 0, the first step. With no current
// step, neither step may claim to be active or complete.
TEST_F(TutorialTest, ANeverStartedTutorialHasNoStepAndIsNotDone) {
    EXPECT_EQ(main->IndexPersistentKey(), "Quenlo.Tutorials.Main.Index");
    EXPECT_EQ(main->Index(), -1);
    EXPECT_FALSE(main->IsStarted());
    EXPECT_FALSE(main->IsDone());
    EXPECT_EQ(main->CurrentStep(), nullptr);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(StepOf(main, i)->IsActive());
        EXPECT_FALSE(StepOf(main, i)->IsComplete());
    }
}

// Fixes the layer order that listeners can rely on: a tutorial notification goes to its own event,
// then the class-wide one, then the listener list. A step's start is the other way round,
// class-wide first. The step starts last, after the tutorial has announced both the change and its
// own start.
TEST_F(TutorialTest, StartingRaisesTheStepChangeThenTheStartThenStartsTheFirstStep) {
    Record(main);
    main->StartTutorial();
    EXPECT_THAT(Take(), ElementsAre("stepChanged Shelf", "any stepChanged Shelf", "list stepChanged Shelf", "started",
                                    "any started", "list started", "any start Shelf", "start Shelf"));
    EXPECT_EQ(StoredIndex("Main"), 0);
    EXPECT_TRUE(StepOf(main, 0)->IsActive());
    EXPECT_THAT(Tutorial::TutorialsRunning(), ElementsAre(main));
}

// Next on the current step drives the whole chain: the step ends, the tutorial reports it
// completed, moves its index, reports the change and the advance, and then starts the next step.
TEST_F(TutorialTest, SteppingToTheEndStoresEachIndexAndEndsWithTheFirstStepCurrent) {
    main->StartTutorial();
    Record(main);
    StepOf(main, 0)->Next();
    EXPECT_THAT(Take(), ElementsAre("any end Shelf", "end Shelf", "stepCompleted Shelf", "any stepCompleted Shelf",
                                    "list stepCompleted Shelf", "stepChanged Cashier", "any stepChanged Cashier",
                                    "list stepChanged Cashier", "advanced", "any advanced", "list advanced",
                                    "any start Cashier", "start Cashier"));
    EXPECT_EQ(StoredIndex("Main"), 1);
    EXPECT_TRUE(StepOf(main, 0)->IsComplete());

    // Leaving the last step moves the index to 2, the number of steps, which is what done means.
    // No step sits at index 2, so the current step falls back to Shelf. That is why the change
    // names Shelf although no start follows it.
    StepOf(main, 1)->Next();
    EXPECT_THAT(Take(), ElementsAre("any end Cashier", "end Cashier", "stepCompleted Cashier",
                                    "any stepCompleted Cashier", "list stepCompleted Cashier", "stepChanged Shelf",
                                    "any stepChanged Shelf", "list stepChanged Shelf", "advanced", "any advanced",
                                    "list advanced", "ended", "any ended", "list ended"));
    EXPECT_EQ(StoredIndex("Main"), 2);
    EXPECT_TRUE(main->IsDone());
    EXPECT_EQ(main->CurrentStep(), StepOf(main, 0));
    EXPECT_TRUE(StepOf(main, 0)->IsActive()) << "a done tutorial reports its first step";
    EXPECT_TRUE(StepOf(main, 0)->IsComplete());
    EXPECT_TRUE(StepOf(main, 1)->IsComplete());
    EXPECT_THAT(Tutorial::TutorialsRunning(), IsEmpty());
    EXPECT_FALSE(engine::StoredSettings::Current().HasUnsavedChanges()) << "the step's end is flushed";
}

// Covers a step that is already complete when its turn comes: it starts and ends at once, so a
// single Next on Shelf carries the tutorial through Cashier to its end.
TEST_F(TutorialTest, AStepWhoseStoredProgressIsCompleteChainsIntoTheNextAdvance) {
    StepOf(main, 1)->SetProgress(10);  // reached while the step is not current: kept for later
    EXPECT_EQ(StepOf(main, 1)->Progress(), 10);
    EXPECT_EQ(engine::StoredSettings::Current().GetInt("Cashier_Progress"), 10);
    EXPECT_EQ(main->Index(), -1);

    main->StartTutorial();
    Record(main);
    StepOf(main, 0)->Next();
    auto got = Take();
    // Skips the 11 lines of leaving Shelf: 2 for its end, 3 for the completion, 3 for the step
    // change and 3 for the advance. What remains begins with Cashier's start. If a layer is added
    // or removed, this offset must change with it.
    EXPECT_THAT(std::vector<std::string>(got.begin() + 11, got.end()),
                ElementsAre("any start Cashier", "start Cashier", "any end Cashier", "end Cashier",
                            "stepCompleted Cashier", "any stepCompleted Cashier", "list stepCompleted Cashier",
                            "stepChanged Shelf", "any stepChanged Shelf", "list stepChanged Shelf", "advanced",
                            "any advanced", "list advanced", "ended", "any ended", "list ended"));
    EXPECT_TRUE(main->IsDone());
}

// The count to reach is 10 here: progress 9 leaves the index at 0, and 10 moves it to 1 without a
// call to Next.
TEST_F(TutorialTest, ProgressReachingItsCountAdvancesOnlyTheCurrentStep) {
    main->StartTutorial();
    StepOf(main, 0)->SetProgress(9);
    EXPECT_EQ(main->Index(), 0);
    EXPECT_FALSE(StepOf(main, 0)->IsProgressComplete());
    StepOf(main, 0)->SetProgress(10);
    EXPECT_EQ(main->Index(), 1);
}

// A skip sets the index straight to the step count, 2. The step change names Shelf because that is
// the current step of a done tutorial. Shelf was running, yet no end or completion is raised for
// it, so a listener that cleans up on a step's end must also handle the skip.
TEST_F(TutorialTest, SkippingFinishesWithoutEndingTheStepOrRaisingTheEnd) {
    main->StartTutorial();
    Record(main);
    main->Skip();
    EXPECT_THAT(Take(), ElementsAre("stepChanged Shelf", "any stepChanged Shelf", "list stepChanged Shelf", "skipped",
                                    "any skipped", "list skipped"));
    EXPECT_EQ(StoredIndex("Main"), 2);
    EXPECT_TRUE(main->IsDone());
    EXPECT_THAT(Tutorial::TutorialsRunning(), IsEmpty()) << "a skip leaves the running list as an end does";
}

// The reset announces the change and the tutorial's start, but no "start Shelf" line follows,
// unlike with StartTutorial. Code that waits for the step's start event will not hear one after a
// reset.
TEST_F(TutorialTest, ResettingRestartsAtTheFirstStepWithoutStartingIt) {
    main->Skip();
    Record(main);
    main->ResetTutorial();
    EXPECT_THAT(Take(), ElementsAre("stepChanged Shelf", "any stepChanged Shelf", "list stepChanged Shelf", "started",
                                    "any started", "list started"));
    EXPECT_EQ(StoredIndex("Main"), 0);
    EXPECT_FALSE(main->IsDone());
}

// With savePerStates set, the start first takes up the stored index. Nothing is stored, so that is
// -1 and the change carries no step; the index then moves to 0 and a second change names Shelf.
// Listeners must therefore accept a null step.
TEST_F(TutorialTest, ResumingWithNothingStoredChangesTheStepTwice) {
    main->savePerStates = true;
    Record(main);
    main->StartTutorial();
    auto got = Take();
    EXPECT_THAT(std::vector<std::string>(got.begin(), got.begin() + 6),
                ElementsAre("stepChanged none", "any stepChanged none", "list stepChanged none", "stepChanged Shelf",
                            "any stepChanged Shelf", "list stepChanged Shelf"));
}

TEST_F(TutorialTest, RestartingADoneTutorialDependsOnResuming) {
    main->Skip();
    main->StartTutorial();
    EXPECT_EQ(main->Index(), 0) << "without resuming a start begins at the first step";

    // Done again, but now resuming: the index stays at 2 instead of going back to 0. The step that
    // starts is still Shelf, as the current step of a done tutorial, and it already counts as
    // complete.
    main->Skip();
    main->savePerStates = true;
    Record(main);
    main->StartTutorial();
    EXPECT_EQ(main->Index(), 2);
    EXPECT_THAT(Take(), ::testing::Contains("start Shelf"));
    EXPECT_TRUE(StepOf(main, 0)->IsComplete());

    main->Skip();
    main->savePerStates = false;
    main->skipped = true;
    Record(main);
    main->StartTutorialIfNotDone();
    EXPECT_THAT(Take(), ::testing::Contains("skipped")) << "a tutorial flagged skipped is skipped every time";
}

// The second start of main neither adds it again nor moves it behind other: the list keeps the
// order of first starts. Finishing main then takes out that one entry and leaves other in place.
TEST_F(TutorialTest, ARunningTutorialIsListedOnceHoweverOftenItStarts) {
    Tutorial* other = MakeTutorial("Other", {"Box"});
    main->StartTutorial();
    other->StartTutorial();
    main->StartTutorial();
    EXPECT_THAT(Tutorial::TutorialsRunning(), ElementsAre(main, other));
    StepOf(main, 0)->Next();
    StepOf(main, 1)->Next();
    EXPECT_THAT(Tutorial::TutorialsRunning(), ElementsAre(other));
}

// Without a guard for index -1, an advance would move to step 0 and so start the tutorial by the
// back door.
TEST_F(TutorialTest, AdvancingATutorialThatHasNotStartedChangesNothing) {
    Record(main);
    main->AdvanceStep();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(main->Index(), -1);
}

// InitCache decides from two things, whether the tutorial is finished and whether it resumes.
// Unfinished at index 1 and not resuming, it is put back to -1, both in the tutorial and in the
// settings.
TEST_F(TutorialTest, TheIndexCacheClearsAnUnfinishedTutorialThatDoesNotResume) {
    main->useIndexCache = true;
    main->StartTutorial();
    StepOf(main, 0)->Next();
    main->InitCache();
    EXPECT_EQ(main->Index(), -1);
    EXPECT_EQ(StoredIndex("Main"), -1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Cleared Main"));

    main->savePerStates = true;
    // Writes the setting past the tutorial, so the index of 1 below shows that InitCache takes its
    // value from the settings.
    engine::StoredSettings::Current().SetInt(main->IndexPersistentKey(), 1);
    main->InitCache();
    EXPECT_EQ(main->Index(), 1) << "a resuming tutorial keeps its place";

    // Finished but not resuming: the index must survive, or a completed tutorial would be offered
    // again. The log is emptied first because the "Cleared Main" line from above would still
    // match.
    main->savePerStates = false;
    main->Skip();
    log.Clear();
    main->InitCache();
    EXPECT_TRUE(main->IsDone());
    EXPECT_FALSE(log.Contains("Cleared"));
}

TEST_F(TutorialTest, ProgressSurvivesACrashOnceTheApplicationWentToTheBackground) {
    main->StartTutorial();
    // Progress 4 is below the count of 10, so the index stays at 0 and both values can be checked
    // after the crash.
    StepOf(main, 0)->SetProgress(4);
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    Crash();
    EXPECT_EQ(engine::StoredSettings::Current().GetInt("Shelf_Progress"), 4);
    EXPECT_EQ(StoredIndex("Main"), 0);
}

}  // namespace
}  // namespace tutorialtest
