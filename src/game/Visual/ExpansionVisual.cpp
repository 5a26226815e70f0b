/*
 * Keeps an expansion site's visuals in step with money spent, market phase and purchases, and
 * reveals a popup when the site expands. ExpansionVisual subscribes in SetUp to two static events
 * and two events of its own site; phase changes and purchases both lead to CheckConstructionArea,
 * and payments to WriteCoinText. BuyableShelfTextPopup binds one frame after Start, or destroys
 * itself if the expansion was bought before. Both react to the site's OnAboutToExpand and
 * unsubscribe when destroyed.
 */
#include "src/game/Visual/ExpansionVisual.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/QenNumberExtensions.h"
#include "src/game/Singletons/ExpansionManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"

namespace Quenlo::Tillbrook::Visual {

using Interactables::ExpansionBuyable;
using Singletons::EMarketPhase;
using Singletons::ExpansionManager;
using Singletons::MarketPhaseManager;

void ExpansionVisual::SetUp() {
    TypedAnimatorVisualBase::SetUp();
    // These two events are static and outlive any one site, so OnDestroy has to remove both
    // handlers even when the parent is gone.
    MarketPhaseManager::OnMarketPhaseChanged.Add(this, &ExpansionVisual::PhaseChanged);
    ExpansionManager::OnAnyExpansionBought.Add(this, &ExpansionVisual::CheckConstructionArea);
    // Shown whatever the options say; they are first consulted at the next phase change or
    // purchase.
    if (auto* area = constructionArea.Get()) area->SetActive(true);
    if (auto* site = parentComponent.Get()) {
        site->OnAboutToExpand.Add(this, &ExpansionVisual::AboutToExpand);
        site->OnMoneySpentChanged.Add(this, &ExpansionVisual::MoneySpentChanged);
        // The event reports only later payments, so the starting cost is written here.
        WriteCoinText(site->CostRemaining());
    }
}

void ExpansionVisual::OnDestroy() {
    MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &ExpansionVisual::PhaseChanged);
    ExpansionManager::OnAnyExpansionBought.Remove(this, &ExpansionVisual::CheckConstructionArea);
    if (auto* site = parentComponent.Get()) {
        site->OnAboutToExpand.Remove(this, &ExpansionVisual::AboutToExpand);
        site->OnMoneySpentChanged.Remove(this, &ExpansionVisual::MoneySpentChanged);
    }
}

void ExpansionVisual::CheckConstructionArea() {
    auto* area = constructionArea.Get();
    if (!area) return;
    // Each option adds one reason to show the area, and one reason is enough. With only the day
    // option on, the area shows in the Closed phase and hides in any other.
    const bool night = hideConstructionAreaInTheDay && MarketPhaseManager::IsInPhase(EMarketPhase::Closed);
    const bool unlocked =
        hideConstructionAreaIfExpansionNotUnlocked && ExpansionManager::IsExpansionUnlocked(parentComponent.Get());
    area->SetActive(night || unlocked);
}

void ExpansionVisual::AboutToExpand() {
    if (auto* a = Animator()) a->SetBool(OpenHash, true);
    if (auto* vfx = expansionVfx.Get()) vfx->SetActive(true);
    if (auto* area = constructionArea.Get()) area->SetActive(false);
}

void ExpansionVisual::MoneySpentChanged(int32_t, int32_t costRemaining) { WriteCoinText(costRemaining); }

void ExpansionVisual::WriteCoinText(int32_t costRemaining) {
    if (auto* label = expansionCoinText.Get())
        label->text = coinTextPrefix + QenNumberExtensions::KiloFormat(costRemaining);
}

void ExpansionVisual::ValidateInEditor() {
    auto* label = expansionCoinText.Get();
    auto* parent = GetTransform().Parent();
    if (!autoRotateText || !label) return;
    // The heading read in 0..360, so a turn of -90 reads 270.
    float a = std::fmod(parent ? parent->EulerAngles().y : 0.f, 360.f);
    // fmod keeps the dividend's sign, so a negative heading comes out between -360 and 0 and needs
    // one full turn added.
    if (a < 0.f) a += 360.f;
    // Both bands include their ends. A parent at 270 falls in the second, giving the label a y of
    // 90; one at 180 falls in neither, giving 0, as does having no parent.
    const bool across = (a >= 45.f && a <= 175.f) || (a >= 265.f && a <= 315.f);
    label->GetTransform().SetEulerAngles({90.f, 0.f, across ? 90.f : 0.f});
}

void ExpansionVisual::Describe(engine::Schema<ExpansionVisual>& s) {
    s.Field("hideConstructionAreaInTheDay", &ExpansionVisual::hideConstructionAreaInTheDay)
        .Field("hideConstructionAreaIfExpansionNotUnlocked",
               &ExpansionVisual::hideConstructionAreaIfExpansionNotUnlocked)
        .Field("constructionArea", &ExpansionVisual::constructionArea)
        .Field("expansionVfx", &ExpansionVisual::expansionVfx)
        .Field("expansionCoinText", &ExpansionVisual::expansionCoinText)
        .Field("autoRotateText", &ExpansionVisual::autoRotateText)
        .Field("coinTextPrefix", &ExpansionVisual::coinTextPrefix);
}

void BuyableShelfTextPopup::Start() { StartRoutine(WaitThenBind()); }

engine::Routine BuyableShelfTextPopup::WaitThenBind() {
    co_await engine::NextFrame{};
    auto* site = ParentComponent();
    if (!site) co_return;
    if (site->HasBoughtExpansionBefore()) {
        // Nothing is left to announce, so the whole object goes and bound stays false.
        if (auto* rt = engine::Runtime::CurrentOrNull()) rt->Destroy(&Owner());
        co_return;
    }
    site->OnAboutToExpand.Add(this, &BuyableShelfTextPopup::Show);
    bound = true;
}

void BuyableShelfTextPopup::OnDestroy() {
    // Unbinds only if the routine got as far as binding; a popup destroyed during its first frame,
    // or because of an earlier purchase, has nothing to remove.
    if (auto* site = parentComponent.Get(); site && bound)
        site->OnAboutToExpand.Remove(this, &BuyableShelfTextPopup::Show);
}

void BuyableShelfTextPopup::Show() {
    // Detaching comes before activation, so the children wake up outside the site's hierarchy.
    if (unparentOnPlayAnimation) GetTransform().SetParent(nullptr, true);
    const auto children = GetTransform().Children();  // a copy: activation may run code
    for (auto* child : children) child->Owner().SetActive(true);
    auto* rt = engine::Runtime::CurrentOrNull();
    if (destroyAfterShowing && rt) rt->Destroy(&Owner(), destroyTimer);
}

void BuyableShelfTextPopup::Describe(engine::Schema<BuyableShelfTextPopup>& s) {
    s.Field("unparentOnPlayAnimation", &BuyableShelfTextPopup::unparentOnPlayAnimation)
        .Field("destroyAfterShowing", &BuyableShelfTextPopup::destroyAfterShowing)
        .Field("destroyTimer", &BuyableShelfTextPopup::destroyTimer);
}

}  // namespace Quenlo::Tillbrook::Visual

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::ExpansionVisual, "Quenlo.Tillbrook.Visual.ExpansionVisual",
                     Quenlo::Tillbrook::AnimatorVisualBase)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::BuyableShelfTextPopup, "Quenlo.Tillbrook.Visual.BuyableShelfTextPopup",
                     engine::Behaviour)
