/*
 * Turns gameplay events into animator parameters for the small props of the market. Except for the
 * box, which fires one trigger as it is set up, each visual subscribes in SetUp, flips the bool
 * "Open" in its handlers and removes the same subscriptions in OnDestroy. The puddle and the dirt
 * area listen to the one object they belong to, and the price plate to its own trigger. The floor
 * button and the player's broom listen to static events instead, so they need no reference to the
 * sender. SetBroomOut stands apart as a free function because the staff's broom uses it too.
 */
#include "src/game/Visual/ObjectVisuals.h"

#include "engine/core/Types.h"
#include "src/game/Market/ToggleMarketPhaseButton.h"

namespace Quenlo::Tillbrook::Visual {

using Interactables::DirtClumpBehavior;

// Has no event to wait for: being set up is itself the moment the box appears, so the trigger is
// fired once here and nothing needs unbinding.
void BoxVisual::SetUp() {
    TypedAnimatorVisualBase::SetUp();
    if (auto* a = Animator()) a->SetTrigger(ShowHash);
}

// Binds to the puddle instance rather than to a static event, so one puddle being cleaned leaves
// the visuals of the others alone.
void DirtClumpVisual::SetUp() {
    TypedAnimatorVisualBase::SetUp();
    if (auto* puddle = parentComponent.Get()) {
        puddle->OnDirtSpawned.Add(this, &DirtClumpVisual::Opened);
        puddle->OnAboutToBeCleaned.Add(this, &DirtClumpVisual::Closed);
    }
}

// The puddle may already be gone at teardown; its events went with it, so there is then nothing to
// unbind. While it lives, each Add in SetUp needs its Remove here, or the puddle would go on
// calling a destroyed visual.
void DirtClumpVisual::OnDestroy() {
    if (auto* puddle = parentComponent.Get()) {
        puddle->OnDirtSpawned.Remove(this, &DirtClumpVisual::Opened);
        puddle->OnAboutToBeCleaned.Remove(this, &DirtClumpVisual::Closed);
    }
}

void DirtClumpVisual::SetOpen(bool open) {
    if (auto* a = Animator()) a->SetBool(OpenHash, open);
}

// The area reports for itself as a whole, and one report opens or closes all the listed children
// together.
void DirtSpawnAreaVisual::SetUp() {
    TypedAnimatorVisualBase::SetUp();
    if (auto* area = parentComponent.Get()) {
        area->OnAreaSpawnedDirt.Add(this, &DirtSpawnAreaVisual::SpawnedDirt);
        area->OnAreaCleanedOfDirt.Add(this, &DirtSpawnAreaVisual::CleanedOfDirt);
    }
}

void DirtSpawnAreaVisual::OnDestroy() {
    if (auto* area = parentComponent.Get()) {
        area->OnAreaSpawnedDirt.Remove(this, &DirtSpawnAreaVisual::SpawnedDirt);
        area->OnAreaCleanedOfDirt.Remove(this, &DirtSpawnAreaVisual::CleanedOfDirt);
    }
}

// The celebration effect may still be running when new dirt arrives. Stopping with a clear also
// removes the particles already in the air, child systems included, so a clean sparkle doesn't
// hang over fresh dirt.
void DirtSpawnAreaVisual::SpawnedDirt() {
    if (auto* fx = cleanSectorFx.Get()) fx->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    SetChildrenOpen(true);
}

void DirtSpawnAreaVisual::CleanedOfDirt() {
    if (auto* fx = cleanSectorFx.Get()) fx->Play();
    SetChildrenOpen(false);
}

// Entries are filled in by hand, so an empty reference or an animator without a controller is
// passed over and the rest still change. With three entries of which one is empty, two get the new
// value.
void DirtSpawnAreaVisual::SetChildrenOpen(bool open) {
    for (auto& ref : childAnimators)
        if (auto* a = ref.Get(); a && a->HasController()) a->SetBool(OpenHash, open);
}

void DirtSpawnAreaVisual::Describe(engine::Schema<DirtSpawnAreaVisual>& s) {
    s.Field("cleanSectorFx", &DirtSpawnAreaVisual::cleanSectorFx)
        .Field("childAnimators", &DirtSpawnAreaVisual::childAnimators);
}

// The button's events are static, so they outlive this visual; without the removal in OnDestroy
// they would keep a pointer to a dead object.
void OpenMarketButtonVisual::SetUp() {
    AnimatorVisualBase::SetUp();
    ToggleMarketPhaseButton::OnButtonPressed.Add(this, &OpenMarketButtonVisual::Pressed);
    ToggleMarketPhaseButton::OnButtonDepressed.Add(this, &OpenMarketButtonVisual::Depressed);
}

void OpenMarketButtonVisual::OnDestroy() {
    ToggleMarketPhaseButton::OnButtonPressed.Remove(this, &OpenMarketButtonVisual::Pressed);
    ToggleMarketPhaseButton::OnButtonDepressed.Remove(this, &OpenMarketButtonVisual::Depressed);
}

void OpenMarketButtonVisual::Pressed() {
    if (auto* a = Animator()) a->SetBool(OpenHash, true);
}

void OpenMarketButtonVisual::Depressed() {
    if (auto* a = Animator()) a->SetBool(OpenHash, false);
}

// The trigger volume is an authored reference. Without one the plate subscribes to nothing and
// neither handler here ever runs from it.
void PricePlateAnimator::SetUp() {
    AnimatorVisualBase::SetUp();
    if (auto* trigger = playerTrigger.Get()) {
        trigger->OnContactEntered.Add(this, &PricePlateAnimator::Entered);
        trigger->OnContactExited.Add(this, &PricePlateAnimator::Exited);
    }
}

void PricePlateAnimator::OnDestroy() {
    if (auto* trigger = playerTrigger.Get()) {
        trigger->OnContactEntered.Remove(this, &PricePlateAnimator::Entered);
        trigger->OnContactExited.Remove(this, &PricePlateAnimator::Exited);
    }
}

// The collider is ignored: this code doesn't check who entered, so the trigger itself has to be
// limited to the player.
void PricePlateAnimator::Entered(engine::Collider*) {
    if (auto* a = Animator()) a->SetBool(OpenHash, true);
}

void PricePlateAnimator::Exited(engine::Collider*) {
    if (auto* a = Animator()) a->SetBool(OpenHash, false);
}

void PricePlateAnimator::Describe(engine::Schema<PricePlateAnimator>& s) {
    s.Field("playerTrigger", &PricePlateAnimator::playerTrigger);
}

void BroomVisual::SetUp() {
    AnimatorVisualBase::SetUp();
    DirtClumpBehavior::OnPlayerCleaning.Add(this, &BroomVisual::ShowBroom);
    DirtClumpBehavior::OnPlayerStoppedCleaning.Add(this, &BroomVisual::HideBroom);
}

void BroomVisual::OnDestroy() {
    DirtClumpBehavior::OnPlayerCleaning.Remove(this, &BroomVisual::ShowBroom);
    DirtClumpBehavior::OnPlayerStoppedCleaning.Remove(this, &BroomVisual::HideBroom);
}

// The animator and the soap effect are checked separately, so a broom lacking one of them still
// shows or hides the other. Switching the whole effect object on and off, rather than playing it,
// keeps it absent while the broom is away.
void SetBroomOut(AnimatorVisualBase& broom, const engine::Ref<engine::SceneObject>& soapFx, bool out) {
    if (auto* a = broom.Animator()) a->SetBool(AnimatorVisualBase::OpenHash, out);
    if (auto* fx = soapFx.Get()) fx->SetActive(out);
}

void BroomVisual::ShowBroom() { SetBroomOut(*this, soapFx, true); }
void BroomVisual::HideBroom() { SetBroomOut(*this, soapFx, false); }

void BroomVisual::Describe(engine::Schema<BroomVisual>& s) { s.Field("soapFx", &BroomVisual::soapFx); }

}  // namespace Quenlo::Tillbrook::Visual

// The visuals tied to a parent component are registered under AnimatorVisualBase too, not under
// the template instance they derive from in C++.
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::BoxVisual, "Quenlo.Tillbrook.Visual.BoxVisual",
                     Quenlo::Tillbrook::AnimatorVisualBase)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::DirtClumpVisual, "Quenlo.Tillbrook.Visual.DirtClumpVisual",
                     Quenlo::Tillbrook::AnimatorVisualBase)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::DirtSpawnAreaVisual, "Quenlo.Tillbrook.Visual.DirtSpawnAreaVisual",
                     Quenlo::Tillbrook::AnimatorVisualBase)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::OpenMarketButtonVisual,
                     "Quenlo.Tillbrook.Visual.OpenMarketButtonVisual", Quenlo::Tillbrook::AnimatorVisualBase)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::PricePlateAnimator, "Quenlo.Tillbrook.Visual.PricePlateAnimator",
                     Quenlo::Tillbrook::AnimatorVisualBase)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::BroomVisual, "Quenlo.Tillbrook.Visual.BroomVisual",
                     Quenlo::Tillbrook::AnimatorVisualBase)
