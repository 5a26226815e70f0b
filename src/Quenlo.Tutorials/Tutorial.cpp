/*
 * Moves a tutorial through its steps by one stored index. StartTutorial sets the index and starts
 * the current step; AdvanceStep ends that step, moves the index on, and starts the next step or
 * announces the end. SetIndex is the common way to move: it updates cache and settings first and
 * then raises the step change, so listeners read the new position. A list shared by all tutorials
 * holds those now running.
 */
#include "src/Quenlo.Tutorials/Tutorial.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/services/Application.h"
#include "engine/storage/StoredSettings.h"
#include "src/Quenlo.Tutorials/Step.h"

namespace Quenlo::Tutorials {

namespace {

std::vector<engine::Ref<Tutorial>>& Running() {
    static std::vector<engine::Ref<Tutorial>> running;
    // Tutorials of an ended run are gone; they no longer count as running.
    std::erase_if(running, [](const engine::Ref<Tutorial>& t) { return !t; });
    return running;
}

// Progress and index writes reach the disk at each step's end and when the application goes to the
// background, so a crash or a kill loses at most the current step's progress.
void Flush() {
    auto& settings = engine::StoredSettings::Current();
    if (settings.HasUnsavedChanges()) settings.Save();
}

}  // namespace

int32_t Tutorial::Index() const {
    // InitCache has to run before this is of use: until then the cache holds -1, which reads as
    // not started.
    if (useIndexCache) return indexCache;
    return engine::StoredSettings::Current().GetInt(IndexPersistentKey(), -1);
}

void Tutorial::FlushAtPause() {
    // One handler per tutorial is enough, however often SetIndex or a step's SetProgress calls
    // this.
    if (flushesAtPause) return;
    flushesAtPause = true;
    engine::Application::OnPause.Add(this, [](bool paused) {
        if (paused) Flush();
    });
}

void Tutorial::SetIndex(int32_t value) {
    FlushAtPause();
    if (useIndexCache) indexCache = value;
    engine::StoredSettings::Current().SetInt(IndexPersistentKey(), value);
    RaiseStepChanged();
}

std::string Tutorial::IndexPersistentKey() const { return std::string(IndexKey) + "." + Name() + ".Index"; }

std::vector<Tutorial*> Tutorial::TutorialsRunning() {
    std::vector<Tutorial*> out;
    for (auto& t : Running()) out.push_back(t.Get());
    return out;
}

Step* Tutorial::CurrentStep() const {
    int32_t index = Index();
    // Guards the line below: a negative index would become a huge size_t, and an empty list would
    // mean a modulo by zero. With 3 steps, index 2 gives step 2 and index 3 gives step 0.
    if (index < 0 || steps.empty()) return nullptr;
    return steps[static_cast<size_t>(index) % steps.size()].Get();
}

bool Tutorial::IsCurrentStep(const Step* step) const {
    Step* current = CurrentStep();
    // The null test keeps a null argument from matching when there is no current step.
    return current && current == step;
}

int32_t Tutorial::IndexOfStep(const Step* step) const {
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].Get() == step && step) return static_cast<int32_t>(i);
    return -1;
}

bool Tutorial::IsTutorialsCurrentlyBlocking() const {
    // The IsStarted test is needed because a blocker that was not started is not done either, yet
    // must not hold anything up.
    for (auto& blocker : tutorialsBlockers)
        if (Tutorial* t = blocker.Get(); t && t->IsStarted() && !t->IsDone()) return true;
    return false;
}

void Tutorial::AddStep(Step* step) { steps.emplace_back(step); }

void Tutorial::InitCache() {
    if (!useIndexCache) return;
    indexCache = engine::StoredSettings::Current().GetInt(IndexPersistentKey(), -1);
    // Without savePerStates an unfinished run is forgotten: index 1 of 3 goes back to -1, while 3
    // of 3 stays done. The key is written directly, not through SetIndex, so no step change is
    // raised.
    if (!IsDone() && !savePerStates) {
        engine::StoredSettings::Current().SetInt(IndexPersistentKey(), -1);
        engine::Log::Info("Cleared " + Name());
        indexCache = -1;
    }
}

void Tutorial::StartTutorial() {
    // With savePerStates a stored index of 2 is kept and written again, which also raises the step
    // change for it. A stored -1 is raised first with no current step and then corrected to 0 by
    // the next line.
    SetIndex(savePerStates ? Index() : 0);
    if (Index() < 0) SetIndex(0);
    // Once only: a restart of a running tutorial keeps its one place.
    auto& running = Running();
    if (std::find(running.begin(), running.end(), this) == running.end()) running.emplace_back(this);
    OnTutorialStarted.Invoke();
    OnAnyTutorialStarted.Invoke(this);
    OnTutorialStartedEditorEvent.Invoke();
    // Comes last because a step with full progress advances the tutorial inside this call, and the
    // start must have been announced by then.
    if (Step* step = CurrentStep()) step->StartStep();
}

