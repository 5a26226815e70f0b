/*
 * Drives an arrow and an icon from two sides. Queue events call UpdateWarningVisual, which stores
 * the top warning's target in pointer and swaps the icon; LateUpdate then turns this object toward
 * that target. Tutorial events go through ShowWarnings and HideWarnings, which set isShowingArrow,
 * the flag that the per-frame code obeys. Awake connects the handlers and OnDestroy disconnects
 * them.
 */
#include "src/game/WarningSystem/WarningQueueVisual.h"

#include <cmath>

#include "engine/core/EventBinding.h"
#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/Tutorial/BuyNewSectorStepBehaviour.h"
#include "src/game/Tutorial/NewMarketStepBehaviour.h"
#include "src/game/Tutorial/Steps/GameSteps.h"

namespace Quenlo::Tillbrook::WarningSystem {

using Tutorial::UpgradeStepBehaviour;

void WarningQueueVisual::Awake() {
    isShowingArrow = true;
    if (warningsStartHidden) HideWarnings();
    Bind(true);
}

void WarningQueueVisual::OnDestroy() { Bind(false); }

// Connects or disconnects the handlers as one set; bound_ makes a repeated call with the same
// value do nothing, so no handler is added twice.
void WarningQueueVisual::Bind(bool on) {
    if (on == bound_) return;
    bound_ = on;
    using V = WarningQueueVisual;
    // The sources are remembered when binding, so that unbinding reaches the same tutorial and
    // queue even if showAtStep or queue has been reassigned since.
    if (on) {
        boundTutorial_.Reset(showAtStep ? showAtStep->GetTutorial() : nullptr);
        boundQueue_ = queue;
    }
    if (auto* t = boundTutorial_.Get()) engine::Bind(on, t->OnTutorialStepChanged, this, &V::CheckEnableVisual);
    engine::Bind(on, UpgradeStepBehaviour::OnStartNewUpgradeTutorial, this, &V::HideWarnings);
    engine::Bind(on, BuyNewSectorStepBehaviour::OnStartNewSectorTutorial, this, &V::HideWarnings);
    engine::Bind(on, NewMarketStepBehaviour::OnNewMarketTutorialStarted, this, &V::HideWarnings);
    engine::Bind(on, UpgradeStepBehaviour::OnEndedNewUpgradeTutorial, this, &V::ShowWarnings);
    engine::Bind(on, BuyNewSectorStepBehaviour::OnEndedNewSectorTutorial, this, &V::ShowWarnings);
    engine::Bind(on, NewMarketStepBehaviour::OnNewMarketTutorialEnded, this, &V::ShowWarnings);
    if (auto* q = boundQueue_.Get()) {
        engine::Bind(on, q->OnWarningAdded, this, &V::UpdateWarningVisual);
        engine::Bind(on, q->OnWarningRemoved, this, &V::UpdateWarningVisual);
    }
    if (!on) {
        boundTutorial_.Reset();
        boundQueue_.Reset();
    }
}

void WarningQueueVisual::HideWarnings() {
    // Switching the arrow off is not enough: PointTowardsPointer sets its active state again from
    // this flag while a target is far enough away.
    isShowingArrow = false;
    if (auto* arrow = arrowObject.Get()) arrow->SetActive(false);
    if (auto* sprite = warningSprite.Get()) sprite->SetEnabled(false);
}

void WarningQueueVisual::ShowWarnings() {
    isShowingArrow = true;
    if (auto* arrow = arrowObject.Get()) arrow->SetActive(true);
    if (auto* sprite = warningSprite.Get()) sprite->SetEnabled(true);
}

// Ignores the step it is handed and judges showAtStep instead. The visual is hidden only while the
// tutorial is not done and that step is neither active nor complete, that is, not yet reached.
void WarningQueueVisual::CheckEnableVisual(Quenlo::Tutorials::Step*) {
    Quenlo::Tutorials::Step* step = showAtStep.Get();
    if (!step) {
        engine::Log::Warning("Show at step is null!");
        return;
    }
    Quenlo::Tutorials::Tutorial* tutorial = step->GetTutorial();
    if (tutorial && tutorial->IsDone())
        ShowWarnings();
    else if (!step->IsActive() && !step->IsComplete())
        HideWarnings();
    else
        ShowWarnings();
}

// An empty queue clears both the target and the icon.
void WarningQueueVisual::UpdateWarningVisual() {
    Warning* top = queue ? queue->Top() : nullptr;
    pointer.Reset(top ? top->PointTowardsTransform() : nullptr);
    if (auto* sprite = warningSprite.Get()) sprite->sprite.Reset(top ? top->WarningIcon() : nullptr);
}

void WarningQueueVisual::PointTowardsPointer() {
    engine::SceneObject* arrow = arrowObject.Get();
    engine::SceneObject* target = pointer.Get();
    // Leaves isShowingArrow alone, so the arrow can return as soon as a new target is set.
    if (!target) {
        if (arrow && arrow->ActiveSelf()) arrow->SetActive(false);
        return;
    }
    auto& own = Owner().GetTransform();
    direction = target->GetTransform().Position() - own.Position();
    // Measured before y is dropped, so height counts: a target 2 units aside and 3 up is about 3.6
    // away and still gets an arrow at the default limit of 3.
    if (glm::length(direction) < hideBelowDistance) {
        if (arrow) arrow->SetActive(false);
        return;
    }
    if (arrow) arrow->SetActive(isShowingArrow);
    // Flattened so that the arrow turns without tilting toward higher or lower targets.
    direction.y = 0.f;
    own.SetForward(direction);
}

void WarningQueueVisual::Describe(engine::Schema<WarningQueueVisual>& s) {
    using V = WarningQueueVisual;
    s.Field("warningsStartHidden", &V::warningsStartHidden)
        .Field("queue", &V::queue)
        .Field("arrowObject", &V::arrowObject)
        .Field("warningSprite", &V::warningSprite)
        .Field("hideBelowDistance", &V::hideBelowDistance)
        .Field("showAtStep", &V::showAtStep);
    s.Method("ShowWarnings", &V::ShowWarnings).Method("HideWarnings", &V::HideWarnings);
}

}  // namespace Quenlo::Tillbrook::WarningSystem

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::WarningSystem::WarningQueueVisual,
                     "Quenlo.Tillbrook.WarningSystem.WarningQueueVisual", engine::Behaviour)
