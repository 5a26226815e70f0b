// One logo of the start-up splash: fades its canvas group in, holds, and fades it out again, on the game
// clock.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "engine/ui/CanvasGroup.h"

namespace Quenlo::Utils {

class SplashLogo : public engine::Behaviour {
public:
    engine::Ref<engine::ui::CanvasGroup> canvas;
    float fadeDuration = 1.f;
    float duration = 2.f;

    // Fade in over fadeDuration, hold for duration, fade out over fadeDuration. The routine may run on
    // another behaviour; it ends early if this logo is destroyed.
    engine::Routine Run();

    static void Describe(engine::Schema<SplashLogo>& s);

protected:
    void Start() override;
};

}  // namespace Quenlo::Utils
