/*
 * Adds up the time colliders spend inside a dirt bit and switches the bit's object off once that
 * reaches timeRequiredToClean. The switching off leads through OnDisable to the puddle, which
 * drops the bit from its list and decides whether enough is gone. Leaving the trigger does not
 * reset the time; only enabling does.
 */
#include "src/game/Interactables/DirtBit.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/game/Interactables/DirtClumpBehavior.h"

namespace Quenlo::Tillbrook::Interactables {

void DirtBit::OnEnable() {
    cleanTimer = 0.f;
    if (!parentComponent) parentComponent.Reset(GetComponentInParent<DirtClumpBehavior>(true));
    if (!parentComponent) GetRuntime().Destroy(&Owner());
}

// Its puddle and its area always overlap it and neighbouring bits touch it; they would clean the puddle
// by themselves the moment it shows.
bool DirtBit::IsOwnSetting(const engine::SceneObject& other) const {
    auto* puddle = parentComponent.Get();
    if (puddle && other.GetComponentInParent<DirtClumpBehavior>(true) == puddle) return true;
    for (auto* t = Owner().GetTransform().Parent(); t; t = t->Parent())
        if (&t->Owner() == &other) return true;
    return false;
}

void DirtBit::OnTriggerStay(engine::Collider& other) {
    if (IsOwnSetting(other.Owner())) return;
    // Each call adds one fixed step. With steps of 0.04 and a limit of 0.1 the sums are 0.04, 0.08
    // and 0.12, so the third call cleans the bit.
    cleanTimer += engine::Time::FixedDeltaTime();
    if (cleanTimer >= timeRequiredToClean) CleanBit();
}

void DirtBit::CleanBit() { Owner().SetActive(false); }

// May run twice for one bit, on disabling and again on destruction; RemoveDirtBit finds nothing to
// erase the second time.
void DirtBit::LeavePuddle() {
    if (auto* puddle = parentComponent.Get()) puddle->RemoveDirtBit(this);
}

void DirtBit::OnDisable() { LeavePuddle(); }
void DirtBit::OnDestroy() { LeavePuddle(); }

void DirtBit::Describe(engine::Schema<DirtBit>& s) { s.Field("timeRequiredToClean", &DirtBit::timeRequiredToClean); }

}  // namespace Quenlo::Tillbrook::Interactables

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Interactables::DirtBit, "Quenlo.Tillbrook.Interactables.DirtBit",
                     engine::Behaviour)
