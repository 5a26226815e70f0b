/*
 * Drives lists of tutorials when a scene object comes up. One component waits in a routine and
 * then starts each tutorial not yet done; the other calls InitCache on its tutorials in Awake,
 * with no delay.
 */
#include "src/Quenlo.Tutorials/Starters/TutorialStarters.h"
#include "engine/core/Types.h"

namespace Quenlo::Market::Tutorials {

void StartTutorialsAtCreation::Start() { StartRoutine(StartAfter(delayToStart)); }

engine::Routine StartTutorialsAtCreation::StartAfter(float seconds) {
    // Only this path waits; calling StartTutorials directly starts the list at once.
    co_await engine::Seconds{seconds};
    StartTutorials();
}

void StartTutorialsAtCreation::StartTutorials() {
    for (auto& t : tutorials)
        if (auto* tutorial = t.Get()) tutorial->StartTutorialIfNotDone();
}

void StartTutorialsAtCreation::Describe(engine::Schema<StartTutorialsAtCreation>& s) {
    // The names are text separate from the members, so renaming a member leaves the authored name
    // as it is.
    s.Field("delayToStart", &StartTutorialsAtCreation::delayToStart)
        .Field("tutorials", &StartTutorialsAtCreation::tutorials)
        .Method("StartTutorials", &StartTutorialsAtCreation::StartTutorials);
}

void InitialLoadTutorials::Awake() {
    for (auto& t : tutorials)
        if (auto* tutorial = t.Get()) tutorial->InitCache();
}

void InitialLoadTutorials::Describe(engine::Schema<InitialLoadTutorials>& s) {
    s.Field("tutorials", &InitialLoadTutorials::tutorials);
}

}  // namespace Quenlo::Market::Tutorials

ENGINE_REGISTER_TYPE(Quenlo::Market::Tutorials::StartTutorialsAtCreation,
                     "Quenlo.Market.Tutorials.StartTutorialsAtCreation", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Market::Tutorials::InitialLoadTutorials, "Quenlo.Market.Tutorials.InitialLoadTutorials",
                     engine::Behaviour)
