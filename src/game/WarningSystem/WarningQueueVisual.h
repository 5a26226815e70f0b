// The warning arrow beside the player: turns toward the target of the queue's top warning, shows its
// icon, hides when the target is near, and stays hidden while the tutorials that teach a new upgrade, a
// new sector or a new market run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/render/Renderer.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/game/WarningSystem/Warning.h"

namespace Quenlo::Tillbrook::WarningSystem {

class WarningQueueVisual : public engine::Behaviour {
public:
    bool warningsStartHidden = false;
    engine::Ref<WarningQueue> queue;
    engine::Ref<engine::SceneObject> arrowObject;
    engine::Ref<engine::SpriteRenderer> warningSprite;
    float hideBelowDistance = 3.f;
    engine::Ref<Quenlo::Tutorials::Step> showAtStep;

    void ShowWarnings();
    void HideWarnings();
    void CheckEnableVisual(Quenlo::Tutorials::Step* step);
    void UpdateWarningVisual();
    void PointTowardsPointer();

    bool IsShowingArrow() const { return isShowingArrow; }
    engine::SceneObject* Pointer() const { return pointer.Get(); }

    static void Describe(engine::Schema<WarningQueueVisual>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override { PointTowardsPointer(); }

private:
    void Bind(bool on);

    engine::Ref<engine::SceneObject> pointer;
    engine::Vec3 direction{0.f};
    bool isShowingArrow = true;
    bool bound_ = false;
    engine::Ref<Quenlo::Tutorials::Tutorial> boundTutorial_;
    engine::Ref<WarningQueue> boundQueue_;
};

}  // namespace Quenlo::Tillbrook::WarningSystem
