// A tutorial step: owned by one tutorial, with a stored progress (under its name + "_Progress") that
// completes it on reaching progressCount. Its start and end notifications reach the scene components
// bound to it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace Quenlo::Tutorials {

class Tutorial;

class Step : public engine::DataAsset {
public:
    engine::Ref<Tutorial> tutorial;
    bool hasProgress = false;
    int32_t progressCount = 10;
    std::string Id;

    static inline engine::Event<Step*> OnAnyStepStarted;
    static inline engine::Event<Step*> OnAnyStepEnd;
    engine::Event<> OnStart;
    engine::Event<> OnEnd;

    Tutorial* GetTutorial() const { return tutorial.Get(); }
    void Initialize(Tutorial* owner);
    void SetProgressCount(int32_t count) { progressCount = count; }

    // This step is its tutorial's current step (also the first step of a done tutorial).
    bool IsActive() const;
    // Its position is below the tutorial's index.
    bool IsComplete() const;

    int32_t Progress() const;
    // Stores the progress; reaching progressCount while the step is current advances the tutorial.
    void SetProgress(int32_t value);
    bool IsProgressComplete() const { return Progress() >= progressCount; }
    std::string ProgressKey() const { return Name() + "_Progress"; }

    // Called by the tutorial only.
    void StartStep();
    void EndStep();
    // Advances the tutorial without any test.
    void Next();

    static void Describe(engine::Schema<Step>& s);
};

}  // namespace Quenlo::Tutorials
