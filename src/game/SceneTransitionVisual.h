// The full-screen transition mask: opens over a market the first time its intro plays (or on every start
// when asked), and closes when the market-stage transition begins or the travel map asks.
#pragma once

#include "engine/core/Schema.h"
#include "src/game/AnimatorVisualBase.h"

namespace Quenlo::Tillbrook::Visual {

class SceneTransitionVisual : public AnimatorVisualBase {
public:
    bool playOpenAnimEveryTime = false;

    // "Open" and "Close" are triggers of the mask's controller.
    void PlayOpenAnimation();
    void PlayCloseAnimation();

    static void Describe(engine::Schema<SceneTransitionVisual>& s);

protected:
    void SetUp() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Quenlo::Tillbrook::Visual
