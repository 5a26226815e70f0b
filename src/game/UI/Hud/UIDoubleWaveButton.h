// The HUD offer of a rewarded video that brings an extra wave of customers: offered while the shelves are
// nearly full once the placement's random cooldown has passed, and gone after its timeout, when the market
// opens or when the open-market button hides.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "src/game/ShowHideChildren.h"
#include "src/game/Singletons/EMarketPhase.h"

namespace Quenlo::Monetizations {
class RewardVideoAd;
}
namespace Quenlo::Tutorials {
class Tutorial;
}
namespace Quenlo::Utils {
class CooldownTimerBehaviour;
class GameEvent;
}  // namespace Quenlo::Utils
namespace Quenlo::Tillbrook::Ads {
struct MonetizationParameters;
}
namespace Quenlo::Tillbrook::Singletons {
struct CustomerSpawnWaves;
}

namespace Quenlo::Tillbrook::UI {

class UIDoubleWaveButton : public ShowHideChildren {
public:
    engine::Ref<engine::ui::Button> doubleWaveButton;
    engine::Ref<Quenlo::Monetizations::RewardVideoAd> doubleWaveAd;
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;
    engine::Ref<Quenlo::Utils::GameEvent> doubleWaveSuccess;
    engine::Ref<Quenlo::Utils::CooldownTimerBehaviour> timerToRefused;

    static inline engine::Event<> OnBeforeDoubleWaveButtonPressed;
    static inline engine::Event<> OnDoubleWaveButtonPressed;

    static Ads::MonetizationParameters& MonetizationParams();
    static Singletons::CustomerSpawnWaves& CustomerSpawnWaves();

    void ResetTimer();
    void TryShowDoubleWaveButton();
    void Show() override;
    void Hide() override;
    void Hide(Singletons::EMarketPhase phase);
    void ShowOfferTimeout();
    void DoubleWaveButtonClick();
    void DoubleWaveRewardSuccess();
    void DoubleWaveRewardFailed() { Hide(); }
    bool IsOffered() const { return offered; }

    static void Describe(engine::Schema<UIDoubleWaveButton>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Subscribe(bool add);
    void RestartCooldown();
    void HideOffer() { Hide(); }

    // Up from the offer until the next hide, also while a show delay runs.
    bool offered = false;
    bool subscribed = false;
};

}  // namespace Quenlo::Tillbrook::UI
