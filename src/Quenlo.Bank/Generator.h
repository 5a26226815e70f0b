// Income into an inventory each time a countdown runs out, and the income earned while the application
// was in the background.
#pragma once

#include <cstdint>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.SaveSystem/PersistentStringBehaviour.h"
#include "src/Quenlo.Utils/Timers/CooldownTimerBehaviour.h"

namespace Quenlo::Bank {

class Generator : public engine::Behaviour {
public:
    engine::Ref<Quenlo::Bank::Inventory> inventory;
    engine::Ref<Quenlo::Utils::CooldownTimerBehaviour> cooldownTimer;
    int32_t gain = 1;
    engine::AuthoredEvent<> onGenerateEvent;
    bool useOfflineEarnings = false;
    // The moment the application last left, as UTC seconds in invariant text.
    engine::Ref<Quenlo::SaveSystem::PersistentStringBehaviour> offlineEarningsPersistent;

    engine::Event<> OnGenerate;
    static inline engine::Event<Generator*> OnAnyGenerate;

    Quenlo::Bank::Inventory* Inventory() const { return inventory.Get(); }
    Quenlo::Utils::CooldownTimerBehaviour* CooldownTimerBehaviour() const { return cooldownTimer.Get(); }
    bool UseOfflineEarnings() const { return useOfflineEarnings; }
    Quenlo::SaveSystem::PersistentStringBehaviour* OfflineEarningsPersistent() const {
        return offlineEarningsPersistent.Get();
    }
    int32_t Gain() const { return gain; }
    void SetGain(int32_t value) { gain = value; }

    void Generate();
    // Credits the time since the stored moment (never negative) and stores now, so it is counted once.
    void CreditOfflineEarnings();

    static void Describe(engine::Schema<Generator>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void StoreNow();
};

}  // namespace Quenlo::Bank
