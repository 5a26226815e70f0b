/*
 * Runs one shared colour panel and the swatches that borrow it. A clicked swatch announces itself
 * so that the previous one lets go, gives the panel its colour, subscribes to OnValueChanged and
 * opens the panel. Each later change then flows from the panel to that swatch's image and its data
 * object. The panel's currentColor is the source and hsv is derived from it, so a new colour has
 * to go through SetCurrentColor to keep the two in step.
 */
#include "src/game/UA/ColorPicker.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook {

void ColorPicker::SetCurrentColor(const engine::Color& color) {
    // Stops here without raising the event, so a listener that writes the same colour back does
    // not start a loop.
    if (color == currentColor) return;
    currentColor = color;
    // Done before the event, so listeners find hsv matching the new colour.
    RecomputeHSV();
    OnValueChanged.Invoke(currentColor);
}

void ColorPicker::RecomputeHSV() {
    const float r = currentColor.r, g = currentColor.g, b = currentColor.b;
    const float max = std::max({r, g, b}), min = std::min({r, g, b}), delta = max - min;
    float h = 0.f;
    // Greys have no spread between channels. They keep hue 0, which avoids dividing by zero.
    if (delta > 0.f) {
        // The largest channel picks the part of the colour circle, counted in sixths. For (0.2,
        // 0.8, 0.4) green leads and delta is 0.6, so h is 0.2 / 0.6 + 2 = 2.33, or 0.39 after the
        // division by 6. When red leads and blue exceeds green, 6 is added to keep h from going
        // negative.
        if (max == r)
            h = (g - b) / delta + (g < b ? 6.f : 0.f);
        else if (max == g)
            h = (b - r) / delta + 2.f;
        else
            h = (r - g) / delta + 4.f;
        h /= 6.f;
    }
    // Black has max 0 and gets saturation 0 instead of a division by zero.
    hsv = {h, max > 0.f ? delta / max : 0.f, max};
}

void ColorPicker::Open() {
    if (ColorPicker* panel = Instance()) panel->OpenPanel();
}

void ColorPicker::OpenPanel() {
    // Only the children and the image are switched; the panel's own object is left as it is.
    for (engine::Transform* child : GetTransform().Children()) child->Owner().SetActive(true);
    if (engine::ui::Image* i = image.Get()) i->SetEnabled(true);
    open = true;
    RecomputeHSV();
    // Raised even if the colour is unchanged, so a swatch that subscribed just before opening
    // hears the current colour at once.
    OnValueChanged.Invoke(currentColor);
}

void ColorPicker::Close() {
    for (engine::Transform* child : GetTransform().Children()) child->Owner().SetActive(false);
    if (engine::ui::Image* i = image.Get()) i->SetEnabled(false);
    open = false;
}

void ColorPicker::Start() { Close(); }

bool ColorPicker::DebugPanelListed() const { return Owner().IsLive() && Owner().ActiveInHierarchy(); }

void ColorPicker::SetDebugPanelOpen(bool on) {
    if (on)
        OpenPanel();
    else
        Close();
}

void ColorPicker::DrawDebugPanel(engine::DebugGui& gui) {
    if (showHeader) gui.Label(currentUser ? "Colour of " + currentUser->Owner().Name() : "No swatch chosen");
    engine::Color c = currentColor;
    // Without the alpha slider an edit makes the colour opaque. Drawing alone changes nothing,
    // because c is written back only when the control reports a change.
    if (!showAlphaSlider) c.a = 1.f;
    if (gui.ColorPicker("Colour", c)) SetCurrentColor(c);
    if (gui.Button("Close")) Close();
}

void ColorPicker::Describe(engine::Schema<ColorPicker>& s) {
    s.Field("showAlphaSlider", &ColorPicker::showAlphaSlider)
        .Field("showSliderToggle", &ColorPicker::showSliderToggle)
        .Field("showRGBSliders", &ColorPicker::showRGBSliders)
        .Field("showHSVSliders", &ColorPicker::showHSVSliders)
        .Field("showColorBox", &ColorPicker::showColorBox)
        .Field("showHeader", &ColorPicker::showHeader)
        .Field("image", &ColorPicker::image)
        .Method("Close", &ColorPicker::Close);
}

void ColorPickerUser::Awake() {
    image.Reset(GetComponent<engine::ui::Image>());
    OnTakingColorPicker.Add(this, &ColorPickerUser::HandleColorPickerTaken);
}

void ColorPickerUser::OnEnable() {
    engine::ui::Image* i = image.Get();
    ColorPickerUserEvent* data = colorPickerUserData.Get();
    if (i && data) i->color = data->InitialColor();
}

void ColorPickerUser::OnDestroy() {
    // Pairs with the Add in Awake. The static event outlives the swatch and would otherwise keep a
    // handler for a destroyed object.
    OnTakingColorPicker.Remove(this, &ColorPickerUser::HandleColorPickerTaken);
    if (ColorPicker* panel = ColorPicker::Instance())
        panel->OnValueChanged.Remove(this, &ColorPickerUser::HandleColorChange);
}

void ColorPickerUser::HandleClick() {
    // This swatch hears its own call and ignores it by the user == this test. The announcement
    // comes before the panel is looked up, so the previous swatch lets go even if there is no
    // panel.
    OnTakingColorPicker.Invoke(this);
    ColorPicker* panel = ColorPicker::Instance();
    if (!panel) return;
    panel->currentUser.Reset(this);
    // Done before subscribing, so this swatch does not hear the change; it gets its colour once,
    // from Open.
    if (engine::ui::Image* i = image.Get()) panel->SetCurrentColor(i->color);
    usingColorPicker = true;
    // A second click on the same swatch must not make it hear each change twice.
    panel->OnValueChanged.Remove(this, &ColorPickerUser::HandleColorChange);
    panel->OnValueChanged.Add(this, &ColorPickerUser::HandleColorChange);
    ColorPicker::Open();
}

void ColorPickerUser::HandleColorChange(engine::Color color) {
    if (engine::ui::Image* i = image.Get()) i->color = color;
    if (ColorPickerUserEvent* data = colorPickerUserData.Get()) {
        // Stored so that the next OnEnable paints the chosen colour.
        data->SetInitialColor(color);
        data->OnRequestChangeColor.Invoke(data, color);
    }
}

void ColorPickerUser::HandleColorPickerTaken(ColorPickerUser* user) {
    if (user == this || !usingColorPicker) return;
    usingColorPicker = false;
    if (ColorPicker* panel = ColorPicker::Instance())
        panel->OnValueChanged.Remove(this, &ColorPickerUser::HandleColorChange);
}

void ColorPickerUser::UpdateUser(engine::Color color) {
    // Changes the image alone: no event is raised and the stored colour stays as it was.
    if (engine::ui::Image* i = image.Get()) i->color = color;
}

void ColorPickerUser::Describe(engine::Schema<ColorPickerUser>& s) {
    s.Field("colorPickerUserData", &ColorPickerUser::colorPickerUserData)
        .Field("colorPickerMenu", &ColorPickerUser::colorPickerMenu)
        .Method("HandleClick", &ColorPickerUser::HandleClick);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ColorPicker, "Quenlo.Tillbrook.ColorPicker", Quenlo::Utils::SingletonBase)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ColorPickerUser, "Quenlo.Tillbrook.ColorPickerUser", engine::Behaviour)
