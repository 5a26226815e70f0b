// The road map of markets: a popup with the map picture of the current level, its per-market icons and
// arrows, and the HUD button that offers it while a next market exists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/Quenlo.Utils/RequiresParent.h"
#include "src/game/ShowHideChildren.h"

namespace Quenlo::Tillbrook::NewMarkets {

class NewMarketPopup : public ShowHideChildren {
public:
    engine::Ref<engine::ui::Image> roadmapImage;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<Quenlo::Upgrades::SpriteAttribute> spriteAttribute;
    engine::Ref<Quenlo::Upgrades::Upgrade> upgrade;
    engine::Ref<Quenlo::Utils::GameEvent> marketPopupShown;
    engine::Ref<Quenlo::Utils::GameEvent> marketPopupHidden;

    static inline engine::Event<> OnNewMarketPopupShown;
    static inline engine::Event<> OnNewMarketPopupHidden;

    using ShowHideChildren::Hide;
    // The level listener: a market change closes the map.
    void Hide(int32_t oldValue, int32_t newValue);

    static void Describe(engine::Schema<NewMarketPopup>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
    void AfterShow() override;
    void AfterHide() override;

private:
    void CloseClicked() { Hide(); }
};

class NewMarketPopupVisual : public Quenlo::Utils::RequiresParent<NewMarketPopup> {
public:
    engine::Color marketUnlockedColor{0.f, 1.f, 0.f, 1.f};
    engine::Color marketLockedColor{1.f, 1.f, 1.f, 1.f};
    std::vector<engine::Ref<engine::SceneObject>> arrowsInOrder;
    std::vector<engine::Ref<engine::ui::Image>> marketIconsInOrder;
    engine::Ref<Quenlo::Upgrades::Upgrade> marketUpgrade;

    // The arrow after the current market is shown; the markets up to the current one take the unlocked colour.
    void UpdateVisuals();

    static void Describe(engine::Schema<NewMarketPopupVisual>& s);

protected:
    void Awake() override;
    void OnEnable() override { UpdateVisuals(); }
};

class OpenNewMarketPopupButton : public ShowHideChildren {
public:
    engine::Ref<Quenlo::Upgrades::Upgrade> upgrade;

    void CheckButtonEnabled(int32_t oldValue, int32_t newValue);

    static void Describe(engine::Schema<OpenNewMarketPopupButton>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<Quenlo::Upgrades::Upgrade> subscribed_;
};

// Placeholders the market scenes may place; they do nothing yet.
class BuyNewMarketButton : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> buyNewMarketButton;
    std::string nullNextStageText;
    std::string costTextPrefix;
    engine::Ref<engine::ui::Text> costText;
    bool useKiloFormatter = true;
    engine::Ref<Quenlo::Upgrades::Upgrade> upgrade;

    static void Describe(engine::Schema<BuyNewMarketButton>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Clicked() {}
    void Refresh(int32_t, int32_t) {}
};

class NewMarketNpc : public engine::Behaviour {
public:
    static void Describe(engine::Schema<NewMarketNpc>&) {}
};

class NewMarketNpcSpawner : public engine::Behaviour {
public:
    static void Describe(engine::Schema<NewMarketNpcSpawner>&) {}
};

}  // namespace Quenlo::Tillbrook::NewMarkets
