// A hired staff member's animation driver (walking, carrying a box, mopping, serving at a counter) and the
// broom of a cleaning staff member, written as parameters of their controllers.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/game/NPC/NpcBehavior.h"
#include "src/game/NPC/NpcCashier.h"
#include "src/game/NPC/NpcHelper.h"
#include "src/game/NPC/NpcNavMeshMovement.h"
#include "src/game/TypedAnimatorVisualBase.h"

namespace Quenlo::Tillbrook::Visual {

class NpcVisual : public TypedAnimatorVisualBase<NPC::NpcBehavior> {
public:
    bool updateSpeed = false;
    engine::Ref<engine::SceneObject> helperBox;

    static void Describe(engine::Schema<NpcVisual>& s);

protected:
    void SetUp() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void ToggleMovementParameter(bool moving);
    void StartFillJob();
    void ReachedStock();
    void FinishedFillingSector();
    void StartCleaning();
    void StopCleaning();
    void OnCashier();
    void OffCashier();
    void WaveCustomer();
    void Bind(bool add);
    void SetBool(int32_t hash, bool value);
    void ShowBox(bool show);

    // The parts bound at creation, so that teardown unbinds exactly those.
    engine::Ref<NPC::NpcNavMeshMovement> movement;
    engine::Ref<NPC::NpcHelper> helper;
    engine::Ref<NPC::NpcCashier> cashier;
};

class BroomVisualNpc : public TypedAnimatorVisualBase<NPC::NpcHelper> {
public:
    engine::Ref<engine::SceneObject> soapFx;

    void ShowBroom();
    void HideBroom();

    static void Describe(engine::Schema<BroomVisualNpc>& s);

protected:
    void SetUp() override;
    void OnDestroy() override;
};

}  // namespace Quenlo::Tillbrook::Visual