void Tutorial::StartTutorialIfNotDone() {
    if (skipped)
        Skip();
    else if (!IsDone())
        StartTutorial();
}

void Tutorial::AdvanceStep() {
    Step* step = CurrentStep();
    // Not started: there is no current step to leave.
    if (!step) return;
    // Ends the step while the index still points at it, so its listeners see it as current and not
    // yet complete.
    step->EndStep();
    OnStepCompleted.Invoke(step);
    OnAnyStepCompleted.Invoke(this, step);
    OnStepCompletedEditorEvent.Invoke(step);
    SetIndex(Index() + 1);
    Flush();
    OnTutorialAdvanced.Invoke();
    OnAnyTutorialAdvanced.Invoke(this);
    OnTutorialAdvancedEditorEvent.Invoke();
    // From index 1 of 3 the tutorial goes to 2 and starts that step; from 2 it goes to 3 and falls
    // through to the end.
    if (Index() < StepCount()) {
        if (Step* next = CurrentStep()) next->StartStep();
        // The step just started may have advanced further, even to the end, in nested calls.
        // Returning here leaves the end to be announced once, by the innermost call.
        return;
    }
    // Taken off the list first, so that listeners to the end no longer find it among the running
    // tutorials.
    RemoveFromRunning();
    OnTutorialEnded.Invoke();
    OnAnyTutorialEnded.Invoke(this);
    OnTutorialEndedEditorEvent.Invoke();
}

void Tutorial::Skip() {
    // An index equal to the count makes IsDone true. The current step's EndStep is not called and
    // OnTutorialEnded is not raised, so whoever must react to a skip has to listen for the skip
    // itself.
    SetIndex(StepCount());
    Flush();
    // A skipped tutorial is finished: it no longer runs, as after its last step.
    RemoveFromRunning();
    OnTutorialSkipped.Invoke();
    OnAnyTutorialSkipped.Invoke(this);
    OnTutorialSkippedEditorEvent.Invoke();
}

void Tutorial::ResetTutorial() {
    SetIndex(0);
    OnTutorialStarted.Invoke();
    OnAnyTutorialStarted.Invoke(this);
    OnTutorialStartedEditorEvent.Invoke();
}

void Tutorial::RaiseStepChanged() {
    Step* current = CurrentStep();
    OnTutorialStepChanged.Invoke(current);
    OnAnyTutorialStepChanged.Invoke(this, current);
    OnTutorialStepChangedEditorEvent.Invoke(current);
}

void Tutorial::RemoveFromRunning() {
    auto& running = Running();
    std::erase_if(running, [this](const engine::Ref<Tutorial>& t) { return t.Get() == this; });
}

void Tutorial::Describe(engine::Schema<Tutorial>& s) {
    s.Field("skipped", &Tutorial::skipped)
        .Field("savePerStates", &Tutorial::savePerStates)
        .Field("steps", &Tutorial::steps)
        .Field("OnTutorialStartedEditorEvent", &Tutorial::OnTutorialStartedEditorEvent)
        .Field("OnTutorialEndedEditorEvent", &Tutorial::OnTutorialEndedEditorEvent)
        .Field("OnTutorialSkippedEditorEvent", &Tutorial::OnTutorialSkippedEditorEvent)
        .Field("OnTutorialAdvancedEditorEvent", &Tutorial::OnTutorialAdvancedEditorEvent)
        .Field("OnTutorialStepChangedEditorEvent", &Tutorial::OnTutorialStepChangedEditorEvent)
        .Field("OnStepCompletedEditorEvent", &Tutorial::OnStepCompletedEditorEvent)
        .Field("tutorialsBlockers", &Tutorial::tutorialsBlockers)
        .Field("useIndexCache", &Tutorial::useIndexCache)
        .Method("StartTutorial", &Tutorial::StartTutorial)
        .Method("StartTutorialIfNotDone", &Tutorial::StartTutorialIfNotDone)
        .Method("AdvanceStep", &Tutorial::AdvanceStep)
        .Method("Skip", &Tutorial::Skip)
        .Method("ResetTutorial", &Tutorial::ResetTutorial)
        .Method("InitCache", &Tutorial::InitCache);
}

}  // namespace Quenlo::Tutorials

ENGINE_REGISTER_TYPE(Quenlo::Tutorials::Tutorial, "Quenlo.Tutorials.Tutorial", engine::DataAsset)
