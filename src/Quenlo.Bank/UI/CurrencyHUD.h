// HUD counters: a resource's amount as text, counted linearly to each new amount on the scaled clock. Their
// icon is the resource's HUD anchor, which coin effects fly to and from. `ResourceHUD` is the same counter
// under the resource names.
#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quenlo::Bank {
class Resource;
}

namespace Quenlo::Bank::UI {

class HUDCounter : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> text;
    float animationTime = 1.f;  // 0 shows each new amount at once
    engine::Ref<Quenlo::Bank::Resource> resource;
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::Animator> coinPopupAnimator;
    bool hideWhenEmpty = true;
    bool useKiloFormatting = true;
    engine::Event<int32_t> OnAdd;  // the amount added by an animated rise

    static inline const int32_t Pop = engine::Animator::StringToHash("Pop");

    void SetAnimationTime(float time) { animationTime = time; }
    void Changed(int32_t oldValue, int32_t newValue);
    void UpdateText(int32_t value);
    void AnimateChange(int32_t from, int32_t to, float time);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CountUp(int32_t from, int32_t to, float time);
    Quenlo::Bank::Resource* subscribed_ = nullptr;
};

class CurrencyHUD : public HUDCounter {
public:
    engine::Event<int32_t>& OnCurrencyAdd = OnAdd;
    void CurrencyChanged(int32_t oldValue, int32_t newValue) { Changed(oldValue, newValue); }
    static void Describe(engine::Schema<CurrencyHUD>& s);
};

class ResourceHUD : public HUDCounter {
public:
    engine::Event<int32_t>& OnResourceAdd = OnAdd;
    void ResourceChanged(int32_t oldValue, int32_t newValue) { Changed(oldValue, newValue); }
    static void Describe(engine::Schema<ResourceHUD>& s);
};

}  // namespace Quenlo::Bank::UI
