/*
 * Pays a buyable in ticks, through TryBuy, from either the currency or an inventory. Entering a
 * trigger tries the first tick at once; later ticks come from Update over the remembered triggers
 * when useCache is set, or else from OnTriggerStay. Both later paths wait for the cooldown, which
 * TryBuy sets after a successful payment. Handlers and buyables may destroy objects along the way,
 * so references are checked again between calls.
 */
#include "src/Quenlo.Bank/Buyer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/physics/Collider.h"

namespace Quenlo::Bank {

void Buyer::TryBuy(IBuyable& buyable, engine::Transform& trigger) {
    Resource* currency = buyable.Currency();
    auto* pacing = PacingOf(buyable);
    if (!currency || !pacing) return;
    if (!useInventory && !Moves(currency)) return;
    // Paying from the inventory is bounded by what it holds of the currency.
    Inventory* purse = useInventory ? inventory.Get() : nullptr;
    const int32_t held = purse ? purse->GetAmountOf(currency) : currency->CurrentValue();
    if (held < 1) return;
    const int32_t value = static_cast<int32_t>(static_cast<float>(
        pacing->GetValueSpentPerInteraction(buyable.AmountSpentIdeallyEachInteraction(), buyable.TotalCost())));
    // The offer is capped by what is held, and Spend decides how much is taken. With 7 held and a
    // tick of 10, 7 is offered; if Spend takes 4, then 4 is paid and a currency is left at 3.
    const int32_t paid = buyable.Spend(std::min(held, value));
    if (paid < 1) return;
    // Reached when at least 1 was taken, so a refused payment starts no cooldown.
    currentTime = pacing->GetCooldownTime(buyable.TotalCost());
    OnBuy.Invoke(paid);
    OnAnyBuy.Invoke(this, paid);
    onBuyEditorEvent.Invoke(paid);
    if (purse)
        purse->Remove(currency, paid);
    else
        currency->SetCurrentValue(held - paid);
    if (useParticles && buyable.UseEffects()) currency->SpentEffects(&trigger);
}

void Buyer::Update() {
    // CoolingDown comes first so that it runs in each Update even with useCache off, when
    // OnTriggerStay reads currentTime.
    if (CoolingDown() || !useCache) return;
    for (size_t i = 0; i < buyableObjectsCache.size();) {
        auto* object = buyableObjectsCache[i].object.Get();
        if (!object) {
            // The next entry slides into this index, so i stays put.
            buyableObjectsCache.erase(buyableObjectsCache.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A copy: a tick may end the buyable, which may change what is remembered.
        auto buyables = buyableObjectsCache[i].buyables;
        for (auto& buyable : buyables)
            if (auto* live = buyable.Get()) TryBuy(*live, object->GetTransform());
        ++i;
    }
}

void Buyer::OnTriggerEnter(engine::Collider& other) {
    auto buyables = other.Owner().GetComponents<IBuyable>();
    if (buyables.empty()) return;
    if (useCache) {
        auto it = std::find_if(buyableObjectsCache.begin(), buyableObjectsCache.end(),
                               [&](const Remembered& r) { return r.object.Get() == &other.Owner(); });
        if (it == buyableObjectsCache.end())
            it = buyableObjectsCache.insert(buyableObjectsCache.end(), {&other.Owner(), {}});
        // Replaces the list, so entering again through another collider leaves one entry per
        // object.
        it->buyables.assign(buyables.begin(), buyables.end());
    }
    engine::Ref<engine::SceneObject> object(&other.Owner());
    for (auto* buyable : buyables) {
        // The enter event or EnterBuyable may destroy the buyable, so it is checked before each
        // further use.
        engine::Ref<IBuyable> alive(buyable);
        OnEnteredABuyable.Invoke(this, buyable);
        if (auto* pacing = alive ? PacingOf(*buyable) : nullptr) pacing->EnterInteraction();
        if (alive) buyable->EnterBuyable(this);
        if (alive && object) TryBuy(*buyable, object->GetTransform());
    }
}

void Buyer::OnTriggerStay(engine::Collider& other) {
    if (useCache || currentTime > 0.f) return;
    for (auto* buyable : other.Owner().GetComponents<IBuyable>()) TryBuy(*buyable, other.Owner().GetTransform());
}

void Buyer::OnTriggerExit(engine::Collider& other) {
    auto buyables = other.Owner().GetComponents<IBuyable>();
    if (!buyables.empty() && useCache)
        std::erase_if(buyableObjectsCache, [&](const Remembered& r) { return r.object.Get() == &other.Owner(); });
    for (auto* buyable : buyables) {
        engine::Ref<IBuyable> alive(buyable);
        OnExitOfBuyable.Invoke(this, buyable);
        if (alive) buyable->ExitBuyable(this);
        if (auto* pacing = alive ? PacingOf(*buyable) : nullptr) pacing->ExitInteraction();
    }
}

void Buyer::Describe(engine::Schema<Buyer>& s) {
    s.Field("useCache", &Buyer::useCache).Field("onBuyEditorEvent", &Buyer::onBuyEditorEvent);
}

}  // namespace Quenlo::Bank

ENGINE_REGISTER_TYPE(Quenlo::Bank::Buyer, "Quenlo.Bank.Buyer", Quenlo::Bank::TriggerTransactor)
