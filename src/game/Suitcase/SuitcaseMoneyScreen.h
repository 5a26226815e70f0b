// The suitcase's full-screen offer: shown while the player stands at a suitcase, with Collect (watch the
// video) and Miss-it (drop every live suitcase), and the newest suitcase's reward.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/game/UI/Hud/ScreenUI.h"

namespace Quenlo::Monetizations {
class RewardVideoAd;
}

namespace Quenlo::Tillbrook::Suitcase {

class SuitcaseMoneyScreen : public UI::ScreenUI {
public:
    engine::Ref<engine::ui::Button> collectButton;
    engine::Ref<engine::ui::Button> missItButton;
    engine::Ref<Quenlo::Monetizations::RewardVideoAd> suitcaseAd;
    engine::Ref<engine::ui::Text> valueText;
    std::string valueTextPrefix = "<sprite=0>";

    static inline engine::Event<> OnMissIt;
    static inline engine::Event<> OnCollect;
    static inline engine::Event<> OnShow;
    static inline engine::Event<> OnHide;

    void CollectButtonClick();
    void MissItButtonClick();
    void ChangeValue(float value);
    void SetUp() override;
    void Show() override;
    void Hide() override;

    static void Describe(engine::Schema<SuitcaseMoneyScreen>& s);

protected:
    void OnDestroy() override;

private:
    void Subscribe(bool add);
    void SetChildrenActive(bool active);
    // A suitcase swept away under the player gives no trigger exit, so its removal is checked here.
    void SuitcaseDespawned();

    bool subscribed = false;
};

}  // namespace Quenlo::Tillbrook::Suitcase
