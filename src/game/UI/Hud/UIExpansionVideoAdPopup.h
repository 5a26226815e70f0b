// The expansion video offer: when a payment into an expansion empties the wallet with part of its cost still
// open, offers the rewarded video for that kind of expansion, whose success buys the expansion outright.
#pragma once

#include <cstdint>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/game/ShowHideChildren.h"

namespace Quenlo::Bank {
// The classes in these declarations appear below only as pointers, references or Ref arguments, so
// their headers are left out here; code that calls into them must include them itself.
class Resource;
}
namespace Quenlo::Monetizations {
class RewardVideoAd;
}
namespace Quenlo::Tutorials {
class Tutorial;
}
namespace Quenlo::Tillbrook::Ads {
struct MonetizationParameters;
}
namespace Quenlo::Tillbrook::Interactables {
class ExpansionBuyable;
}

namespace Quenlo::Tillbrook::UI {

// Visibility comes from ShowHideChildren, whose Show and Hide are overridden here. The payment
// hooks, ad callbacks and button handlers are separate entry points on the same object, and they
// share the run-time expansion references below.
class UIExpansionVideoAdPopup : public ShowHideChildren {
public:
    using ExpansionBuyable = Interactables::ExpansionBuyable;
    using RewardVideoAd = Quenlo::Monetizations::RewardVideoAd;

    // Hashed at compile time, so the name is not hashed again each time the animator is driven;
    // the text must match the animator's own name exactly.
    static constexpr int32_t ShowHash = engine::Animator::StringToHash("Show");

    engine::Ref<engine::ui::Button> watchAdButton;
    engine::Ref<engine::ui::Button> closePopupButton;
    engine::Ref<engine::Animator> buttonAnimator;
    engine::Ref<RewardVideoAd> expansionShelfReward;
    engine::Ref<RewardVideoAd> expansionSectorReward;
    engine::Ref<RewardVideoAd> expansionMarketReward;
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;
    engine::Ref<engine::ui::Image> buyIcon;
    engine::Ref<engine::ui::Image> buySectorIcon;
    engine::Ref<engine::ui::Image> buyMarketIcon;
    engine::Ref<engine::ui::Text> buyTextField;
    std::string buyTextPrefix;
    engine::Ref<ExpansionBuyable> expansionPrompted;            // run-time
    engine::Ref<ExpansionBuyable> expansionToRewardAfterVideo;  // run-time
    engine::Ref<ExpansionBuyable> lastBuyableBehaviorBase;      // run-time

    // These events are static and so shared by every popup instance. A listener with a shorter
    // life than the program has to remove itself.
    static inline engine::Event<> OnPopupShown;
    static inline engine::Event<> OnPopupClosed;
    static inline engine::Event<ExpansionBuyable*> OnExpansionRewardButtonPressed;

    static Ads::MonetizationParameters& MonetizationParams();

    void EnterExpansion(ExpansionBuyable* expansion);
    void ExitExpansion(ExpansionBuyable* expansion);
    void CurrencyUpdate(Quenlo::Bank::Resource* resource, int32_t oldValue, int32_t newValue);
    void CheckBuyableRewardVideoTrigger(ExpansionBuyable* expansion, int32_t moneySpent, int32_t costRemaining);
    RewardVideoAd* GetRewardVideo(ExpansionBuyable* expansion) const;
    void ShowAdButtonPressed();
    void ExpansionRewardButtonPressed(ExpansionBuyable* expansion);
    void LeftExpansionInteractionArea();
    void Show() override;
    void Hide() override;
    // An overload, not an override: a call through a ShowHideChildren reference reaches only the
    // version without arguments.
    void Hide(ExpansionBuyable* expansion);
    void NoCashExpansionRewardSuccess();
    // A failed video ends in DeactiveEvents alone; nothing is granted on this path.
    void NoCashExpansionRewardFailed() { DeactiveEvents(); }
    void DeactiveEvents();
    void NoCashExpansionGiveReward();

    static void Describe(engine::Schema<UIExpansionVideoAdPopup>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Subscribe(bool add);
    // Gives the argument-free Hide a name of its own, so a pointer to it needs no cast to choose
    // between the two overloads.
    void Close() { Hide(); }

    bool subscribed = false;
};

}  // namespace Quenlo::Tillbrook::UI
