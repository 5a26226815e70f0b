/*
 * Keeps each window's first child as its content, hidden from the start step until a request
 * carrying the window's object name shows it, and draws the controls below it in the overlay. Open
 * or closed is held only in the content object's active flag, which showing, hiding and the
 * panel's state query share. Drawing walks the hierarchy on each call and writes input back to the
 * UI components. Of the derived windows, the design one also listens to its floor toggle and runs
 * the base start step first; the rest add fields, and in one case label lookups.
 */
#include "src/game/UA/DebugWindows.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Singletons/GlobalParameters.h"

namespace Quenlo::Tillbrook::DebugOptions {

namespace {
constexpr const char* kNotWired = " (no behaviour)";

// A control's caption: the first label under it, else its object's name.
std::string Caption(const engine::SceneObject& o) {
    if (auto* text = o.GetComponentInChildren<engine::ui::Text>(true)) {
        std::string plain = text->PlainText();
        // A blank first label does not lead to a search for a second one; the object's name is
        // used instead, so an icon-only control can still be told apart.
        if (!plain.empty()) return plain;
    }
    return o.Name();
}

// True when the event has authored calls or at least one listener added from code. Both must be
// counted: the floor toggle may have no authored call, yet DesignDebugWindow::Begin gives it a
// listener, so it is not captioned as lacking behaviour.
template <class... A>
bool Wired(const engine::AuthoredEvent<A...>& e) {
    return !e.Calls().empty() || e.ListenerCount() > 0;
}

// Draws one object, then its children depth first. An object counts as one control at most, the
// first found in the order button, toggle, slider, dropdown. An inactive object ends the walk for
// its whole subtree, so what the scene hides stays out of the overlay too. insideControl is true
// below any control and silences plain labels there.
void DrawControls(engine::SceneObject& o, engine::DebugGui& gui, bool insideControl) {
    if (!o.ActiveSelf()) return;
    bool control = false;
    // The instance id goes into the string given to the overlay, so two controls with the same
    // caption, say two buttons reading "Add", still differ.
    std::string id = "##" + std::to_string(o.InstanceId());
    if (auto* button = o.GetComponent<engine::ui::Button>()) {
        control = true;
        const bool wired = Wired(button->onClick);
        // The click event is raised directly from the overlay, so interactability has to be tested
        // here along with the wiring.
        if (gui.Button(Caption(o) + (wired ? "" : kNotWired) + id, wired && button->Interactable()))
            button->onClick.Invoke();
    } else if (auto* toggle = o.GetComponent<engine::ui::Toggle>()) {
        control = true;
        const bool wired = Wired(toggle->onValueChanged);
        bool on = toggle->IsOn();
        // The overlay edits a local copy, and the component is written only when the call reports
        // a change; drawing alone leaves the toggle as it was. The slider and dropdown follow the
        // same pattern.
        if (gui.Toggle(Caption(o) + (wired ? "" : kNotWired) + id, on, wired)) toggle->SetIsOn(on);
    } else if (auto* slider = o.GetComponent<engine::ui::Slider>()) {
        control = true;
        const bool wired = Wired(slider->onValueChanged);
        float value = slider->Value();
        if (gui.Slider(Caption(o) + (wired ? "" : kNotWired) + id, value, slider->minValue, slider->maxValue, wired))
            slider->SetValue(value);
    } else if (auto* dropdown = o.GetComponent<engine::ui::Dropdown>()) {
        control = true;
        const bool wired = Wired(dropdown->onValueChanged);
        int value = dropdown->Value();
        if (gui.Choice(Caption(o) + (wired ? "" : kNotWired) + id, value, dropdown->options, wired))
            dropdown->SetValue(value);
    } else if (auto* text = o.GetComponent<engine::ui::Text>(); text && !insideControl) {
        gui.Label(text->PlainText());
    }
    // Once a control is met the flag stays true all the way down, since its label may already
    // serve as the caption. Nested controls are still drawn.
    for (engine::Transform* child : o.GetTransform().Children())
        DrawControls(child->Owner(), gui, insideControl || control);
}
}  // namespace

void DebugWindow::Begin() {
    const auto& children = GetTransform().Children();
    // The child is chosen once, here. Reordering the children later does not change the content,
    // and a window without children keeps a null reference that the other methods test for.
    windowChild.Reset(children.empty() ? nullptr : &children.front()->Owner());
    HideWindow();
}

void DebugWindow::HideWindow() {
    if (engine::SceneObject* child = windowChild.Get()) child->SetActive(false);
}

void DebugWindow::ShowWindow(std::string windowName) {
    // The name acts as an address: one request can go to several windows and only those whose
    // object bears exactly that name respond. Other windows are not closed by it.
    if (windowName != Owner().Name()) return;
    engine::Log::Info("Open " + windowName);
    if (engine::SceneObject* child = windowChild.Get()) child->SetActive(true);
}

std::string DebugWindow::DebugPanelName() const { return Owner().Name(); }

bool DebugWindow::DebugPanelListed() const { return Owner().IsLive() && Owner().ActiveInHierarchy(); }

bool DebugWindow::DebugPanelOpen() const {
    engine::SceneObject* child = windowChild.Get();
    // Read from the object each time, so activating or hiding the content from elsewhere shows up
    // here as well. Without content the window counts as closed.
    return child && child->ActiveSelf();
}

void DebugWindow::SetDebugPanelOpen(bool open) {
    if (open)
        ShowWindow(Owner().Name());
    else
        HideWindow();
}

void DebugWindow::DrawDebugPanel(engine::DebugGui& gui) {
    engine::SceneObject* child = windowChild.Get();
    if (!child) {
        gui.Label("This window has no content.");
        return;
    }
    // Starts below the content object, so that object's own components are not drawn, only those
    // of its descendants.
    for (engine::Transform* part : child->GetTransform().Children()) DrawControls(part->Owner(), gui, false);
}

void DebugWindow::Describe(engine::Schema<DebugWindow>& s) {
    // The schema's "ShowWindow" is bound to Show, which forwards to the virtual ShowWindow, so an
    // override in a derived window takes part in authored calls too.
    s.Method("ShowWindow", &DebugWindow::Show).Method("HideWindow", &DebugWindow::HideWindow);
}

}  // namespace Quenlo::Tillbrook::DebugOptions

