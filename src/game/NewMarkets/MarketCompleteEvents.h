// Announces that a market is complete once the share of its expansions bought reaches a threshold.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Schema.h"

namespace Quenlo::Tillbrook::NewMarkets {

class MarketCompleteEvents : public engine::Behaviour {
public:
    bool completesOnBoughtExpThreshold = true;
    float boughtExpansionsThreshold = 100.f;  // percent

    static inline engine::Event<> OnAnyMarketCompleteEventTriggered;

    float NormalizedThreshold() const { return boughtExpansionsThreshold / 100.f; }
    void CheckCompleteExpansionsThreshold();
    void CompleteAnyTrigger() { OnAnyMarketCompleteEventTriggered.Invoke(); }

    static void Describe(engine::Schema<MarketCompleteEvents>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Quenlo::Tillbrook::NewMarkets
