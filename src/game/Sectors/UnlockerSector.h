// Switches the objects of one sector on while that sector is open.
#pragma once

#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Resource.h"

namespace Quenlo::Market {

class UnlockerSector : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> enableOnUnlock;
    // Replaced at creation by the sector under the object, when the grid knows one.
    engine::Ref<Quenlo::Bank::Resource> resource;
    engine::AuthoredEvent<> onUpdateUnlock;

    void UpdateUnlocks(Quenlo::Bank::Resource* sector);
    void OnUnlockSector(Quenlo::Bank::Resource* sector);

    static void Describe(engine::Schema<UnlockerSector>& s);

protected:
    void Awake() override;
    void OnEnable() override { StartRoutine(RefreshNextFrame()); }
    void OnDestroy() override;

private:
    engine::Routine RefreshNextFrame();
};

}  // namespace Quenlo::Market
