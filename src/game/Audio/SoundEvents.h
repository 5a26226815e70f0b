// Hears the game's notifications and plays the sound that belongs to each, through the SoundManager on
// the same object. It listens from one frame after each enabling until it is disabled.
//
// Registered type: "Quenlo.Tillbrook.Audio.SoundEvents".
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Singletons/EMarketPhase.h"

namespace Quenlo::Bank {
// Collector, Shelf, BuyableShelfBehavior and BuyableSectorBehavior appear here only as pointer
// parameters, so declarations are enough. EMarketPhase is passed by value and comes from its own
// header.
class Collector;
}
namespace Quenlo::Tillbrook::Shelves {
class Shelf;
class BuyableShelfBehavior;
}  // namespace Quenlo::Tillbrook::Shelves
namespace Quenlo::Tillbrook::Sectors {
class BuyableSectorBehavior;
}

namespace Quenlo::Tillbrook::Audio {

// Held only through engine::Ref here, so this header does not include SoundManager.h.
class SoundManager;

class SoundEvents : public engine::Behaviour {
public:
    bool logsDebug = false;
    float delayBetweenCashSounds = 1.5f;
    engine::Ref<Quenlo::Bank::Resource> currency;
    std::vector<engine::Ref<Quenlo::Upgrades::Upgrade>> upgradesSounds;
    float minPitch = 0.f;
    float maxPitch = 1.f;
    engine::Ref<SoundManager> soundManager;    // run time
    float timeAllowedPlayNextCashSound = 0.f;  // run time, scaled seconds

    void PlaySound(std::string_view soundName, bool stopOtherSounds);
    // A pitch needs all three arguments. PlaySound(name, 1.2f) picks the two-argument overload
    // above and turns 1.2 into true for stopOtherSounds.
    void PlaySound(std::string_view soundName, float pitch, bool stopOtherSounds);
    void PlaySoundLoop(std::string_view soundName, bool stopOtherSounds);

    void UIButtonPressed();
    void CurrencyUpdate(int32_t oldValue, int32_t newValue);
    void PlayCashSound(Quenlo::Bank::Collector* collector, int32_t amount);
    void PlayerGrabbed();
    // The new value comes before the old one, the reverse of CurrencyUpdate and
    // UpgradeLevelIncreased. Both are int32_t, so the compiler accepts a swapped pair.
    void ShelfFillChanged(Shelves::Shelf* shelf, int32_t current, int32_t old);
    void OpeningMarket(Singletons::EMarketPhase phase);
    void PlayCashierSound(int32_t total, bool playerInStation);
    void AnyAreaCleanedOfDirt();
    void AnyAreaCleanedOfDirtStop();
    void ExpansionBought(Sectors::BuyableSectorBehavior* expansion);
    void BuyingShelf(Shelves::BuyableShelfBehavior* expansion);
    void UpgradeLevelIncreased(int32_t oldValue, int32_t newValue);
    void CleaningTrash(int32_t amount, engine::Vec3 position);

    bool IsListening() const { return subscribed_; }

    static void Describe(engine::Schema<SoundEvents>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A coroutine of its own, because OnEnable returns void and cannot wait for the next frame
    // itself.
    engine::Routine SubscribeNextFrame();
    void Subscribe(bool add);
    // Its parameters cover those of both PlaySound overloads and PlaySoundLoop.
    void Request(std::string_view soundName, float pitch, bool loop, bool stopOtherSounds);
    // Starts false and is what IsListening returns. It is separate from the enabled state, since
    // enabling comes a frame before listening.
    bool subscribed_ = false;
};

}  // namespace Quenlo::Tillbrook::Audio
