// The older twin of Resource: an amount under the same "Bank_" key scheme, with its registry that carries
// the class-wide currency events some stations and buttons still hear. It plays no effects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/render/Texture.h"
#include "src/Quenlo.Bank/TransationEffect.h"
#include "src/Quenlo.Bank/VisualTransactionVariation.h"

namespace Quenlo::Bank {

class Currencies;

class Currency : public engine::DataAsset {
public:
    using UpdateCurrencyEvent = engine::Event<int32_t, int32_t>;

    UpdateCurrencyEvent OnUpdateCurrency;  // old, new
    UpdateCurrencyEvent OnUpdateSave;      // stored before, stored after
    engine::Ref<engine::Sprite> icon;
    // The registry told of changes; without one, its events are skipped and SetCurrentValue logs
    // an error.
    engine::Ref<Currencies> currencies;
    int32_t initialValue = 0;
    engine::Ref<Effects::TransationEffect> gainCurrencyEffect;
    engine::Ref<Effects::TransationEffect> spentCurrencyEffect;
    engine::Ref<VisualTransactionVariation> visualTransaction;
    engine::Ref<engine::SceneObject> UITransform;
    engine::AuthoredEvent<> OnUpdateCurrencyEditorEvent;
    engine::AuthoredEvent<> OnGainCurrencyEditorEvent;
    engine::AuthoredEvent<> OnSpentCurrencyEditorEvent;
    // The value SetCurrentValue last wrote, and what SaveCurrency stores. CurrentValue does not
    // read it, so assigning it alone changes no reading until a save.
    int32_t currentValue = 0;

    static void Describe(engine::Schema<Currency>& s);

    // An asset named Gold is stored as Bank_Gold, so renaming the asset leaves its old amount
    // behind, and two assets of one name share an amount.
    std::string SaveKey() const { return "Bank_" + Name(); }
    int32_t CurrentValue() const;
    void SetCurrentValue(int32_t value);
    engine::Sprite* Icon() const { return icon.Get(); }
    Effects::TransationEffect* GainEffect() const { return gainCurrencyEffect.Get(); }
    Effects::TransationEffect* SpentEffect() const { return spentCurrencyEffect.Get(); }
    VisualTransactionVariation* VisualTransaction() const { return visualTransaction.Get(); }

    // Sets the link and the starting amount in memory; a value already stored still wins over
    // initial.
    void Initialize(Currencies* registry, int32_t initial);
    void SaveCurrency();
    // Writes 0, then deletes the stored key.
    void ResetCurrency();
    void Gain(int32_t count);
    void Spend(int32_t count);

private:
    Currencies* Registry();
};

// Groups currencies and relays their changes; a currency reaches it through its own reference, not
// through this list.
class Currencies : public engine::DataAsset {
public:
    using UpdateAnyCurrencyEvent = engine::Event<int32_t, int32_t>;
    using UpdateCurrencyEvent = engine::Event<Currency*, int32_t, int32_t>;

    std::vector<engine::Ref<Currency>> currencies;
    engine::AuthoredEvent<> OnUpdateCurrency;
    // Raised by Currency::Gain, not by SetCurrentValue, so a direct set to a higher amount leaves
    // it silent.
    engine::AuthoredEvent<> OnGainCurrency;
    engine::AuthoredEvent<> OnSpentCurrency;
    // Shared by all registries, and raised even for a currency with no registry.
    static inline UpdateAnyCurrencyEvent OnAnyCurrencyUpdate;  // old, new
    static inline UpdateCurrencyEvent OnCustomCurrencyUpdate;  // currency, old, new

    std::vector<engine::Ref<Currency>>& List() { return currencies; }
    // Does not check for duplicates or set the currency's own registry reference;
    // Currency::Initialize does the latter.
    void AddCurrencyToList(Currency* currency) { currencies.emplace_back(currency); }

    static void Describe(engine::Schema<Currencies>& s);
};

}  // namespace Quenlo::Bank
