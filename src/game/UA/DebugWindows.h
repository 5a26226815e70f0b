// Debug windows of the capture tools: each opens when asked by its object's name and shows the controls
// under its first child, drawn in the debug overlay. The windows name the controls and assets they work
// with; what a control does is authored wiring, and a control with none says so where it is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/DebugPanel.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "src/game/UA/Relays.h"

namespace Quenlo::Bank {
class Resource;
}
namespace Quenlo::Upgrades {
class Upgrade;
}
namespace Quenlo::Tutorials {
class Tutorial;
}
namespace Quenlo::Tillbrook::Singletons {
class GlobalParameters;
}

namespace Quenlo::Tillbrook::DebugOptions {

class DebugWindow : public engine::Behaviour, public engine::DebugPanel {
public:
    // The window's content, its first child (kept as the child's object: transforms are not referenced).
    engine::Ref<engine::SceneObject> windowChild;

    virtual void ShowWindow(std::string windowName);
    void HideWindow();
    void Show(std::string windowName) { ShowWindow(std::move(windowName)); }

    std::string DebugPanelName() const override;
    bool DebugPanelListed() const override;
    bool DebugPanelOpen() const override;
    void SetDebugPanelOpen(bool open) override;
    // The controls under the window's child: buttons, toggles, sliders and labels, in hierarchy order.
    void DrawDebugPanel(engine::DebugGui& gui) override;

    static void Describe(engine::Schema<DebugWindow>& s);

protected:
    virtual void Begin();
    virtual void TearDown() {}
    void Start() final { Begin(); }
    void OnDestroy() override { TearDown(); }
};

}  // namespace Quenlo::Tillbrook::DebugOptions

namespace Quenlo::Tillbrook {

class DesignDebugWindow : public DebugOptions::DebugWindow {
public:
    engine::Ref<engine::ui::Toggle> floorTextureToggle;
    engine::Ref<TextureUAEvent> floorActiveTextureEvent;
    engine::Ref<TextureUAEvent> floorInactiveTextureEvent;
    void ToggleFloor(bool on);
    static void Describe(engine::Schema<DesignDebugWindow>& s);

protected:
    void Begin() override;
    void TearDown() override;
};

struct CameraUAGroup {
    engine::Ref<CameraUAEvent> cameraUAEvent;
    static void Describe(engine::Schema<CameraUAGroup>& s);
};

class CamerasDebugWindow : public DebugOptions::DebugWindow {
public:
    std::vector<CameraUAGroup> cameraEvents;
    engine::Ref<engine::ui::Dropdown> dropdown;
    static void Describe(engine::Schema<CamerasDebugWindow>& s);
};

}  // namespace Quenlo::Tillbrook

namespace Quenlo::Tillbrook::UA {

class GameplayDebugWindow : public DebugOptions::DebugWindow {
public:
    engine::Ref<Singletons::GlobalParameters> defaultGlobalParameters;
    engine::Ref<engine::ui::Button> rebootButton;
    engine::Ref<engine::ui::Button> expandButton;
    int32_t numberOfAreasClosedOnActive = 1;
    int32_t numberOfTrashThrownOnActive = 1;
    engine::Ref<engine::ui::Toggle> trashToggle;
    int32_t numberOfTrashThrown = 0;
    int32_t numberOfAreasClosed = 0;
    engine::Ref<Quenlo::Bank::Resource> currency;
    engine::Ref<engine::ui::Button> addCoinButton;
    engine::Ref<engine::ui::Button> removeCoinButton;
    int32_t amountToAdd = 10000;
    int32_t amountToRemove = 10000;
    engine::Ref<engine::ui::Text> addCoinText;
    engine::Ref<engine::ui::Text> removeCoinText;
    engine::Ref<engine::ui::Button> market1Button;
    engine::Ref<engine::ui::Button> market2Button;
    engine::Ref<Quenlo::Upgrades::Upgrade> marketUpgrade;
    engine::Ref<engine::ui::Button> skipTutorialButton;
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;
    engine::Ref<engine::ui::Toggle> interfaceToggle;
    engine::Ref<ScreenUAData> screenUAData;

    // The field when set, else the first label in the button and its children, kept from then on.
    engine::ui::Text* AddCoinText();
    engine::ui::Text* RemoveCoinText();

    static void Describe(engine::Schema<GameplayDebugWindow>& s);
};

class StickmanDebugWindow : public DebugOptions::DebugWindow {
public:
    engine::Ref<engine::ui::Button> outlineButtonBlack;
    engine::Ref<engine::ui::Button> outlineButtonWhite;
    engine::Ref<engine::ui::Button> outlineButtonNone;
    engine::Ref<OutlineUAEvent> outlineWhiteEvent;
    engine::Ref<OutlineUAEvent> outlineBlackEvent;
    engine::Ref<OutlineUAEvent> outlineNoneEvent;
    engine::Ref<engine::ui::Slider> stickmanSlider;
    engine::Ref<engine::ui::Toggle> stickamanToggle;
    engine::Ref<engine::ui::Toggle> maskToggle;
    engine::Ref<engine::ui::Toggle> businessToggle;
    engine::Ref<StickmanUAData> stickmanData;
    engine::Ref<ObjectUAEvent> maskObjectUAEvent;
    engine::Ref<ObjectUAEvent> businessObjectUAEvent;
    static void Describe(engine::Schema<StickmanDebugWindow>& s);
};

}  // namespace Quenlo::Tillbrook::UA
