// A tutorial: an authored, ordered list of steps and one stored step index (-1 never started, 0 to count-1
// running at that step, count or more done). Components test IsDone and hear its notifications, which
// come in three layers: the instance event, the class-wide event with the tutorial, the authored list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace Quenlo::Tutorials {

class Step;

class Tutorial : public engine::DataAsset {
public:
    static constexpr std::string_view IndexKey = "Quenlo.Tutorials";

    bool skipped = false;
    bool savePerStates = false;
    std::vector<engine::Ref<Step>> steps;
    engine::AuthoredEvent<> OnTutorialStartedEditorEvent;
    engine::AuthoredEvent<> OnTutorialEndedEditorEvent;
    engine::AuthoredEvent<> OnTutorialSkippedEditorEvent;
    engine::AuthoredEvent<> OnTutorialAdvancedEditorEvent;
    engine::AuthoredEvent<Step*> OnTutorialStepChangedEditorEvent;
    engine::AuthoredEvent<Step*> OnStepCompletedEditorEvent;
    std::vector<engine::Ref<Tutorial>> tutorialsBlockers;
    bool useIndexCache = false;
    int32_t indexCache = -1;  // run-time

    static inline engine::Event<Tutorial*> OnAnyTutorialStarted;
    static inline engine::Event<Tutorial*> OnAnyTutorialEnded;
    static inline engine::Event<Tutorial*> OnAnyTutorialSkipped;
    static inline engine::Event<Tutorial*> OnAnyTutorialAdvanced;
    static inline engine::Event<Tutorial*, Step*> OnAnyTutorialStepChanged;
    static inline engine::Event<Tutorial*, Step*> OnAnyStepCompleted;

    engine::Event<> OnTutorialStarted;
    engine::Event<> OnTutorialEnded;
    engine::Event<> OnTutorialSkipped;
    engine::Event<> OnTutorialAdvanced;
    engine::Event<Step*> OnTutorialStepChanged;
    engine::Event<Step*> OnStepCompleted;

    // The stored step index (from memory when useIndexCache is set). A write stores it and raises the
    // step-changed notification with the new current step.
    int32_t Index() const;
    void SetIndex(int32_t value);
    // "Quenlo.Tutorials." + name + ".Index"
    std::string IndexPersistentKey() const;

    const std::vector<engine::Ref<Step>>& Steps() const { return steps; }
    bool Skipped() const { return skipped; }
    const std::vector<engine::Ref<Tutorial>>& TutorialBlockers() const { return tutorialsBlockers; }
    // The tutorials started and neither ended nor skipped, each once, in the order they started.
    static std::vector<Tutorial*> TutorialsRunning();

    bool IsStarted() const { return Index() >= 0; }
    // At or past the last step: finished or skipped. A tutorial never started is not done.
    bool IsDone() const { return Index() >= StepCount(); }
    // Nothing before the start; else the step at Index modulo the count (the first step once done).
    Step* CurrentStep() const;
    bool IsCurrentStep(const Step* step) const;
    bool IsNotInStep(const Step* step) const { return !IsCurrentStep(step); }
    int32_t IndexOfStep(const Step* step) const;
    bool IsComplete(const Step* step) const { return IndexOfStep(step) < Index(); }
    // Some blocker has started and is not done.
    bool IsTutorialsCurrentlyBlocking() const;
    int32_t StepCount() const { return static_cast<int32_t>(steps.size()); }

    void AddStep(Step* step);
    // Its index and its steps' progress reach the disk when the application goes to the background.
    void FlushAtPause();
    void InitCache();
    void StartTutorial();
    void StartTutorialIfNotDone();
    void AdvanceStep();
    void Skip();
    void ResetTutorial();

    static void Describe(engine::Schema<Tutorial>& s);

private:
    void RaiseStepChanged();
    bool flushesAtPause = false;
    void RemoveFromRunning();
};

}  // namespace Quenlo::Tutorials
