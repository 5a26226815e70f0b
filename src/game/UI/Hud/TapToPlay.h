// The overlay shown when the scene starts: the first tap resumes the level (at once or after a delay) and
// announces the start of play.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/Inputs/InputInteraction.h"
#include "src/game/ShowHideChildren.h"

namespace Quenlo::Tillbrook::UI {

class TapToPlay : public ShowHideChildren {
public:
    engine::Ref<Quenlo::Inputs::InputInteraction> inputInteraction;
    bool unpausesGame = true;
    bool tapsOnTouchDown = true;
    // Real seconds: a pause that stops the scaled clock must not hold the resume back for ever.
    float delayUnpauseForSeconds = 0.f;
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;

    static inline engine::Event<> OnTapToPlay;         // the tap was taken
    static inline engine::Event<> OnTapToPlayDelayed;  // the level was resumed after the tap

    bool WaitingForTap() const { return waitingForTap; }

    void Show() override;
    // Only stops waiting; the children stay as they are.
    void Hide() override;
    void HandleDownTap();
    void HandleTap();

    static void Describe(engine::Schema<TapToPlay>& s);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unpause();
    engine::Routine UnpauseAfterDelay(float seconds);

    bool waitingForTap = false;
};

}  // namespace Quenlo::Tillbrook::UI
