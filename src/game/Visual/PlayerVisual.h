// The avatar's animation driver: walking, grabbing, swimming, the counter, cleaning, winning and losing, and
// the dance while the rewarded-interstitial offer is up, written as parameters of its controller.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/game/AnimatorVisualBase.h"

namespace Quenlo::Monetizations {
class InterstitialAd;
}
namespace Quenlo::Tillbrook::Player {
class PlayerJoystickMovement;
}

namespace Quenlo::Tillbrook::Visual {

class PlayerVisual : public AnimatorVisualBase {
public:
    bool updateSpeed = true;
    float heightOfSwiming = 2.5f;

    bool InCashier() const { return inCashier; }
    // Called by the controller's clips as well as by the events below.
    void ToggleMovingAnimation(bool moving);
    void StartGrabAnimation();
    void EndGrabAnimation(bool boxesRemain);
    void ChangedSwimState(bool oldState, bool newState);
    void WinAnimation();
    void LoseAnimation();
    void EnterCashier();
    void LeftCashier();
    void WaveCustomer();
    void StartCleaning();
    void StopCleaning();
    void EnableDanceAnimation();
    void DisableDanceAnimation();

    static void Describe(engine::Schema<PlayerVisual>& s);

protected:
    void SetUp() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void SetBool(int32_t hash, bool value);

    bool inCashier = false;
    engine::Ref<Player::PlayerJoystickMovement> playerMovement;
    std::vector<engine::Ref<Quenlo::Monetizations::InterstitialAd>> rewardedInterstitialAds;
};

}  // namespace Quenlo::Tillbrook::Visual
