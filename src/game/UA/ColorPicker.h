// The capture tools' colour swatches and the one colour-picker panel they share: clicking a swatch makes
// it the panel's user, and from then on the panel's colour changes reach that swatch's colour relay, until
// another swatch is clicked. The panel draws in the debug overlay.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/DebugPanel.h"
#include "engine/ui/Image.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/game/UA/Relays.h"

namespace Quenlo::Tillbrook {

class ColorPickerUser;

class ColorPicker : public Quenlo::Utils::Singleton<ColorPicker>, public engine::DebugPanel {
public:
    // What the panel shows, applied when it opens.
    bool showAlphaSlider = true;
    bool showSliderToggle = true;
    bool showRGBSliders = true;
    bool showHSVSliders = false;
    bool showColorBox = true;
    bool showHeader = true;

    engine::Ref<ColorPickerUser> currentUser;
    engine::Ref<engine::ui::Image> image;
    engine::Event<engine::Color> OnValueChanged;

    const engine::Color& CurrentColor() const { return currentColor; }
    // An equal colour changes nothing; otherwise it is stored and raised.
    void SetCurrentColor(const engine::Color& color);
    engine::Vec3 HueSaturationValue() const { return hsv; }
    bool IsOpen() const { return open; }

    // On the scene's panel: shows it and raises its current colour.
    static void Open();
    void Close();

    std::string DebugPanelName() const override { return "Color picker"; }
    bool DebugPanelListed() const override;
    bool DebugPanelOpen() const override { return open; }
    void SetDebugPanelOpen(bool on) override;
    void DrawDebugPanel(engine::DebugGui& gui) override;

    static void Describe(engine::Schema<ColorPicker>& s);

protected:
    void Start() override;

private:
    void OpenPanel();
    void RecomputeHSV();
    engine::Color currentColor = engine::Color::White();
    engine::Vec3 hsv{0.f};
    bool open = false;
};

class ColorPickerUser : public engine::Behaviour {
public:
    static inline engine::Event<ColorPickerUser*> OnTakingColorPicker;
    engine::Ref<ColorPickerUserEvent> colorPickerUserData;
    engine::Ref<engine::SceneObject> colorPickerMenu;  // not read
    bool usingColorPicker = false;
    engine::Ref<engine::ui::Image> image;

    void HandleClick();
    void HandleColorChange(engine::Color color);
    void HandleColorPickerTaken(ColorPickerUser* user);
    void UpdateUser(engine::Color color);

    static void Describe(engine::Schema<ColorPickerUser>& s);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace Quenlo::Tillbrook
