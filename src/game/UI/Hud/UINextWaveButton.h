// The HUD button that calls the next wave of customers at once, offered when the whole current wave has
// left and more waves remain today; and the one-off popup about a newly bought sector.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/ShowHideChildren.h"
#include "src/game/Singletons/EMarketPhase.h"
#include "src/game/Singletons/GlobalParameters.h"
#include "src/game/UI/HudButtonEvents.h"

namespace Quenlo::Tillbrook::Sectors {
// Used here only through a pointer, so the declaration is enough.
class BuyableSectorBehavior;
}

namespace Quenlo::Tillbrook::UI {

// Visibility is decided by CheckEnabledWaveButton and HideButtonOnClose; the click itself changes
// nothing on the button.
class UINextWaveButton : public ShowHideChildren {
public:
    engine::Ref<engine::ui::Button> nextWaveButton;
    engine::Ref<engine::ui::Text> waveSizeText;
    std::string sizeTextSuffix;
    engine::Ref<engine::TweenPlayer> openAnimation;
    engine::Ref<engine::TweenPlayer> closeAnimation;

    // A reference to the event in HudButtonEvents, not a second event: listeners added through
    // either name share one list.
    static inline engine::Event<>& OnNextWaveButtonPressed = HudButtonEvents::OnNextWaveButtonPressed;

    static Singletons::CustomerSpawnWaves& CustomerSpawnWaves();

    // Only announces the press. The button goes away when a later customer or phase event calls
    // Hide.
    void NextWaveButtonClick() { OnNextWaveButtonPressed.Invoke(); }
    // The parameters are there to match the event's signature.
    void CheckEnabledWaveButton(int32_t customersSpawned, int32_t customersLeftWave, int32_t customersLeftDay);
    void HideButtonOnClose(Singletons::EMarketPhase phase);
    void Show() override;
    void Hide() override;

    static void Describe(engine::Schema<UINextWaveButton>& s);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

// Keeps no record of having been shown, so each matching purchase opens it again.
class UIExpansionPopup : public ShowHideChildren {
public:
    engine::Ref<Quenlo::Bank::Resource> sector;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<Quenlo::Upgrades::Upgrade> marketUpgrade;
    // The level marketUpgrade must have when the sector is bought; the default 0 matches an
    // upgrade still at level 0.
    int32_t marketNumber = 0;

    void OnBeforeAnyExpansion(Sectors::BuyableSectorBehavior* buyableSector);

    static void Describe(engine::Schema<UIExpansionPopup>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine SubscribeAfterAFrame();
    // Takes no arguments, as the click listener needs, and calls the virtual Hide, so an override
    // in a derived class is respected.
    void HideVirtual() { Hide(); }
};

}  // namespace Quenlo::Tillbrook::UI