namespace Quenlo::Tillbrook {

void DesignDebugWindow::Begin() {
    // The base step has to stay: without it windowChild is never set and the panel reports no
    // content.
    DebugWindow::Begin();
    if (engine::ui::Toggle* t = floorTextureToggle.Get())
        t->onValueChanged.AddListener(this, &DesignDebugWindow::ToggleFloor);
}

// Takes back the listener added in Begin, because the toggle is a separate object and could
// otherwise go on calling a destroyed window.
void DesignDebugWindow::TearDown() {
    if (engine::ui::Toggle* t = floorTextureToggle.Get())
        t->onValueChanged.RemoveListener(this, &DesignDebugWindow::ToggleFloor);
}

void DesignDebugWindow::ToggleFloor(bool on) {
    // On picks the active-texture relay and off the inactive one; if the chosen reference is
    // unset, the toggle has no effect on the floor.
    if (TextureUAEvent* e = (on ? floorActiveTextureEvent : floorInactiveTextureEvent).Get()) e->RequestChangeTexture();
}

void DesignDebugWindow::Describe(engine::Schema<DesignDebugWindow>& s) {
    s.Field("floorTextureToggle", &DesignDebugWindow::floorTextureToggle)
        .Field("floorActiveTextureEvent", &DesignDebugWindow::floorActiveTextureEvent)
        .Field("floorInactiveTextureEvent", &DesignDebugWindow::floorInactiveTextureEvent);
}

void CameraUAGroup::Describe(engine::Schema<CameraUAGroup>& s) {
    s.Field("cameraUAEvent", &CameraUAGroup::cameraUAEvent);
}

void CamerasDebugWindow::Describe(engine::Schema<CamerasDebugWindow>& s) {
    s.Field("cameraEvents", &CamerasDebugWindow::cameraEvents).Field("dropdown", &CamerasDebugWindow::dropdown);
}

}  // namespace Quenlo::Tillbrook

