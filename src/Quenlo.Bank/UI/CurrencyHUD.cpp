/*
 * Shows a resource's value as text and follows its changes, either at once or by counting towards
 * the new value. Awake subscribes and offers the counter's image as the target for coin effects,
 * Start writes the first value, and OnDestroy unsubscribes. CurrencyHUD and ResourceHUD expose the
 * same counter, with different names for its text and hiding fields.
 */
#include "src/Quenlo.Bank/UI/CurrencyHUD.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/ResourceComponent.h"
#include "src/Quenlo.Utils/QenNumberExtensions.h"

namespace Quenlo::Bank::UI {

void HUDCounter::Awake() {
    Resource* counted = resource.Get();
    if (!counted) return engine::Log::Error("{}: the HUD counter has no resource", Owner().Name());
    if (auto* anchor = counted->UIResourceComponent())
        anchor->SetUITransform(image ? &image->GetTransform() : nullptr);
    else
        engine::Log::Error("{}: the resource {} has no UIResourceComponent, so no coin effect can reach its counter",
                           Owner().Name(), counted->Name());
    counted->OnUpdateResource.Add(this, &HUDCounter::Changed);
    // A plain pointer, so OnDestroy uses it only while the reference still yields the same
    // resource.
    subscribed_ = counted;
    if (image) image->sprite.Reset(counted->Icon());
}

void HUDCounter::Start() {
    if (Resource* counted = resource.Get()) UpdateText(counted->CurrentValue());
}

void HUDCounter::OnDestroy() {
    // The resource may have gone first (a destroyed asset counts as absent).
    if (subscribed_ && resource.Get() == subscribed_) subscribed_->OnUpdateResource.Remove(this, &HUDCounter::Changed);
    subscribed_ = nullptr;
}

void HUDCounter::UpdateText(int32_t value) {
    auto& owner = Owner();
    // Hiding leaves the subscription in place, so a later positive value can show the counter
    // again.
    if (hideWhenEmpty && owner.ActiveSelf() != (value > 0)) owner.SetActive(value > 0);
    if (auto* label = text.Get())
        label->text = useKiloFormatting ? QenNumberExtensions::KiloFormat(value) : std::to_string(value);
}

void HUDCounter::Changed(int32_t oldValue, int32_t newValue) {
    // A time of 0 turns off the counting and also OnAdd, which otherwise reports rises only: 10 to
    // 15 sends 5.
    if (animationTime != 0.f) {
        if (newValue > oldValue) OnAdd.Invoke(static_cast<int32_t>(static_cast<int64_t>(newValue) - oldValue));
        AnimateChange(oldValue, newValue, animationTime);
    } else {
        UpdateText(newValue);
    }
    if (auto* animator = coinPopupAnimator.Get()) animator->SetTrigger(Pop);
}

void HUDCounter::AnimateChange(int32_t from, int32_t to, float time) {
    // No routine is started on an inactive object; the final value is written directly, which also
    // shows a counter that was hidden for being empty.
    if (!Owner().ActiveInHierarchy()) return UpdateText(to);
    // A count still running would keep writing its own values over the new ones.
    StopAllRoutines();
    StartRoutine(CountUp(from, to, time));
}

engine::Routine HUDCounter::CountUp(int32_t from, int32_t to, float time) {
    const double start = engine::Time::TimeSinceStartDouble();
    UpdateText(from);
    double elapsed = 0.0;
    while (elapsed < time) {
        co_await engine::NextFrame{};
        elapsed = engine::Time::TimeSinceStartDouble() - start;
        if (elapsed >= time) break;
        const double t = std::clamp(elapsed / time, 0.0, 1.0);
        // Linear and worked out in double, so a wide range cannot overflow: from 100 to 200, a
        // quarter of the way through, shows 125.
        UpdateText(static_cast<int32_t>(from + (static_cast<double>(to) - from) * t));
    }
    // Ends on the exact target, also when a negative time skipped the loop.
    UpdateText(to);
}

namespace {
// One counter under two sets of names.
template <class T>
void DescribeCounter(engine::Schema<T>& s, const char* textName, const char* hideName) {
    s.Field(textName, &HUDCounter::text)
        .Field("animationTime", &HUDCounter::animationTime)
        .Field("resource", &HUDCounter::resource)
        .Field("image", &HUDCounter::image)
        .Field("coinPopupAnimator", &HUDCounter::coinPopupAnimator)
        .Field(hideName, &HUDCounter::hideWhenEmpty)
        .Field("useKiloFormatting", &HUDCounter::useKiloFormatting);
    s.Method("SetAnimationTime", &HUDCounter::SetAnimationTime);
}
}  // namespace

void CurrencyHUD::Describe(engine::Schema<CurrencyHUD>& s) {
    DescribeCounter(s, "currencyText", "hideWhenEmptyCurrency");
}

void ResourceHUD::Describe(engine::Schema<ResourceHUD>& s) {
    DescribeCounter(s, "resourceText", "hideWhenEmptyResource");
}

}  // namespace Quenlo::Bank::UI

ENGINE_REGISTER_TYPE(Quenlo::Bank::UI::CurrencyHUD, "Quenlo.Bank.UI.CurrencyHUD", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Bank::UI::ResourceHUD, "Quenlo.Bank.UI.ResourceHUD", engine::Behaviour)
