#include "src/Quenlo.Tutorials/TutorialBehaviour.h"
#include "engine/core/Types.h"

namespace Quenlo::Tutorials {

void TutorialBehaviour::Awake() {
    Tutorial::OnAnyTutorialEnded.Add(this, &TutorialBehaviour::TutorialEnd);
    // A skipped blocker releases a waiting start as an ended one does.
    Tutorial::OnAnyTutorialSkipped.Add(this, &TutorialBehaviour::TutorialEnd);
    SubscribeEvents();
}

void TutorialBehaviour::OnDestroy() {
    UnSubscribeEvents();
    Tutorial::OnAnyTutorialEnded.Remove(this, &TutorialBehaviour::TutorialEnd);
    Tutorial::OnAnyTutorialSkipped.Remove(this, &TutorialBehaviour::TutorialEnd);
}

void TutorialBehaviour::StartTutorial() {
    Tutorial* t = tutorial.Get();
    if (!t) return;
    if (!t->IsTutorialsCurrentlyBlocking())
        t->StartTutorial();
    else
        waitToStartedTutorial = true;
}

void TutorialBehaviour::TutorialEnd(Tutorial*) {
    Tutorial* t = tutorial.Get();
    if (!waitToStartedTutorial || !t || t->IsTutorialsCurrentlyBlocking()) return;
    // Cleared first: the start may end other tutorials, whose notifications come back here.
    waitToStartedTutorial = false;
    t->StartTutorial();
}

void TutorialBehaviour::Describe(engine::Schema<TutorialBehaviour>& s) {
    s.Field("tutorial", &TutorialBehaviour::tutorial)
        .Field("waitToStartedTutorial", &TutorialBehaviour::waitToStartedTutorial);
}

}  // namespace Quenlo::Tutorials

ENGINE_REGISTER_TYPE(Quenlo::Tutorials::TutorialBehaviour, "Quenlo.Tutorials.TutorialBehaviour", engine::Behaviour)
