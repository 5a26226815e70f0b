// Base of the scene components that start one tutorial when its situation arises, waiting while a
// blocking tutorial runs and starting it once the blockers have ended or been skipped.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Tutorials/Tutorial.h"

namespace Quenlo::Tutorials {

class TutorialBehaviour : public engine::Behaviour {
public:
    engine::Ref<Tutorial> tutorial;
    bool waitToStartedTutorial = false;

    bool WaitToStartedTutorial() const { return waitToStartedTutorial; }
    // Starts the tutorial unless a blocker runs; then waits for the blockers to finish.
    void StartTutorial();

    static void Describe(engine::Schema<TutorialBehaviour>& s);

protected:
    virtual void SubscribeEvents() = 0;
    virtual void UnSubscribeEvents() = 0;
    void TutorialEnd(Tutorial* finished);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Quenlo::Tutorials
