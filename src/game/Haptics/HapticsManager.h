// Vibration feedback for the game's main actions: hears the game's notifications and plays the named
// vibration record of each through the game's vibrator. It listens from one frame after each enabling
// until it is disabled.
//
// Registered type: "Quenlo.Tillbrook.Haptics.HapticsManager".
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Singletons/EMarketPhase.h"

namespace Quenlo::Bank {
class Buyer;
}
namespace Quenlo::Tillbrook::Shelves {
class Shelf;
}

namespace Quenlo::Tillbrook::Haptics {

class HapticsManager : public engine::Behaviour {
public:
    float cleaningDelay = 1.f;
    float cashDelay = 1.f;
    engine::Ref<Quenlo::Bank::Resource> currency;
    bool cleaning = false;            // run time
    float cleanTimer = 1.f;           // run time
    float timeNextCashHaptics = 0.f;  // run time, scaled seconds

    void UIButtonPressed();
    void PlayerGrabbed();
    void PlayerSpentMoneyExpanding();
    void AddedCurrencyDirectly(Quenlo::Bank::Buyer* buyer, int32_t amount);
    void ShelfFillChanged(Shelves::Shelf* shelf, int32_t count, int32_t old);
    void OpeningMarket(Singletons::EMarketPhase phase);
    void AnyUpgradeLevelIncreased(Quenlo::Upgrades::Upgrade* upgrade, int32_t oldLevel, int32_t newLevel);
    void MustActiveHaptics(bool on);
    void StartCleaning() { cleaning = true; }
    void StopCleaning() { cleaning = false; }
    void CollectableCollected(int32_t amount, engine::Vec3 position);

    bool IsListening() const { return subscribed_; }

    static void Describe(engine::Schema<HapticsManager>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine SubscribeNextFrame();
    void Subscribe(bool add);
    void Vibrate(std::string_view name);
    bool subscribed_ = false;
};

}  // namespace Quenlo::Tillbrook::Haptics