namespace Quenlo::Tillbrook::UA {

namespace {
// The field is passed by reference so that a label found once is stored in it and later calls skip
// the search. If the button is unset or has no label the result is null and the next call searches
// again, so callers must test for null.
engine::ui::Text* LabelOf(engine::Ref<engine::ui::Text>& field, const engine::Ref<engine::ui::Button>& button) {
    if (!field)
        if (engine::ui::Button* b = button.Get())
            field.Reset(b->Owner().GetComponentInChildren<engine::ui::Text>(true));
    return field.Get();
}
}  // namespace

engine::ui::Text* GameplayDebugWindow::AddCoinText() { return LabelOf(addCoinText, addCoinButton); }
engine::ui::Text* GameplayDebugWindow::RemoveCoinText() { return LabelOf(removeCoinText, removeCoinButton); }

void GameplayDebugWindow::Describe(engine::Schema<GameplayDebugWindow>& s) {
    using W = GameplayDebugWindow;
    s.Field("defaultGlobalParameters", &W::defaultGlobalParameters)
        .Field("rebootButton", &W::rebootButton)
        .Field("expandButton", &W::expandButton)
        .Field("numberOfAreasClosedOnActive", &W::numberOfAreasClosedOnActive)
        .Field("numberOfTrashThrownOnActive", &W::numberOfTrashThrownOnActive)
        .Field("trashToggle", &W::trashToggle)
        .Field("numberOfTrashThrown", &W::numberOfTrashThrown)
        .Field("numberOfAreasClosed", &W::numberOfAreasClosed)
        .Field("currency", &W::currency)
        .Field("addCoinButton", &W::addCoinButton)
        .Field("removeCoinButton", &W::removeCoinButton)
        .Field("amountToAdd", &W::amountToAdd)
        .Field("amountToRemove", &W::amountToRemove)
        .Field("addCoinText", &W::addCoinText)
        .Field("removeCoinText", &W::removeCoinText)
        .Field("market1Button", &W::market1Button)
        .Field("market2Button", &W::market2Button)
        .Field("marketUpgrade", &W::marketUpgrade)
        .Field("skipTutorialButton", &W::skipTutorialButton)
        .Field("tutorial", &W::tutorial)
        .Field("interfaceToggle", &W::interfaceToggle)
        .Field("screenUAData", &W::screenUAData);
}

void StickmanDebugWindow::Describe(engine::Schema<StickmanDebugWindow>& s) {
    using W = StickmanDebugWindow;
    s.Field("outlineButtonBlack", &W::outlineButtonBlack)
        .Field("outlineButtonWhite", &W::outlineButtonWhite)
        .Field("outlineButtonNone", &W::outlineButtonNone)
        .Field("outlineWhiteEvent", &W::outlineWhiteEvent)
        .Field("outlineBlackEvent", &W::outlineBlackEvent)
        .Field("outlineNoneEvent", &W::outlineNoneEvent)
        .Field("stickmanSlider", &W::stickmanSlider)
        .Field("stickamanToggle", &W::stickamanToggle)
        .Field("maskToggle", &W::maskToggle)
        .Field("businessToggle", &W::businessToggle)
        .Field("stickmanData", &W::stickmanData)
        .Field("maskObjectUAEvent", &W::maskObjectUAEvent)
        .Field("businessObjectUAEvent", &W::businessObjectUAEvent);
}

}  // namespace Quenlo::Tillbrook::UA

using Quenlo::Tillbrook::DebugOptions::DebugWindow;
ENGINE_REGISTER_TYPE(DebugWindow, "Quenlo.Tillbrook.DebugOptions.DebugWindow", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::DesignDebugWindow, "Quenlo.Tillbrook.DesignDebugWindow", DebugWindow)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::CamerasDebugWindow, "Quenlo.Tillbrook.CamerasDebugWindow", DebugWindow)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UA::GameplayDebugWindow, "Quenlo.Tillbrook.UA.GameplayDebugWindow", DebugWindow)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UA::StickmanDebugWindow, "Quenlo.Tillbrook.UA.StickmanDebugWindow", DebugWindow)
