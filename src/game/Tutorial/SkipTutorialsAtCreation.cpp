/*
 * Skips each tutorial in an authored list as soon as the object wakes; empty references are passed
 * over, and an empty list does nothing.
 */
#include "src/game/Tutorial/SkipTutorialsAtCreation.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::Tutorial {

void SkipTutorialsAtCreation::Awake() {
    for (auto& t : tutorials)
        if (auto* tutorial = t.Get()) tutorial->Skip();
}

void SkipTutorialsAtCreation::Describe(engine::Schema<SkipTutorialsAtCreation>& s) {
    s.Field("tutorials", &SkipTutorialsAtCreation::tutorials);
}

}  // namespace Quenlo::Tillbrook::Tutorial

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Tutorial::SkipTutorialsAtCreation,
                     "Quenlo.Tillbrook.Tutorial.SkipTutorialsAtCreation", engine::Behaviour)
