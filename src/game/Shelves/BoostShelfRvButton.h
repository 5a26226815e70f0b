// The world-space button in front of an exotic shelf that starts its boost: free the first time, then
// through a rewarded video.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "src/Quenlo.Utils/RequiresParent.h"

namespace Quenlo::Monetizations {
class RewardVideoAd;
}
namespace Quenlo::Tillbrook {
class BoostShelfButton;
}
namespace Quenlo::Tillbrook::UI {
class SpawnIndicatorInCanvas;
}

namespace Quenlo::Tillbrook::Shelves {

class ShelfBoost;

// Holds references to objects it does not own, each fetched again through Get and tested before
// use, since any of them may be absent.
class BoostShelfRvButton : public Quenlo::Utils::RequiresParent<ShelfBoost> {
public:
    engine::Ref<Quenlo::Monetizations::RewardVideoAd> rewardVideoAd;

    // Class-wide: raised after a press on either path, once the indicator has been found, and
    // carries no hint of which shelf was pressed.
    static inline engine::Event<> OnBoostShelfButtonPressed;

    void Show();
    void Hide();
    void BoostButtonPressed();
    UI::SpawnIndicatorInCanvas* IndicatorSpawn() const { return indicatorSpawn.Get(); }
    BoostShelfButton* IndicatorButton() const { return indicatorButton.Get(); }

    static void Describe(engine::Schema<BoostShelfRvButton>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<UI::SpawnIndicatorInCanvas> indicatorSpawn;
    engine::Ref<BoostShelfButton> indicatorButton;
    // The boost and the clicked button are kept apart from the lookups in Start purely so
    // OnDestroy can detach the handlers from them.
    engine::Ref<ShelfBoost> subscribedBoost;
    engine::Ref<engine::ui::Button> clickButton;
};

}  // namespace Quenlo::Tillbrook::Shelves
