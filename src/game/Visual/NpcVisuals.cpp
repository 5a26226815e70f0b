/*
 * Translates what a staff character does into animator parameters, a carried box and a broom.
 * NpcVisual finds the movement, helper and cashier parts in SetUp, stores them, and binds handlers
 * to those it found; the shelf-filling handlers toggle the box along with the grab flag.
 * FixedUpdate feeds the movement speed separately, without an event. BroomVisualNpc listens to the
 * same two puddle events on its parent helper and brings the broom out or puts it away.
 */
#include "src/game/Visual/NpcVisuals.h"

#include "engine/core/Types.h"
#include "src/game/Visual/ObjectVisuals.h"

namespace Quenlo::Tillbrook::Visual {

namespace {
// A part that the root does not name yet (its creation step has not run) is the one on its object.
template <class Part>
Part* PartOf(NPC::NpcBehavior& npc, Part* named) {
    // Can still be null; an NPC lacking a part simply gets no handlers for it.
    return named ? named : npc.GetComponent<Part>();
}
}  // namespace

void NpcVisual::SetUp() {
    TypedAnimatorVisualBase::SetUp();
    // Done before the parent check, so the box starts hidden even without an NPC.
    ShowBox(false);
    auto* npc = parentComponent.Get();
    if (!npc) return;
    // Kept in members so that Bind(false) reaches the same parts that were bound, whatever the NPC
    // names by then.
    movement.Reset(PartOf(*npc, npc->NavMeshMovement()));
    helper.Reset(PartOf(*npc, npc->NpcHelper()));
    cashier.Reset(PartOf(*npc, npc->NpcCashier()));
    Bind(true);
}

void NpcVisual::OnDestroy() { Bind(false); }

void NpcVisual::Bind(bool add) {
    auto toggle = [this, add](auto& event, auto handler) {
        if (add)
            event.Add(this, handler);
        else
            event.Remove(this, handler);
    };
    if (auto* m = movement.Get()) toggle(m->OnToggledMoving, &NpcVisual::ToggleMovementParameter);
    if (auto* h = helper.Get()) {
        toggle(h->OnStartFillSectorJob, &NpcVisual::StartFillJob);
        toggle(h->OnReachedStock, &NpcVisual::ReachedStock);
        toggle(h->OnFilledSectorShelves, &NpcVisual::FinishedFillingSector);
        toggle(h->OnReachedPuddle, &NpcVisual::StartCleaning);
        toggle(h->OnCleanedPuddle, &NpcVisual::StopCleaning);
    }
    if (auto* c = cashier.Get()) {
        toggle(c->OnNpcEnteredCashier, &NpcVisual::OnCashier);
        toggle(c->OnNpcLeftCashier, &NpcVisual::OffCashier);
        toggle(c->OnNpcRingedCustomer, &NpcVisual::WaveCustomer);
    }
}

// The agent's configured speed, not its momentary velocity: the walk clip keeps its pace through turns.
void NpcVisual::FixedUpdate() {
    auto* a = Animator();
    if (!a) return;
    auto* m = movement.Get();
    // The test groups as (updateSpeed && m), so a missing movement part is never dereferenced;
    // with it missing or the option off, the speed is 1.
    a->SetFloat(MoveSpeed, updateSpeed && m ? m->AgentSpeed() : 1.f);
}

void NpcVisual::SetBool(int32_t hash, bool value) {
    if (auto* a = Animator()) a->SetBool(hash, value);
}

void NpcVisual::ShowBox(bool show) {
    if (auto* box = helperBox.Get()) box->SetActive(show);
}

void NpcVisual::ToggleMovementParameter(bool moving) { SetBool(WalkHash, moving); }

// A job starts empty-handed: ReachedStock turns the box and flag on, and FinishedFillingSector
// turns them off. Clearing here too covers a job that stopped without that last event.
void NpcVisual::StartFillJob() {
    SetBool(GrabHash, false);
    ShowBox(false);
}

void NpcVisual::ReachedStock() {
    SetBool(GrabHash, true);
    ShowBox(true);
}

void NpcVisual::FinishedFillingSector() {
    SetBool(GrabHash, false);
    ShowBox(false);
}

void NpcVisual::StartCleaning() { SetBool(CleanHash, true); }
void NpcVisual::StopCleaning() { SetBool(CleanHash, false); }
void NpcVisual::OnCashier() { SetBool(CashierHash, true); }
void NpcVisual::OffCashier() { SetBool(CashierHash, false); }

// A trigger, not a flag: each rung customer fires it and no handler here clears it, whereas the
// cleaning and cashier flags wait for their opposite event.
void NpcVisual::WaveCustomer() {
    if (auto* a = Animator()) a->SetTrigger(WaveHash);
}

void NpcVisual::Describe(engine::Schema<NpcVisual>& s) {
    s.Field("updateSpeed", &NpcVisual::updateSpeed).Field("helperBox", &NpcVisual::helperBox);
}

void BroomVisualNpc::SetUp() {
    TypedAnimatorVisualBase::SetUp();
    if (auto* h = parentComponent.Get()) {
        h->OnReachedPuddle.Add(this, &BroomVisualNpc::ShowBroom);
        h->OnCleanedPuddle.Add(this, &BroomVisualNpc::HideBroom);
    }
}

void BroomVisualNpc::OnDestroy() {
    if (auto* h = parentComponent.Get()) {
        h->OnReachedPuddle.Remove(this, &BroomVisualNpc::ShowBroom);
        h->OnCleanedPuddle.Remove(this, &BroomVisualNpc::HideBroom);
    }
}

// Showing and hiding share SetBroomOut, with only the flag differing, so the two stay symmetrical.
void BroomVisualNpc::ShowBroom() { SetBroomOut(*this, soapFx, true); }
void BroomVisualNpc::HideBroom() { SetBroomOut(*this, soapFx, false); }

void BroomVisualNpc::Describe(engine::Schema<BroomVisualNpc>& s) { s.Field("soapFx", &BroomVisualNpc::soapFx); }

}  // namespace Quenlo::Tillbrook::Visual

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::NpcVisual, "Quenlo.Tillbrook.Visual.NpcVisual",
                     Quenlo::Tillbrook::AnimatorVisualBase)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::BroomVisualNpc, "Quenlo.Tillbrook.Visual.BroomVisualNpc",
                     Quenlo::Tillbrook::AnimatorVisualBase)
