// One small trigger of a dirt puddle: it vanishes once colliders have stayed in it long enough, summed over
// visits.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/RequiresParent.h"

namespace Quenlo::Tillbrook::Interactables {

class DirtClumpBehavior;

class DirtBit : public Quenlo::Utils::RequiresParent<DirtClumpBehavior> {
public:
    float timeRequiredToClean = 0.1f;

    float CleanTimer() const { return cleanTimer; }
    void CleanBit();

    static void Describe(engine::Schema<DirtBit>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    void LeavePuddle();
    bool IsOwnSetting(const engine::SceneObject& other) const;

    float cleanTimer = 0.f;
};

}  // namespace Quenlo::Tillbrook::Interactables
