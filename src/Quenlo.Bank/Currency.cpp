/*
 * Keeps an amount in the stored settings and tells listeners about changes to it. Gain, Spend and
 * ResetCurrency go through SetCurrentValue, which saves first and then raises the update events of
 * the currency, its registry and the class. Reads come from the store rather than from
 * currentValue.
 */
#include "src/Quenlo.Bank/Currency.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/storage/StoredSettings.h"
#include "src/Quenlo.Bank/Amounts.h"

namespace Quenlo::Bank {

void Currency::Describe(engine::Schema<Currency>& s) {
    s.Field("icon", &Currency::icon)
        .Field("currencies", &Currency::currencies)
        .Field("initialValue", &Currency::initialValue)
        .Field("gainCurrencyEffect", &Currency::gainCurrencyEffect)
        .Field("spentCurrencyEffect", &Currency::spentCurrencyEffect)
        .Field("visualTransaction", &Currency::visualTransaction)
        .Field("UITransform", &Currency::UITransform)
        .Field("OnUpdateCurrencyEditorEvent", &Currency::OnUpdateCurrencyEditorEvent)
        .Field("OnGainCurrencyEditorEvent", &Currency::OnGainCurrencyEditorEvent)
        .Field("OnSpentCurrencyEditorEvent", &Currency::OnSpentCurrencyEditorEvent);
    s.Method("Gain", &Currency::Gain)
        .Method("Spend", &Currency::Spend)
        .Method("ResetCurrency", &Currency::ResetCurrency);
}

// Falls back to initialValue while nothing is stored under the key.
int32_t Currency::CurrentValue() const { return engine::StoredSettings::Current().GetInt(SaveKey(), initialValue); }

Currencies* Currency::Registry() {
    Currencies* registry = currencies.Get();
    if (!registry) engine::Log::Error("{}: no currencies registry is set; its lists are skipped", Name());
    return registry;
}

void Currency::SetCurrentValue(int32_t value) {
    // Read before saving, since the save overwrites the stored value it comes from.
    const int32_t old = CurrentValue();
    currentValue = value;
    SaveCurrency();
    OnUpdateCurrency.Invoke(old, value);
    OnUpdateCurrencyEditorEvent.Invoke();
    if (Currencies* registry = Registry()) registry->OnUpdateCurrency.Invoke();
    Currencies::OnAnyCurrencyUpdate.Invoke(old, value);
    Currencies::OnCustomCurrencyUpdate.Invoke(this, old, value);
    // An unchanged value raises the update events above but neither of these.
    if (old < value)
        OnGainCurrencyEditorEvent.Invoke();
    else if (old > value)
        OnSpentCurrencyEditorEvent.Invoke();
}

void Currency::SaveCurrency() {
    auto& settings = engine::StoredSettings::Current();
    const std::string key = SaveKey();
    // The fallback here is 0, not initialValue: a first gain of 5 on an initial 100 reports 0 and
    // 105 here, while OnUpdateCurrency gets 100 and 105.
    const int32_t before = settings.GetInt(key, 0);
    settings.SetInt(key, currentValue);
    OnUpdateSave.Invoke(before, settings.GetInt(key, 0));
    settings.Save();
}

void Currency::Initialize(Currencies* registry, int32_t initial) {
    currencies.Reset(registry);
    initialValue = initial;
}

void Currency::ResetCurrency() {
    SetCurrentValue(0);
    // Listeners have heard 0 by now; with the key gone, the next read gives initialValue.
    engine::StoredSettings::Current().DeleteKey(SaveKey());
}

void Currency::Gain(int32_t count) {
    SetCurrentValue(SaturatingAdd(CurrentValue(), count));
    // Registry() is bypassed here because SetCurrentValue has already logged a missing one.
    if (Currencies* registry = currencies.Get()) registry->OnGainCurrency.Invoke();
}

void Currency::Spend(int32_t count) {
    // Widened before negation, because the lowest int32 has no positive counterpart. The result
    // may go below zero: 10 less 15 stores -5.
    SetCurrentValue(SaturatingAdd(CurrentValue(), -static_cast<int64_t>(count)));
    if (Currencies* registry = currencies.Get()) registry->OnSpentCurrency.Invoke();
}

void Currencies::Describe(engine::Schema<Currencies>& s) {
    s.Field("currencies", &Currencies::currencies)
        .Field("OnUpdateCurrency", &Currencies::OnUpdateCurrency)
        .Field("OnGainCurrency", &Currencies::OnGainCurrency)
        .Field("OnSpentCurrency", &Currencies::OnSpentCurrency);
}

}  // namespace Quenlo::Bank

ENGINE_REGISTER_TYPE(Quenlo::Bank::Currency, "Quenlo.Bank.Currency", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Bank::Currencies, "Quenlo.Bank.Currencies", engine::DataAsset)
