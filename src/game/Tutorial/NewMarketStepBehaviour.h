// The new-market tutorial step: completes when the new-market popup shows, the move to the next market
// starts, or the player starts paying into the new-market expansion. Declared here, low, because the
// warning arrow hears its notifications; its behaviour builds with the other game steps.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Tutorials/StepBehaviour.h"

namespace Quenlo::Tillbrook {

class NewMarketStepBehaviour : public Quenlo::Tutorials::StepBehaviour {
public:
    static inline engine::Event<> OnNewMarketTutorialStarted;
    static inline engine::Event<> OnNewMarketTutorialEnded;

    static void Describe(engine::Schema<NewMarketStepBehaviour>&) {}

protected:
    void StepSubscribeEvents() override;
    void StepUnsubscribeEvents() override;
    void StartStep() override;
    void EndStep() override;

private:
    void NextIfRunning();
    engine::Subscription popupShown, transitionStart, paying;
};

}  // namespace Quenlo::Tillbrook
