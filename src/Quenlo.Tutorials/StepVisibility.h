// Scene components that show or hide objects as tutorial steps run: by one step, by one tutorial's step
// changes, by a list of steps, and once a tutorial has ended. "Running" means the step is active and its
// tutorial is not done.
#pragma once

#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"

namespace Quenlo::Tutorials {

// Active and its tutorial not done.
bool IsRunning(const Step* step);

// Shows its own object while the step runs. Derived classes change what is switched through
// EnableTarget and DisableTarget, or when it happens through UpdateStep, StartStep and EndStep.
class ShowDuringStep : public engine::Behaviour {
public:
    engine::Ref<Step> step;
    // Keeps the target shown when the step ends; read by the start and end handlers, not by
    // UpdateStep.
    bool existsAfterStep = false;
    bool existsAfterTutorialEnded = false;

    static void Describe(engine::Schema<ShowDuringStep>& s);

protected:
    virtual void Begin();
    virtual void UpdateStep();
    virtual void TearDown();
    virtual void StartStep();
    virtual void EnableTarget();
    virtual void DisableTarget();
    virtual void EndStep();

    // Final, so that derived classes extend Begin and TearDown; an override must call the base
    // version to keep the step's handlers added and removed.
    void Start() final { Begin(); }
    void OnDestroy() final { TearDown(); }

private:
    // The step whose lists hold the handlers, whatever the step field says later.
    engine::Ref<Step> bound;
};

class HideDuringStep : public ShowDuringStep {
public:
    // Adds no fields; the step and the flags are listed by the base, which the registration names
    // as parent.
    static void Describe(engine::Schema<HideDuringStep>&) {}

protected:
    void UpdateStep() override;
    void StartStep() override;
    void EndStep() override;
};

class ShowChildrenDuringStep : public ShowDuringStep {
public:
    static void Describe(engine::Schema<ShowChildrenDuringStep>&) {}

protected:
    void EnableTarget() override;
    void DisableTarget() override;
};

// Follows the tutorial's step changes instead of the step's own start and end, and stops at the
// first end or skip.
class ShowDuringTutorialStep : public engine::Behaviour {
public:
    engine::Ref<Step> step;
    // The state the object is left in once the tutorial has ended or been skipped.
    bool existsAfterTutorial = false;
    engine::AuthoredEvent<> OnShow;
    engine::AuthoredEvent<> OnHide;

    static void Describe(engine::Schema<ShowDuringTutorialStep>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StepChanged(Step* current);
    void SkipTutorial();
    void Unsubscribe();

    engine::Ref<Tutorial> subscribed;
};

// Combines several steps, possibly of different tutorials, into one state for all targets.
class SetStateBasedOnSteps : public engine::Behaviour {
public:
    std::vector<engine::Ref<Step>> steps;
    bool existsDuringStep = false;
    bool existsAfterStep = false;
    bool existsDuringOtherSteps = false;
    bool existsAfterTutorialEnded = false;
    bool onlyAffectChildObjects = false;
    // Authored targets, extended in Start with the owner or its children.
    std::vector<engine::Ref<engine::SceneObject>> targetObjects;

    void UpdateCurrentStepsInfo(Step* stepToCheck);

    static void Describe(engine::Schema<SetStateBasedOnSteps>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ConfirmEndedAnyStep() { anyStepEnded = true; }
    void ApplyResults();
    void SetTargets(bool active);

    std::vector<engine::Ref<Step>> boundSteps;
    std::vector<engine::Ref<Tutorial>> boundTutorials;
    // Set by the first listed step that ends and not cleared again, so existsAfterStep holds for
    // the rest of this component's life.
    bool anyStepEnded = false;
    // Scratch result of one update; ApplyResults clears it.
    bool anyStepIsActive = false;
};

// Switches the children, not the owner, once the tutorial ends; until then they keep the state
// they had.
class ShowAfterTutorialEnded : public engine::Behaviour {
public:
    engine::Ref<Tutorial> tutorial;

    void Show();
    void Hide();

    static void Describe(engine::Schema<ShowAfterTutorialEnded>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetChildren(bool active);
};

}  // namespace Quenlo::Tutorials
