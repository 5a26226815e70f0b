// The start-up splash: one frame after the scene starts, shows its logos one after the other, then loads the
// scene that follows in the build order. Both class-wide events are heard by the analytics layer.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Splash/SplashLogo.h"

namespace Quenlo::Utils {

class SplashScreenController : public engine::Behaviour {
public:
    std::vector<engine::Ref<SplashLogo>> splashLogos;
    float secondsAfterLogosToLoad = 0.f;

    static inline engine::Event<> OnSplashScreenStarted;
    static inline engine::Event<> OnAllLogosShowed;

    // Each logo's Run in list order, each waited for.
    virtual engine::Routine ShowLogos();
    // What follows the logos: here, after secondsAfterLogosToLoad + 0.1 s, the next scene in build order
    // replaces this one.
    virtual engine::Routine LoadFirstScene();

    static void Describe(engine::Schema<SplashScreenController>& s);

protected:
    void Start() override;

private:
    engine::Routine Sequence();
};

}  // namespace Quenlo::Utils
