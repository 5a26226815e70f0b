// Shows an animated child while its tutorial step runs: activates it with the animator bool "Show" set,
// and clears the bool and deactivates it once the step ends.
#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Tutorials/Step.h"

namespace Quenlo::Tillbrook {

class SetShowAnimationOnStepEvent : public engine::Behaviour {
public:
    static constexpr int32_t ShowHash = engine::Animator::StringToHash("Show");

    engine::Ref<Quenlo::Tutorials::Step> step;
    // The first animator among the children (inactive ones too) when none is authored.
    engine::Ref<engine::Animator> childAnimator;

    bool CallShow() const { return callShow; }

    static void Describe(engine::Schema<SetShowAnimationOnStepEvent>& s);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StepStarted(Quenlo::Tutorials::Step* started);
    void StepEnded(Quenlo::Tutorials::Step* ended);

    bool callShow = false;
};

}  // namespace Quenlo::Tillbrook
