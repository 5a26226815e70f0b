// A cell's land look: hidden while locked, shown when unlocked, popping when bought in play.
#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Upgrades/UpgradeInterfaces.h"

namespace Quenlo::Grid {

class VisualLand : public engine::Behaviour, public Quenlo::Upgrades::IUnlockable {
public:
    engine::Ref<engine::Animator> visualLandAnimator;
    std::string activeTriggerName = "Pop";

    void SetLock() override { Owner().SetActive(false); }
    void Lock() override { Owner().SetActive(false); }
    void SetUnlock() override { Owner().SetActive(true); }
    void Unlock() override;

    static void Describe(engine::Schema<VisualLand>& s);
};

}  // namespace Quenlo::Grid
