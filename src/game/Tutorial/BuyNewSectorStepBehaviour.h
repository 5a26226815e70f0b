// The new-sector tutorial step. It starts its own tutorial once the watched sector may be bought, and
// completes when the player starts paying into it. Declared here, low, because the open-market button
// hears its notifications; its behaviour builds with the other game steps, above what it watches.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Tutorials/StepBehaviour.h"

namespace Quenlo::Bank {
class Resource;
}

namespace Quenlo::Tillbrook::Interactables {
class ExpansionBuyable;
}

namespace Quenlo::Tillbrook {

class BuyNewSectorStepBehaviour : public Quenlo::Tutorials::StepBehaviour {
public:
    engine::Ref<Interactables::ExpansionBuyable> checksForExpansion;
    bool checksIfPlayerHasEnoughMoney = false;
    engine::Ref<Quenlo::Bank::Resource> currency;

    static inline engine::Event<> OnStartNewSectorTutorial;
    static inline engine::Event<> OnEndedNewSectorTutorial;

    static void Describe(engine::Schema<BuyNewSectorStepBehaviour>& s);

protected:
    void StepSubscribeEvents() override;
    void StepUnsubscribeEvents() override;
    void StartStep() override;
    void EndStep() override;

private:
    void CheckStart();
    engine::Subscription moneyChanged, anyExpansion, tutorialEnded, paying;
};

}  // namespace Quenlo::Tillbrook
