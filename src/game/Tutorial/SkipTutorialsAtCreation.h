// Marks a list of tutorials as done when the scene creates it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Tutorials/Tutorial.h"

namespace Quenlo::Tillbrook::Tutorial {

class SkipTutorialsAtCreation : public engine::Behaviour {
public:
    std::vector<engine::Ref<Quenlo::Tutorials::Tutorial>> tutorials;

    static void Describe(engine::Schema<SkipTutorialsAtCreation>& s);

protected:
    void Awake() override;
};

}  // namespace Quenlo::Tillbrook::Tutorial
