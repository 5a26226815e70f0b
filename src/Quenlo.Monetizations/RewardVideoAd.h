// A rewarded-video placement, with the offer the game shows before it: Offer when the offer appears,
// Accept then TryCall when the player takes it, Refused when the player declines or it lapses.
#pragma once

#include "src/Quenlo.Monetizations/Ad.h"

namespace Quenlo::Monetizations {

class RewardVideoAd : public Ad {
public:
    static inline engine::Event<RewardVideoAd*> OnAnyOffer;
    static inline engine::Event<RewardVideoAd*> OnAnyRefused;
    static inline engine::Event<RewardVideoAd*> OnAnyAccept;
    engine::Event<> OnOffer;
    engine::Event<> OnRefused;
    engine::Event<> OnAccept;
    engine::AuthoredEvent<> OnOfferEditorEvent;
    engine::AuthoredEvent<> OnRefusedEditorEvent;
    engine::AuthoredEvent<> OnAcceptEditorEvent;

    bool IsAvailableOnSDK() const override;
    bool Show() override;

    void Offer();
    void Refused();
    void Accept();

    static void Describe(engine::Schema<RewardVideoAd>& s);
};

}  // namespace Quenlo::Monetizations
