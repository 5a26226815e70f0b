// A countable kind (money, each product, each sector): a 32-bit amount kept only in the stored settings
// under "Bank_" + the asset's name, its change events in three layers, its effects and its data components.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/render/Texture.h"
#include "src/Quenlo.Bank/ResourceComponent.h"
#include "src/Quenlo.Bank/TransationEffect.h"
#include "src/Quenlo.Bank/VisualTransactionVariation.h"

namespace engine {
class Transform;
}

namespace Quenlo::Bank {

class Resource : public engine::DataAsset {
public:
    using UpdateResourceEvent = engine::Event<int32_t, int32_t>;
    using StaticUpdateResourceEvent = engine::Event<Resource*, int32_t, int32_t>;
    using Action = std::function<void()>;

    UpdateResourceEvent OnUpdateResource;                         // old, new
    static inline StaticUpdateResourceEvent OnAnyUpdateResource;  // resource, old, new
    UpdateResourceEvent OnUpdateSave;                             // stored before, stored after
    engine::Ref<engine::Sprite> icon;
    int32_t initialValue = 0;
    engine::Ref<Effects::TransationEffect> gainResourceEffect;
    engine::Ref<Effects::TransationEffect> spentResourceEffect;
    engine::Ref<VisualTransactionVariation> visualTransaction;
    std::vector<engine::Ref<ResourceComponent>> components;
    engine::Ref<Quenlo::Bank::UIResourceComponent> uIResourceComponent;  // cache, not authored
    engine::AuthoredEvent<> OnUpdateResourceEditorEvent;
    engine::AuthoredEvent<> OnGainResourceEditorEvent;
    engine::AuthoredEvent<> OnSpentResourceEditorEvent;
    int32_t currentValue = 0;  // the amount being written

    static void Describe(engine::Schema<Resource>& s);

    std::string SaveKey() const { return "Bank_" + Name(); }
    // Read from the stored settings on every call; `initialValue` while nothing is stored.
    int32_t CurrentValue() const;
    // Stores, flushes, then raises the change events (also when the value is unchanged).
    void SetCurrentValue(int32_t value);

    engine::Sprite* Icon() const { return icon.Get(); }
    Effects::TransationEffect* GainEffect() const { return gainResourceEffect.Get(); }
    Effects::TransationEffect* SpentEffect() const { return spentResourceEffect.Get(); }
    VisualTransactionVariation* VisualTransaction() const { return visualTransaction.Get(); }
    const std::vector<engine::Ref<ResourceComponent>>& Components() const { return components; }

    // No lower bound: callers test CurrentValue before they spend. The sum saturates at the 32-bit range.
    void Gain(int32_t count);
    void Spend(int32_t count);

    // The change waits for the effect's arrival; it is applied at once when there is no effect or HUD
    // anchor, and also when the effect is torn down before it arrives.
    void GainWithEffects(int32_t count, engine::Transform* from);
    void SpentWithEffects(int32_t count, engine::Transform* to);

    // Effects only; the amount is not touched. Without an effect or anchor nothing plays and `onFinished`
    // runs at once.
    void GainEffects(engine::Transform* from);
    void GainEffects(engine::Transform* from, Action onFinished);
    void SpentEffects(engine::Transform* to);
    void SpentEffects(engine::Transform* to, Action onFinished);

    // Writes 0 with every event of a write, then deletes the stored key.
    void ResetResource();
    // Stores `currentValue`, raises OnUpdateSave and flushes the stored settings.
    void SaveResource();
    void Initialize(int32_t initial) { initialValue = initial; }
    void Add(ResourceComponent* component) { components.emplace_back(component); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.Get())) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& component) const {
        component = GetComponent<T>();
        return component != nullptr;
    }
    template <class T>
    T* GetComponent(std::string_view componentName) const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.Get()); t && t->Name() == componentName) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(std::string_view componentName, T*& component) const {
        component = GetComponent<T>(componentName);
        return component != nullptr;
    }

    // The HUD anchor: cached once found; looked up again while none exists.
    Quenlo::Bank::UIResourceComponent* UIResourceComponent();

    // A callback that applies the change once, on its first call or when the last copy is released: what an
    // effect that pays on arrival is handed, so a torn-down effect loses no money.
    Action PendingChange(int32_t count, bool gain);
};

}  // namespace Quenlo::Bank
