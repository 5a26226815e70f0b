/*
 * Keeps a HUD badge in step with the market phase and the customer count. A phase event picks the
 * image, the label's visibility and the animator state, and customer events then refresh only the
 * number. Both handlers are attached in SetUp and detached in OnDestroy, because the events are
 * static.
 */
#include "src/game/UI/Hud/UIMarketPhase.h"

#include <fmt/format.h>

#include "engine/core/Types.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"

namespace Quenlo::Tillbrook::UI {

using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

void UIMarketPhase::SetUp() {
    ScreenUI::SetUp();
    animator.Reset(GetComponent<engine::Animator>());
    MarketPhaseManager::OnMarketPhaseChanged.Add(this, &UIMarketPhase::UpdatePhaseUI);
    Customers::CustomersManager::OnCustomersChanged.Add(this, &UIMarketPhase::UpdateCustomerCounter);
}

void UIMarketPhase::OnDestroy() {
    MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &UIMarketPhase::UpdatePhaseUI);
    Customers::CustomersManager::OnCustomersChanged.Remove(this, &UIMarketPhase::UpdateCustomerCounter);
}

void UIMarketPhase::UpdatePhaseUI(EMarketPhase phase) {
    // With no phase the whole badge goes, and the images and text keep their last state until the
    // next real phase.
    if (phase == EMarketPhase::None) {
        Hide();
        return;
    }
    Show();
    const bool open = phase == EMarketPhase::Open;
    // Exactly one of the two looks is enabled; every phase other than Open and None gets the
    // closed one.
    if (auto* image = openPhaseImage.Get()) image->SetEnabled(open);
    if (auto* image = closedPhaseImage.Get()) image->SetEnabled(!open);
    if (auto* label = customerCounterText.Get()) {
        label->SetEnabled(open);
        auto* customers = Customers::CustomersManager::Instance();
        // Filled here too, so the label is right before the next customer event. At least two
        // digits are written: 7 gives "07", 123 stays "123", and a missing manager gives "00".
        label->text = fmt::format("{:02}", customers ? customers->CustomersLeftToSpawnThisDay() : 0);
    }
    if (auto* a = animator.Get()) a->SetBool(Open, open);
}

// The first two counts are ignored. The text is written even while the label is disabled.
void UIMarketPhase::UpdateCustomerCounter(int32_t, int32_t, int32_t customersBeforeClose) {
    if (auto* label = customerCounterText.Get()) label->text = fmt::format("{:02}", customersBeforeClose);
}

void UIMarketPhase::Describe(engine::Schema<UIMarketPhase>& s) {
    s.Field("customerCounterText", &UIMarketPhase::customerCounterText)
        .Field("openPhaseImage", &UIMarketPhase::openPhaseImage)
        .Field("closedPhaseImage", &UIMarketPhase::closedPhaseImage);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UIMarketPhase, "Quenlo.Tillbrook.UI.UIMarketPhase",
                     Quenlo::Tillbrook::UI::ScreenUI)
