// Editor-wired reactions to one upgrade: its level writes, increases and resets, and its state when the
// component starts.
#pragma once

#include <cstdint>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace Quenlo::Upgrades {

class Upgrade;

class UpgradeEvents : public engine::Behaviour {
public:
    // Read in Awake and again in Start; assigning it after Awake doesn't move the subscriptions.
    engine::Ref<Upgrade> upgrade;
    engine::AuthoredEvent<> onUnlock;
    // Raised by an update that lands on 1, whether it comes up from 0 or down from 2.
    engine::AuthoredEvent<> onFirstLevel;
    engine::AuthoredEvent<> onIncreaseLevel;
    engine::AuthoredEvent<> onUpdateLevel;
    engine::AuthoredEvent<> onResetLevel;
    engine::AuthoredEvent<> onStartWithLevel;
    engine::AuthoredEvent<> onStartWithoutLevel;
    engine::AuthoredEvent<> onStartUnlocked;
    // Raised at Start for a level below 1, just before onStartWithoutLevel.
    engine::AuthoredEvent<> onStartLocked;

    static void Describe(engine::Schema<UpgradeEvents>& s);

    // Does nothing.
    void Unlock() {}

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void LevelUpdated(int32_t oldValue, int32_t newValue);
    void LevelIncreased(int32_t oldValue, int32_t newValue);
    void LevelReset();

    // The upgrade whose events this component listens to; empty until Awake finds one and again
    // after OnDestroy.
    engine::Ref<Upgrade> subscribed_;
};

}  // namespace Quenlo::Upgrades
