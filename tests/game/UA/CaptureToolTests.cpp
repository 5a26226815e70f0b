// The capture and debug tools: windows opening by name and drawing their controls, relay requests carried
// out by their responders (and no longer heard once the responders' scene is gone), the shared colour
// panel, cheat keys, player names and the SDK settings button.
#include <gtest/gtest.h>

#include <set>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/services/SimulatedPublisherSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "src/game/Outlines/OutlinePlayer.h"
#include "src/game/UA/ColorPicker.h"
#include "src/game/UA/DebugWindows.h"
#include "src/game/UA/Helpers.h"
#include "src/game/UA/Relays.h"
#include "src/game/UA/Responders.h"
#include "tests/Quenlo.Utils/Components/SceneTest.h"

using engine::Color;
using engine::SceneObject;
using namespace Quenlo::Tillbrook;

namespace {

// Records what a panel draws; a control whose caption starts with `press` reports a change.
class RecordingGui : public engine::DebugGui {
public:
    // One line per control in drawing order, with the kind, the caption and "[off]" when disabled.
    // It grows across several draws until a test clears it or makes a new recorder.
    std::vector<std::string> lines;
    // A caption prefix, empty by default, which presses nothing. It stays set, so the same control
    // reports a change at each later draw too.
    std::string press;
    void Label(std::string_view text) override { lines.push_back("label " + std::string(text)); }
    void Separator() override {}
    bool Button(std::string_view label, bool enabled) override { return Record("button", label, enabled); }
    bool Toggle(std::string_view label, bool& value, bool enabled) override {
        // The value is flipped only when a change is reported, as the real control would do. A
        // recorded but unpressed toggle leaves the caller's bool alone.
        if (!Record("toggle", label, enabled)) return false;
        value = !value;
        return true;
    }
    // Reports a change without moving the value, so a pressed slider tests the reaction and not a
    // new number.
    bool Slider(std::string_view label, float&, float, float, bool enabled) override {
        return Record("slider", label, enabled);
    }
    bool Choice(std::string_view label, int& index, const std::vector<std::string>&, bool enabled) override {
        if (!Record("choice", label, enabled)) return false;
        // Moves on by one without looking at the options, so it can hand back an index past the
        // last one. The dropdown test uses this to check that the window keeps its own bounds.
        ++index;
        return true;
    }
    bool ColorPicker(std::string_view label, Color&) override { return Record("colour", label, true); }

private:
    bool Record(const char* kind, std::string_view label, bool enabled) {
        // Drops a trailing "##" id, so "Camera##3" is recorded as "Camera". Without the marker,
        // find returns npos and substr keeps the whole label.
        std::string caption(label.substr(0, label.find("##")));
        lines.push_back(std::string(kind) + " " + caption + (enabled ? "" : " [off]"));
        // rfind from position 0 is a starts-with test. The enabled check comes first, so a
        // disabled control is still recorded but can never be pressed.
        return enabled && !press.empty() && caption.rfind(press, 0) == 0;
    }
};

// The base of the tool tests, each of which builds its windows from plain scene objects. The first
// Step gives the components their start, so references are set before it and results are read
// after it.
class CaptureToolTest : public utilstest::SceneTest {
protected:
    SceneObject& Child(const std::string& name, SceneObject& parent) {
        // The parent's scene is passed along, so that a child of an object in another scene is
        // created there as well.
        return rt().CreateObject(name, &parent.GetTransform(), parent.GetScene());
    }
};

TEST_F(CaptureToolTest, AWindowOpensByItsNameAndDrawsItsControls) {
    SceneObject& design = Object("Design");
    auto* designWindow = design.AddComponent<DebugOptions::DebugWindow>();
    SceneObject& content = Child("Content", design);
    SceneObject& wired = Child("Reboot", content);
    int pressed = 0;
    // This button alone gets a listener. Expand is left without one, and that is what makes the
    // panel draw it as "(no behaviour)" and disabled.
    Keep(wired.AddComponent<engine::ui::Button>()->onClick.AddListener([&pressed] { ++pressed; }));
    Child("Expand", content).AddComponent<engine::ui::Button>();
    // The markup is there to be removed: the panel is expected to draw the bare word Gameplay as a
    // label.
    Child("Title", content).AddComponent<engine::ui::Text>()->text = "<b>Gameplay</b>";
    SceneObject& gameplay = Object("Gameplay");
    auto* gameplayWindow = gameplay.AddComponent<UA::GameplayDebugWindow>();
    SceneObject& gameplayContent = Child("Content", gameplay);
    rt().Step(0.02);
    EXPECT_FALSE(content.ActiveSelf() || gameplayContent.ActiveSelf()) << "windows start hidden";

    // Both windows are asked for every name, and each decides for itself whether the name is its
    // own. A name that fits neither must open nothing and log nothing.
    designWindow->ShowWindow("Nothing");
    gameplayWindow->ShowWindow("Nothing");
    EXPECT_FALSE(content.ActiveSelf() || gameplayContent.ActiveSelf());
    EXPECT_EQ(log.CountContaining("Open "), 0u);
    designWindow->ShowWindow("Gameplay");
    gameplayWindow->ShowWindow("Gameplay");
    EXPECT_TRUE(gameplayContent.ActiveSelf());
    EXPECT_FALSE(content.ActiveSelf());
    EXPECT_TRUE(log.Contains("Open Gameplay"));
    EXPECT_EQ(log.CountContaining("Open "), 1u);

    EXPECT_TRUE(gameplayWindow->DebugPanelOpen());
    EXPECT_FALSE(designWindow->DebugPanelOpen());
    // Opens the design window directly, without going through its name, so that its controls can
    // be drawn.
    designWindow->SetDebugPanelOpen(true);
    RecordingGui gui;
    gui.press = "Reboot";
    designWindow->DrawDebugPanel(gui);
    // The lines follow the order in which the children were created. The text child becomes a
    // label, which has no enabled state.
    EXPECT_EQ(gui.lines,
              (std::vector<std::string>{"button Reboot", "button Expand (no behaviour) [off]", "label Gameplay"}));
    EXPECT_EQ(pressed, 1) << "a pressed control runs what it is wired to";
    designWindow->HideWindow();
    EXPECT_FALSE(content.ActiveSelf());
}

TEST_F(CaptureToolTest, TheCamerasWindowDrawsItsDropdownsAsChoices) {
    SceneObject& o = Object("Cameras");
    auto* window = o.AddComponent<CamerasDebugWindow>();
    SceneObject& content = Child("Content", o);
    auto* wired = Child("Camera", content).AddComponent<engine::ui::Dropdown>();
    wired->options = {"Follow", "Top", "Close"};
    std::vector<int32_t> chosen;
    Keep(wired->onValueChanged.AddListener([&chosen](int32_t v) { chosen.push_back(v); }));
    // A dropdown without a listener, which the window must draw but keep disabled, like the
    // unwired button in the design window.
    Child("Lens", content).AddComponent<engine::ui::Dropdown>()->options = {"Wide"};
    window->dropdown = wired;
    rt().Step(0.02);
    window->SetDebugPanelOpen(true);

    RecordingGui gui;
    gui.press = "Camera";
    // Each draw presses Camera once. The first takes the index from 0 to 1, the second from 1 to
    // 2, and the third asks for 3, which the three options do not have.
    window->DrawDebugPanel(gui);
    window->DrawDebugPanel(gui);
    window->DrawDebugPanel(gui);
    // The recorder collects all three draws, so only the first two entries are compared here.
    EXPECT_EQ(gui.lines[0], "choice Camera");
    EXPECT_EQ(gui.lines[1], "choice Lens (no behaviour) [off]");
    EXPECT_EQ(chosen, (std::vector<int32_t>{1, 2})) << "the third change is past the last option and changes nothing";
    EXPECT_EQ(window->dropdown->Value(), 2);
}

TEST_F(CaptureToolTest, TheDesignWindowsFloorToggleRequestsEitherTexture) {
    SceneObject& o = Object("Design");
    auto* window = o.AddComponent<DesignDebugWindow>();
    SceneObject& content = Child("Content", o);
    auto* toggle = Child("Floor", content).AddComponent<engine::ui::Toggle>();
    window->floorTextureToggle.Reset(toggle);
    auto* on = rt().CreateAsset<TextureUAEvent>("On");
    auto* off = rt().CreateAsset<TextureUAEvent>("Off");
    window->floorActiveTextureEvent.Reset(on);
    window->floorInactiveTextureEvent.Reset(off);
    std::vector<std::string> asked;
    // Two separate relays, one per toggle state, so the log shows which of them was asked and not
    // merely that something was.
    Keep(on->OnRequestChangeTexture.Add([&](TextureProperty) { asked.push_back("on"); }));
    Keep(off->OnRequestChangeTexture.Add([&](TextureProperty) { asked.push_back("off"); }));
    rt().Step(0.02);
    // Off first and then on, so that both states are reached by a change and each relay is asked
    // exactly once.
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    EXPECT_EQ(asked, (std::vector<std::string>{"off", "on"}));
}

// Every responder on a scene of its own, over run-long relay assets.
class ResponderTest : public CaptureToolTest {
protected:
    ResponderTest() {
        // The responders live in this scene, while the relays are assets of the runtime. Unloading
        // the scene therefore removes the responders and leaves the relays to be inspected and
        // raised again.
        capture = &rt().CreateScene("Capture");
        screen = rt().CreateAsset<UA::ScreenUAData>("Screen");
        objects = rt().CreateAsset<ObjectUAEvent>("Objects");
        outlineColour = rt().CreateAsset<UA::OutlineUAEvent>("Outline");
        texture = rt().CreateAsset<TextureUAEvent>("Texture");
        camera = rt().CreateAsset<CameraUAEvent>("Camera");
        stickman = rt().CreateAsset<UA::StickmanUAData>("Stickman");
        colour = rt().CreateAsset<ColorPickerUserEvent>("Colour");
    }
    SceneObject& InCapture(const std::string& name) { return rt().CreateObject(name, nullptr, capture); }
    // Adds up the handlers on all ten relay events. A handler left behind on any of them keeps the
    // sum above zero, so one number is enough to check the clean-up.
    size_t Handlers() const {
        return screen->OnRequestToShow.Count() + screen->OnRequestToHide.Count() + objects->OnToggle.Count() +
               outlineColour->OnChangeColor.Count() + texture->OnRequestChangeTexture.Count() +
               camera->OnRequestToggle.Count() + stickman->OnChangedSize.Count() + stickman->OnToggled.Count() +
               stickman->OnChangedWalkAnimation.Count() + colour->OnRequestChangeColor.Count();
    }

