// The suitcase's world-anchored offer button: an indicator over the suitcase, shown while the player stands
// at it, with the reward on its label; a tap asks for the suitcase video.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Utils/RequiresParent.h"
#include "src/game/Suitcase/Suitcase.h"

namespace Quenlo::Monetizations {
class RewardVideoAd;
}
namespace Quenlo::Tillbrook::UI {
class SpawnIndicatorInCanvas;
}

namespace Quenlo::Tillbrook::Suitcase {

// Marks the value label of the indicator's button.
class RvButtonValueText : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> text;

    engine::ui::Text* Text();

    static void Describe(engine::Schema<RvButtonValueText>& s);
};

class SuitcaseRvButton : public Quenlo::Utils::RequiresParent<Suitcase> {
public:
    engine::Ref<Quenlo::Monetizations::RewardVideoAd> suitcaseAd;
    std::string valueTextPrefix;
    bool useKiloFormatter = true;

    void SuitcaseAdButtonPressed();
    void Show();
    void Hide();
    UI::SpawnIndicatorInCanvas* IndicatorSpawn() const { return indicatorSpawn.Get(); }
    engine::ui::Button* IndicatorButton() const { return indicatorButton.Get(); }
    engine::ui::Text* ValueText() const { return valueText.Get(); }

    static void Describe(engine::Schema<SuitcaseRvButton>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<UI::SpawnIndicatorInCanvas> indicatorSpawn;
    engine::Ref<engine::ui::Button> indicatorButton;
    engine::Ref<engine::ui::Text> valueText;
    engine::Ref<Suitcase> subscribedSuitcase;
};

}  // namespace Quenlo::Tillbrook::Suitcase
