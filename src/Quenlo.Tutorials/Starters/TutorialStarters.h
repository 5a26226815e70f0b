// The scene-start helpers of the tutorial package: start a list of tutorials after a delay, or load the
// stored state of a list of tutorials at creation.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Tutorials/Tutorial.h"

namespace Quenlo::Market::Tutorials {

class StartTutorialsAtCreation : public engine::Behaviour {
public:
    float delayToStart = 2.f;
    std::vector<engine::Ref<Quenlo::Tutorials::Tutorial>> tutorials;

    // StartTutorialIfNotDone on each listed tutorial, in order.
    void StartTutorials();

    static void Describe(engine::Schema<StartTutorialsAtCreation>& s);

protected:
    void Start() override;

private:
    engine::Routine StartAfter(float seconds);
};

class InitialLoadTutorials : public engine::Behaviour {
public:
    std::vector<engine::Ref<Quenlo::Tutorials::Tutorial>> tutorials;

    static void Describe(engine::Schema<InitialLoadTutorials>& s);

protected:
    void Awake() override;
};

}  // namespace Quenlo::Market::Tutorials