    engine::Scene* capture = nullptr;
    UA::ScreenUAData* screen = nullptr;
    ObjectUAEvent* objects = nullptr;
    UA::OutlineUAEvent* outlineColour = nullptr;
    TextureUAEvent* texture = nullptr;
    CameraUAEvent* camera = nullptr;
    UA::StickmanUAData* stickman = nullptr;
    ColorPickerUserEvent* colour = nullptr;
};

TEST_F(ResponderTest, EachResponderCarriesOutItsRequestsUntilItsSceneIsGone) {
    auto* screenUA = InCapture("Screen").AddComponent<UA::ScreenUA>();
    screenUA->screenUAData.Reset(screen);
    std::vector<std::string> screenCalls;
    Keep(screenUA->OnShowEditorEvent.AddListener([&] { screenCalls.push_back("show"); }));
    Keep(screenUA->OnHideEditorEvent.AddListener([&] { screenCalls.push_back("hide"); }));

    // The object group hides the responder's own object, and must still hear the request to show it.
    SceneObject& objectHost = InCapture("Props");
    // The last value inverts the group: a request with true hides the object and one with false
    // shows it.
    objectHost.AddComponent<ObjectUA>()->objectUAGroups = {
        {engine::Ref<SceneObject>(&objectHost), engine::Ref<ObjectUAEvent>(objects), true}};

    SceneObject& figure = InCapture("Figure");
    figure.AddComponent<engine::MeshFilter>()->sharedMesh.Reset(
        engine::Mesh::CreatePrimitive(engine::PrimitiveShape::Box));
    auto* meshRenderer = figure.AddComponent<engine::MeshRenderer>();
    auto* outline = figure.AddComponent<OutlinePlayer>();
    auto* outlineUA = figure.AddComponent<OutlineUA>();
    outlineUA->outlineUAEvents.emplace_back(outlineColour);
    outlineUA->outlinePlayer.Reset(outline);
    auto* textureUA = figure.AddComponent<TextureChangeUA>();
    textureUA->textureUAEvents.emplace_back(texture);
    textureUA->renderer.Reset(meshRenderer);
    // Names the shader property the texture goes to. No texture is set here, which leads to the
    // placeholder checked further down.
    texture->textureProperty.propertyName = "_MainTex";

    SceneObject& vcamHost = InCapture("Vcam");
    auto* vcam = vcamHost.AddComponent<engine::VirtualCamera>();
    vcamHost.AddComponent<CameraUAEventResponse>()->cameraUAEvent.Reset(camera);

    SceneObject& stick = InCapture("Stick");
    // The driver sits on an object other than the one it controls, so hiding the figure does not
    // disable its responder.
    auto* stickUA = InCapture("StickDriver").AddComponent<UA::StickmanUA>();
    stickUA->stickmanObject.Reset(&stick);
    stickUA->stickmanData.Reset(stickman);
    auto* animator = stick.AddComponent<engine::Animator>();
    auto* controller = rt().CreateAsset<engine::AnimatorController>("Stick");
    controller->parameters.push_back({"IDAnimations"});
    animator->SetController(controller);
    stickUA->anim.Reset(animator);
    // Lets every responder start and subscribe before the handlers are counted.
    rt().Step(0.02);
    const size_t subscribed = Handlers();
    // Two for the screen, one each for objects, outline, texture and camera, and three for the
    // stickman. The colour relay has no responder in this test and adds none.
    EXPECT_EQ(subscribed, 9u);

    screen->RequestHide();
    screen->RequestShow();
    EXPECT_EQ(screenCalls, (std::vector<std::string>{"hide", "show"}));
    objects->RequestToggle(true);
    EXPECT_FALSE(objectHost.ActiveSelf()) << "inverted: true hides";
    // The responder sits on the object it has just hidden. If it dropped its handler when
    // disabled, nothing could bring the object back.
    objects->RequestToggle(false);
    EXPECT_TRUE(objectHost.ActiveSelf()) << "heard while its own object was hidden";
    // The colour is stored on the relay and the request carries no argument, so it must be set
    // before the request is made.
    outlineColour->outlineColor = Color{0, 0, 0, 1};
    outlineColour->RequestChangeColor();
    EXPECT_EQ(outline->OutlineColor(), (Color{0, 0, 0, 1}));
    EXPECT_TRUE(outline->NeedsUpdate());
    texture->RequestChangeTexture();
    // The texture is read from the renderer's property block, where the responder puts it as an
    // override for this renderer, and not from a material.
    engine::MaterialPropertyBlock block;
    meshRenderer->GetPropertyBlock(block);
    ASSERT_NE(block.GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(block.GetTexture("_MainTex")->width, 32) << "no texture set: the shared placeholder";
    // The same pointer as a fresh, empty TextureProperty gives, so the placeholder is one shared
    // texture and not a new one per request.
    EXPECT_EQ(block.GetTexture("_MainTex"), TextureProperty{}.Texture());
    camera->RequestToggle(false);
    EXPECT_FALSE(vcam->Enabled());
    camera->RequestToggle(true);
    EXPECT_TRUE(vcam->Enabled());
    stickman->ChangeSize(1.5f);
    EXPECT_EQ(stick.GetTransform().LocalScale(), engine::Vec3(1.5f));
    stickman->ChangeWalkAnim(3);
    EXPECT_FLOAT_EQ(animator->GetFloat("IDAnimations"), 3.f);
    stickman->ToggleAppearance(false);
    EXPECT_FALSE(stick.ActiveSelf());

    rt().UnloadScene(*capture);
    EXPECT_EQ(Handlers(), 0u) << "every responder removed its handlers with its scene";
    // Raised once more with the scene gone: a handler left behind would run on a destroyed object.
    // The screen log staying at two entries shows that nothing answered.
    screen->RequestShow();
    objects->RequestToggle(true);
    outlineColour->RequestChangeColor();
    texture->RequestChangeTexture();
    camera->RequestToggle(false);
    stickman->ChangeSize(2.f);
    EXPECT_EQ(screenCalls.size(), 2u);
}

TEST_F(ResponderTest, AColourResponderTakesOrGivesTheColourAndHearsOnlyWhileEnabled) {
    auto* material = rt().CreateAsset<engine::Material>("Paint");
    // Green on the material is the crate's own colour. It is the value to follow through the relay
    // to the spawned object.
    material->SetColor("_Color", Color{0, 1, 0, 1});
    SceneObject& crate = InCapture("Crate");
    auto* renderer = crate.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(material);
    crate.SetActive(false);
    auto* given = crate.AddComponent<ColorObjectUA>();
    given->renderer.Reset(renderer);
    given->colorEvents.push_back({"_Color", engine::Ref<ColorPickerUserEvent>(colour), {}});
    // Waking the crate first matters: it puts its green into the relay, which the spawned object
    // below then reads.
    crate.SetActive(true);
    EXPECT_EQ(colour->InitialColor(), (Color{0, 1, 0, 1})) << "not spawned: its own colour goes to the relay";

    SceneObject& spawned = InCapture("Spawned");
    auto* spawnedRenderer = spawned.AddComponent<engine::MeshRenderer>();
    spawned.SetActive(false);
    auto* taken = spawned.AddComponent<ColorObjectUA>();
    taken->renderer.Reset(spawnedRenderer);
    // Reverses the direction: a spawned object takes the relay's colour on waking and does not
    // overwrite it with its own.
    taken->isSpawnedObj = true;
    taken->colorEvents.push_back({"_Color", engine::Ref<ColorPickerUserEvent>(colour), {}});
    spawned.SetActive(true);
    engine::MaterialPropertyBlock block;
    spawnedRenderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_Color"), (Color{0, 1, 0, 1})) << "spawned: the relay's stored colour at once";

    // Three rounds of disabling and enabling. If enabling added a handler without disabling having
    // removed one, the count would climb to 5 and not stay at 2.
    for (int i = 0; i < 3; ++i) {
        given->SetEnabled(false);
        given->SetEnabled(true);
    }
    EXPECT_EQ(colour->OnRequestChangeColor.Count(), 2u) << "one handler each, however often enabled";
    given->SetEnabled(false);
    colour->RequestChangeColor(Color{0, 0, 1, 1});
    // The block still holds the spawned object's green from before, so this call has to replace
    // its contents. The crate has no override of its own, since its colour comes from its
    // material.
    renderer->GetPropertyBlock(block);
    EXPECT_FALSE(block.HasColor("_Color")) << "disabled: not heard";
    spawnedRenderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_Color"), (Color{0, 0, 1, 1}));
    rt().UnloadScene(*capture);
    EXPECT_EQ(colour->OnRequestChangeColor.Count(), 0u);
}

TEST_F(CaptureToolTest, OnlyTheLastClickedSwatchFollowsThePanel) {
    SceneObject& panelObject = Object("Picker");
    auto* panel = panelObject.AddComponent<ColorPicker>();
    SceneObject& part = Child("Wheel", panelObject);
    std::vector<Color> raised;
    Keep(panel->OnValueChanged.Add([&](Color c) { raised.push_back(c); }));
    rt().Step(0.02);
    EXPECT_FALSE(part.ActiveSelf()) << "closed at its start";

    // Builds a clickable swatch with its own relay. The initial colour is set before the object
    // wakes, and the swatch finds the Image on its own object, which is why it is not assigned
    // here.
    auto swatch = [&](const char* name, Color initial) {
        auto* relay = rt().CreateAsset<ColorPickerUserEvent>(name);
        relay->SetInitialColor(initial);
        SceneObject& o = Object(name);
        o.SetActive(false);
        o.AddComponent<engine::ui::Image>();
        auto* user = o.AddComponent<ColorPickerUser>();
        user->colorPickerUserData.Reset(relay);
        o.SetActive(true);
        return user;
    };
    ColorPickerUser* a = swatch("A", Color{1, 0, 0, 1});
    ColorPickerUser* b = swatch("B", Color{0, 0, 1, 1});
    EXPECT_EQ(a->image->color, (Color{1, 0, 0, 1}));
    std::vector<std::string> heard;
    for (ColorPickerUser* s : {a, b})
        Keep(s->colorPickerUserData->OnRequestChangeColor.Add(
            [&heard, s](ColorPickerUserEvent*, Color) { heard.push_back(s->Owner().Name()); }));

    a->HandleClick();
    EXPECT_TRUE(part.ActiveSelf() && panel->IsOpen());
    EXPECT_EQ(panel->CurrentColor(), (Color{1, 0, 0, 1}));
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.back(), (Color{1, 0, 0, 1})) << "opening raises the current colour";
    // Moves the panel from A to B. The logs are cleared afterwards, because opening a swatch
    // raises its colour too and would be mixed up with the change under test.
    b->HandleClick();
    heard.clear();
    raised.clear();
    // One change on the panel must reach B's relay, B's stored colour and B's image, and leave A
    // out.
    panel->SetCurrentColor(Color{0, 1, 0, 1});
    EXPECT_EQ(heard, std::vector<std::string>{"B"});
    EXPECT_EQ(b->colorPickerUserData->InitialColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(b->image->color, (Color{0, 1, 0, 1}));
    EXPECT_FALSE(a->usingColorPicker);
    // Setting the same green again is not a change, so the count stays at the one raised by the
    // line before.
    panel->SetCurrentColor(Color{0, 1, 0, 1});
    EXPECT_EQ(raised.size(), 1u) << "an equal colour raises nothing";
    // Pure green lies at 120 of 360 degrees, and the hue is kept in the range 0 to 1, so it comes
    // out as one third.
    EXPECT_NEAR(panel->HueSaturationValue().x, 1.f / 3.f, 1e-5f);

    RecordingGui gui;
    panel->DrawDebugPanel(gui);
    EXPECT_EQ(gui.lines.front(), "label Colour of B");
    // The recorder now presses the close control, so drawing the panel also closes it and hides
    // its parts.
    gui.press = "Close";
    panel->DrawDebugPanel(gui);
    EXPECT_FALSE(part.ActiveSelf() || panel->IsOpen());
}

TEST_F(CaptureToolTest, CheatKeysRaiseTheirHacks) {
    auto* helper = Object("Hacks").AddComponent<HackerHelper>();
    helper->hackKeyMappings = {{Hack::MoreCurrency, engine::Key::M}, {Hack::Win, engine::Key::W}};
    // Off would leave the hack itself unchanged; it is set so that the log line can be checked as
    // well.
    helper->logHacks = true;
    std::vector<Hack> hacks;
    Keep(HackerHelper::OnMustHack.Add([&](Hack h) { hacks.push_back(h); }));
    rt().Step(0.02);
    auto& driver = rt().Service<engine::Input>().Driver();
    driver.PressKey(engine::Key::M);
    // The key stays down over both steps. The first sees it go down and raises the hack, and the
    // second must not repeat it.
    rt().Step(0.02);
    rt().Step(0.02);
    driver.ReleaseKey(engine::Key::M);
    EXPECT_EQ(hacks, std::vector<Hack>{Hack::MoreCurrency}) << "once, when the key goes down";
    EXPECT_TRUE(log.Contains("HackHelper: MoreCurrency"));
}

TEST_F(CaptureToolTest, PlayerNamesAreDrawnWithoutRepeatsAndReusedOnlyWhenTheyRunOut) {
    auto labels = [&](int n) {
        // Each label gets an object of its own, and the references are returned in creation order,
        // ready for a nominator.
        std::vector<engine::Ref<engine::ui::Text>> out;
        for (int i = 0; i < n; ++i) out.emplace_back(Object("Label").AddComponent<engine::ui::Text>());
        return out;
    };
    auto* japan = Object("Names").AddComponent<PlayerNominator>();
    japan->nameTextObjects = labels(2);
    // Brazil has no names, so it must not be drawn from. That leaves two names for two labels,
    // which uses up the list exactly and needs no repeat.
    japan->definitions = {{Country::Japan, {"Aiko", "Ren"}}, {Country::Brazil, {}}};
    rt().Step(0.02);
    // A set makes the comparison independent of which label got which name. A repeated name would
    // shrink it to one entry and fail.
    std::set<std::string> shown;
    for (auto& l : japan->nameTextObjects) shown.insert(l->text);
    EXPECT_EQ(shown, (std::set<std::string>{"<sprite name=\"JP\"> Aiko", "<sprite name=\"JP\"> Ren"}));

    auto* few = Object("Few").AddComponent<PlayerNominator>();
    few->nameTextObjects = labels(3);
    // One name for three labels, so it has to be used again. The country is given as a number, and
    // its tag comes out as BL.
    few->definitions = {{static_cast<Country>(42), {"Sam"}}};
    rt().Step(0.02);
    for (auto& l : few->nameTextObjects) EXPECT_EQ(l->text, "<sprite name=\"BL\"> Sam");
    // The name is reused for two labels but warned about once. The count covers the whole test, so
    // the first nominator, which had enough names, must not have warned either.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(CaptureToolTest, TheSettingsButtonOpensTheSdkPanel) {
    SceneObject& o = Object("PVL");
    auto* button = o.AddComponent<engine::ui::Button>();
    // Switched off while the component is added, so that the button reference is set before it
    // wakes and can attach to the click.
    o.SetActive(false);
    o.AddComponent<PVLTest>()->button.Reset(button);
    o.SetActive(true);
    button->onClick.Invoke();
    auto* sdk = engine::SimulatedPublisherSdk::Find(rt());
    // An assertion and not an expectation, because the next line goes through the pointer and the
    // test must stop here if it is null.
    ASSERT_NE(sdk, nullptr);
    EXPECT_TRUE(sdk->IsSettingsPanelOpen());
}

}  // namespace
