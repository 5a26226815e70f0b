/*
 * Forwards one upgrade's runtime events to event lists wired in the editor. Awake subscribes to
 * the upgrade's update, increase and reset events, Start reports the level found at that moment,
 * and OnDestroy undoes the subscriptions. After Start the handlers only react to what the upgrade
 * raises; nothing here changes its level. Without an upgrade, all three steps do nothing.
 */
#include "src/Quenlo.Upgrades/UpgradeEvents.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace Quenlo::Upgrades {

void UpgradeEvents::Describe(engine::Schema<UpgradeEvents>& s) {
    s.Field("upgrade", &UpgradeEvents::upgrade)
        .Field("onUnlock", &UpgradeEvents::onUnlock)
        .Field("onFirstLevel", &UpgradeEvents::onFirstLevel)
        .Field("onIncreaseLevel", &UpgradeEvents::onIncreaseLevel)
        .Field("onUpdateLevel", &UpgradeEvents::onUpdateLevel)
        .Field("onResetLevel", &UpgradeEvents::onResetLevel)
        .Field("onStartWithLevel", &UpgradeEvents::onStartWithLevel)
        .Field("onStartWithoutLevel", &UpgradeEvents::onStartWithoutLevel)
        .Field("onStartUnlocked", &UpgradeEvents::onStartUnlocked)
        .Field("onStartLocked", &UpgradeEvents::onStartLocked);
    s.Method("Unlock", &UpgradeEvents::Unlock);
}

void UpgradeEvents::Awake() {
    Upgrade* watched = upgrade.Get();
    if (!watched) return;
    watched->OnUpdateLevel.Add(this, &UpgradeEvents::LevelUpdated);
    watched->OnIncreaseLevel.Add(this, &UpgradeEvents::LevelIncreased);
    watched->OnResetLevel.Add(this, &UpgradeEvents::LevelReset);
    // Remembered separately so that OnDestroy unsubscribes from this same upgrade even if the
    // public upgrade field has been reassigned meanwhile.
    subscribed_.Reset(watched);
}

void UpgradeEvents::Start() {
    Upgrade* watched = upgrade.Get();
    if (!watched) return;
    // Level 1 is the threshold: 1 or 5 counts as unlocked, while 0 or a negative level counts as
    // locked.
    if (watched->Level() >= 1) {
        onStartUnlocked.Invoke();
    } else {
        onStartLocked.Invoke();
        onStartWithoutLevel.Invoke();
    }
}

void UpgradeEvents::OnDestroy() {
    Upgrade* watched = subscribed_.Get();
    if (!watched) return;
    watched->OnUpdateLevel.Remove(this, &UpgradeEvents::LevelUpdated);
    watched->OnIncreaseLevel.Remove(this, &UpgradeEvents::LevelIncreased);
    watched->OnResetLevel.Remove(this, &UpgradeEvents::LevelReset);
    subscribed_.Reset();
}

// The old value is ignored, so only the level arrived at selects the extra event; onUpdateLevel
// follows in every case.
void UpgradeEvents::LevelUpdated(int32_t, int32_t newValue) {
    if (newValue == 1)
        onFirstLevel.Invoke();
    else if (newValue == 0)
        onUnlock.Invoke();
    onUpdateLevel.Invoke();
}

void UpgradeEvents::LevelIncreased(int32_t, int32_t) { onIncreaseLevel.Invoke(); }

void UpgradeEvents::LevelReset() { onResetLevel.Invoke(); }

}  // namespace Quenlo::Upgrades

ENGINE_REGISTER_TYPE(Quenlo::Upgrades::UpgradeEvents, "Quenlo.Upgrades.UpgradeEvents", engine::Behaviour)
