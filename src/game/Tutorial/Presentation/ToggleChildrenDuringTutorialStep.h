// A panel whose children come up while its tutorial step runs, with the animator bool "Show" following.
#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/game/ShowHideChildren.h"

namespace Quenlo::Tillbrook::Tutorial {

class ToggleChildrenDuringTutorialStep : public ShowHideChildren {
public:
    static constexpr int32_t ShowHash = engine::Animator::StringToHash("Show");

    engine::Ref<Quenlo::Tutorials::Step> showDuringTutorialStep;
    // The first animator among the children (inactive ones too) when none is authored.
    engine::Ref<engine::Animator> childAnimator;

    static void Describe(engine::Schema<ToggleChildrenDuringTutorialStep>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
    engine::Routine ShowRoutine(float delay) override;
    engine::Routine HideRoutine(float delay) override;

private:
    void StepStart() { Show(); }
    void StepEnd() { Hide(); }
    void SetShowBool(bool value);

    engine::Ref<Quenlo::Tutorials::Step> bound;
};

}  // namespace Quenlo::Tillbrook::Tutorial
