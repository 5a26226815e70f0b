/*
 * Takes value in ticks, through TryCollect, into an inventory or the currency itself.
 * OnTriggerEnter makes the first attempt without looking at the cooldown; OnTriggerStay makes the
 * later ones once currentTime is no longer above zero. TryCollect sets that time after a
 * successful tick, and Update keeps CoolingDown running.
 */
#include "src/Quenlo.Bank/Collector.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/physics/Collider.h"

namespace Quenlo::Bank {

void Collector::TryCollect(ICollectable& collectable, engine::Transform& trigger) {
    Resource* currency = collectable.Currency();
    auto* pacing = PacingOf(collectable);
    if (!currency || !pacing) return;
    if (!Moves(currency)) return;
    const int32_t total = collectable.TotalValue();
    if (total <= 0) return;
    const int32_t value = pacing->GetValueSpentPerInteraction(collectable.AmountGainIdeallyEachInteraction(), total);
    // The request is capped by what is left: with 8 left and a tick of 10, 8 is asked. Gain may
    // return more than that, as a Collectable does, so got is what is credited.
    const int32_t got = collectable.Gain(std::min(total, value));
    // currentTime stays as it was here, so the next OnTriggerStay may try again.
    if (got < 1) return;
    currentTime = pacing->GetCooldownTime(collectable.TotalValue());
    OnCollect.Invoke(got);
    OnAnyCollect.Invoke(this, got);
    onCollectEditorEvent.Invoke(got);
    if (useInventory && inventory)
        inventory->Add(currency, got);
    else
        currency->Gain(got);
    if (useParticles && collectable.UseEffects()) currency->GainEffects(&trigger);
}

void Collector::Update() { CoolingDown(); }

void Collector::OnTriggerEnter(engine::Collider& other) {
    engine::Ref<engine::SceneObject> object(&other.Owner());
    for (auto* collectable : other.Owner().GetComponents<ICollectable>()) {
        // Checked again after EnterInteraction, since the tick needs both the collectable and its
        // object.
        engine::Ref<ICollectable> alive(collectable);
        if (auto* pacing = PacingOf(*collectable)) pacing->EnterInteraction();
        if (alive && object) TryCollect(*collectable, object->GetTransform());
    }
}

void Collector::OnTriggerStay(engine::Collider& other) {
    if (currentTime > 0.f) return;
    for (auto* collectable : other.Owner().GetComponents<ICollectable>())
        TryCollect(*collectable, other.Owner().GetTransform());
}

void Collector::OnTriggerExit(engine::Collider& other) {
    for (auto* collectable : other.Owner().GetComponents<ICollectable>())
        if (auto* pacing = PacingOf(*collectable)) pacing->ExitInteraction();
}

void Collector::Describe(engine::Schema<Collector>& s) {
    s.Field("onCollectEditorEvent", &Collector::onCollectEditorEvent);
}

}  // namespace Quenlo::Bank

ENGINE_REGISTER_TYPE(Quenlo::Bank::Collector, "Quenlo.Bank.Collector", Quenlo::Bank::TriggerTransactor)
