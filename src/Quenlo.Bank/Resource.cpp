/*
 * Changes an amount through one path: Gain, Spend and ResetResource go to SetCurrentValue, which
 * stores through SaveResource and then tells listeners. The amount is read back from the stored
 * settings, while currentValue only carries the number from SetCurrentValue to SaveResource. The
 * WithEffects methods wrap the change in a WaitingChange and pass it on as the callback of an
 * effect, so the amount moves on arrival.
 */
#include "src/Quenlo.Bank/Resource.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/storage/StoredSettings.h"
#include "src/Quenlo.Bank/Amounts.h"

namespace Quenlo::Bank {

void Resource::Describe(engine::Schema<Resource>& s) {
    s.Field("icon", &Resource::icon)
        .Field("initialValue", &Resource::initialValue)
        .Field("gainResourceEffect", &Resource::gainResourceEffect)
        .Field("spentResourceEffect", &Resource::spentResourceEffect)
        .Field("visualTransaction", &Resource::visualTransaction)
        .Field("components", &Resource::components)
        .Field("OnUpdateResourceEditorEvent", &Resource::OnUpdateResourceEditorEvent)
        .Field("OnGainResourceEditorEvent", &Resource::OnGainResourceEditorEvent)
        .Field("OnSpentResourceEditorEvent", &Resource::OnSpentResourceEditorEvent);
    s.Method("Gain", &Resource::Gain)
        .Method("Spend", &Resource::Spend)
        .Method("ResetResource", &Resource::ResetResource)
        .Method("SaveResource", &Resource::SaveResource);
}

int32_t Resource::CurrentValue() const { return engine::StoredSettings::Current().GetInt(SaveKey(), initialValue); }

void Resource::SetCurrentValue(int32_t value) {
    // Read first, because after SaveResource the settings already hold the new value.
    const int32_t old = CurrentValue();
    currentValue = value;
    SaveResource();
    OnUpdateResource.Invoke(old, value);
    OnAnyUpdateResource.Invoke(this, old, value);
    OnUpdateResourceEditorEvent.Invoke();
    // An equal value raises neither: 50 to 50 gives the update events alone.
    if (old < value)
        OnGainResourceEditorEvent.Invoke();
    else if (old > value)
        OnSpentResourceEditorEvent.Invoke();
}

void Resource::SaveResource() {
    auto& settings = engine::StoredSettings::Current();
    const std::string key = SaveKey();
    // The default is 0 here, not initialValue. With initialValue 100 and nothing stored, a gain of
    // 5 raises OnUpdateSave with 0 and 105 but OnUpdateResource with 100 and 105.
    const int32_t before = settings.GetInt(key, 0);
    settings.SetInt(key, currentValue);
    const int32_t after = settings.GetInt(key, 0);
    OnUpdateSave.Invoke(before, after);
    settings.Save();
}

void Resource::Gain(int32_t count) { SetCurrentValue(SaturatingAdd(CurrentValue(), count)); }

// Widened before the sign change, since the lowest 32-bit value has no positive counterpart in 32
// bits.
void Resource::Spend(int32_t count) { SetCurrentValue(SaturatingAdd(CurrentValue(), -static_cast<int64_t>(count))); }

void Resource::ResetResource() {
    SetCurrentValue(0);
    // Deleting comes last because the write above creates the key; from here CurrentValue gives
    // initialValue again.
    engine::StoredSettings::Current().DeleteKey(SaveKey());
}

namespace {
// Shared by every copy of the callback handed to an effect: the change happens exactly once, when the
// effect reports its arrival or, failing that, when the effect lets go of its last copy.
class WaitingChange {
public:
    WaitingChange(Resource& resource, int32_t count, bool gain) : resource_(&resource), count_(count), gain_(gain) {}
    // A copy would carry its own applied_ and make the change twice.
    WaitingChange(const WaitingChange&) = delete;
    WaitingChange& operator=(const WaitingChange&) = delete;
    ~WaitingChange() { Apply(); }

    void Apply() {
        if (applied_) return;
        // Set before the change, so an event handler that leads back into Apply does nothing.
        applied_ = true;
        Resource* resource = resource_.Get();
        if (!resource) {
            // Logged with its sign: a lost spend of 30 appears as -30.
            engine::Log::Warning("Bank: a resource was removed before its effect ended; a change of {} is lost",
                                 gain_ ? count_ : -static_cast<int64_t>(count_));
            return;
        }
        if (gain_)
            resource->Gain(count_);
        else
            resource->Spend(count_);
    }

private:
    engine::Ref<Resource> resource_;
    int32_t count_;
    bool gain_;
    bool applied_ = false;
};
}  // namespace

Resource::Action Resource::PendingChange(int32_t count, bool gain) {
    // Copying a std::function copies the lambda, so the copies share one object, and its
    // destructor runs when the last is gone.
    auto change = std::make_shared<WaitingChange>(*this, count, gain);
    return [change] { change->Apply(); };
}

// The sum is worked out on arrival, not now: from 100, waiting gains of 5 and 10 end at 115 in
// either order.
void Resource::GainWithEffects(int32_t count, engine::Transform* from) {
    GainEffects(from, PendingChange(count, true));
}

void Resource::SpentWithEffects(int32_t count, engine::Transform* to) { SpentEffects(to, PendingChange(count, false)); }

void Resource::GainEffects(engine::Transform* from) {
    auto* anchor = UIResourceComponent();
    auto* effect = GainEffect();
    if (effect && anchor && anchor->UITransform()) effect->Play(from, anchor->UITransform());
}

void Resource::GainEffects(engine::Transform* from, Action onFinished) {
    auto* anchor = UIResourceComponent();
    auto* effect = GainEffect();
    if (effect && anchor && anchor->UITransform())
        effect->Play(from, anchor->UITransform(), std::move(onFinished));
    else if (onFinished)
        onFinished();
}

void Resource::SpentEffects(engine::Transform* to) {
    auto* anchor = UIResourceComponent();
    auto* effect = SpentEffect();
    if (effect && anchor && anchor->UITransform()) effect->Play(anchor->UITransform(), to);
}

void Resource::SpentEffects(engine::Transform* to, Action onFinished) {
    auto* anchor = UIResourceComponent();
    auto* effect = SpentEffect();
    if (effect && anchor && anchor->UITransform())
        effect->Play(anchor->UITransform(), to, std::move(onFinished));
    else if (onFinished)
        onFinished();
}

// The type is qualified because inside Resource the bare name means this method. A destroyed
// component empties the cached reference and leads to a new search.
Quenlo::Bank::UIResourceComponent* Resource::UIResourceComponent() {
    if (auto* cached = uIResourceComponent.Get()) return cached;
    uIResourceComponent.Reset(GetComponent<Quenlo::Bank::UIResourceComponent>());
    return uIResourceComponent.Get();
}

}  // namespace Quenlo::Bank

ENGINE_REGISTER_TYPE(Quenlo::Bank::Resource, "Quenlo.Bank.Resource", engine::DataAsset)
