// Buttons, toggles, sliders, scrollbars and scroll views, driven by code and by the pointer.
#include "UiFixture.h"
#include "engine/core/Types.h"

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace uitest {

// Shared by the authored call and the code listeners, so that one list shows their order. Bump is
// a member reached by name and cannot capture a test's locals, hence a variable at namespace
// scope.
std::vector<std::string> calls;

class Listener : public Behaviour {
public:
    void Bump() { calls.push_back("authored"); }
    // Publishes Bump under the string that AddCall uses to find it. Renaming one without the other
    // breaks the button test.
    static void Describe(Schema<Listener>& s) { s.Method("Bump", &Listener::Bump); }
};

}  // namespace uitest

// The registration stands at global scope with the qualified name, so the namespace is closed
// before it and opened again after it.
ENGINE_REGISTER_TYPE(uitest::Listener, "Tests.UiListener", engine::Behaviour)

namespace uitest {
namespace {

class ControlTest : public UiTest {
protected:
    // The list outlives each test, so it is emptied here, or calls from an earlier test would be
    // counted.
    ControlTest() { calls.clear(); }
    Canvas& canvas = MakeCanvas("Canvas");
};

TEST_F(ControlTest, AButtonRunsItsAuthoredCallsThenItsCodeListeners) {
    auto& r = MakeElement("Button", canvas, {0, 0}, {200, 100});
    auto* button = r.Owner().AddComponent<Button>();
    auto* listener = rt().CreateObject("Listener").AddComponent<Listener>();
    // Stops the test if the method is not found, since the order checked below would then mean
    // nothing.
    ASSERT_TRUE(button->onClick.AddCall(listener, "Bump"));
    Keep(button->onClick.AddListener([] { calls.push_back("code"); }));

    Tap(At({0, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"authored", "code"}));

    // Not interactable: nothing runs.
    button->SetInteractable(false);
    Tap(At({0, 0}));
    EXPECT_EQ(calls.size(), 2u);
    button->SetInteractable(true);

    // A release off the button is no click; a destroyed authored target is skipped.
    Driver().BeginTouch(0, At({0, 0}));
    Frame();
    Driver().EndTouch(0, At({400, 400}));
    Frame();
    EXPECT_EQ(calls.size(), 2u);
    // The button still holds the authored call, but its target is gone. The next tap adds just
    // "code", so a dead target does not stop the listeners after it.
    rt().DestroyImmediate(&listener->Owner());
    Tap(At({0, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"authored", "code", "code"}));
}

TEST_F(ControlTest, ButtonColoursFollowThePointer) {
    auto& r = MakeElement("Button", canvas, {0, 0}, {200, 100});
    auto* button = r.Owner().AddComponent<Button>();
    auto* image = r.Owner().GetComponent<Image>();
    button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1.f};
    Driver().BeginTouch(0, At({0, 0}));
    Frame();
    EXPECT_EQ(button->CurrentState(), SelectionState::Pressed);
    // The state shows in DrawColor, which is what gets drawn.
    EXPECT_EQ(image->DrawColor(), (Color{0.5f, 0.5f, 0.5f, 1.f}));
    Driver().EndTouch(0);
    Frame();
    EXPECT_EQ(button->CurrentState(), SelectionState::Normal);
    button->SetInteractable(false);
    // No frame is stepped between the change and this check, so disabling has to recolour the
    // button at once.
    EXPECT_EQ(image->DrawColor(), button->colors.disabledColor);
}

TEST_F(ControlTest, ATogglesClickFlipsItAndHidesItsCheckMark) {
    auto& r = MakeElement("Toggle", canvas, {0, 0}, {100, 100});
    auto& check = MakeElement("Check", r, {0, 0}, {50, 50});
    auto* toggle = r.Owner().AddComponent<Toggle>();
    // The toggle starts on, so the first tap switches it off and hides this image. It is hidden by
    // an alpha of 0 and the object stays in place.
    toggle->graphic = check.Owner().GetComponent<Image>();
    std::vector<bool> changes;
    Keep(toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); }));

    Tap(At({0, 0}));
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(check.Owner().GetComponent<Image>()->DrawColor().a, 0.f);
    Tap(At({0, 0}));
    toggle->SetIsOn(true);  // no change, no event
    toggle->SetIsOnWithoutNotify(false);
    // Only the two taps are listed: the second left the toggle on, so setting it on again changed
    // nothing, and the last call changed it silently.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(ControlTest, ADropdownKeepsItsChoiceWithinItsOptions) {
    auto* dropdown = MakeElement("Dropdown", canvas, {0, 0}, {200, 40}).Owner().AddComponent<Dropdown>();
    std::vector<int32_t> changes;
    Keep(dropdown->onValueChanged.AddListener([&](int32_t v) { changes.push_back(v); }));

    dropdown->SetValue(2);  // no options yet: stays 0, no event
    dropdown->options = {"A", "B", "C"};
    dropdown->SetValue(2);
    dropdown->SetValue(2);   // unchanged: no event
    dropdown->SetValue(9);   // clamped to the last: unchanged
    dropdown->SetValue(-4);  // clamped to the first
    dropdown->SetValueWithoutNotify(1);
    // 2 comes from the first valid choice and 0 from clamping -4. Setting 9 clamps to index 2,
    // which was already chosen. The silent change to 1 shows only in Value.
    EXPECT_EQ(changes, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(dropdown->Value(), 1);
}

TEST_F(ControlTest, ASliderClampsRoundsAndRaisesItsChanges) {
    auto& r = MakeElement("Slider", canvas, {0, 0}, {400, 40});
    auto& fill = MakeElement("Fill", r, {0, 0}, {0, 0});
    auto* slider = r.Owner().AddComponent<Slider>();
    // The fill has no size of its own. The slider moves its right anchor to the normalised value,
    // so the tests read the anchor.
    slider->fillRect = &fill;
    std::vector<float> changes;
    Keep(slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); }));

    slider->SetValue(0.25f);
    slider->SetValue(0.25f);  // unchanged: no event
    slider->SetValue(3.f);    // clamped to 1
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.f}));
    EXPECT_EQ(fill.AnchorMax().x, 0.5f);

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // 6.6 rounds to 7, and 7 in a range of 0 to 10 is 0.7.
    slider->SetValue(6.6f);
    EXPECT_EQ(slider->Value(), 7.f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.7f);

    // Pressing and dragging along the track sets the value from the pointer.
    changes.clear();
    // The track runs from -200 to 200, so -100 is 100 / 400 = 0.25 along. That is 2.5 in a range
    // of 10, which whole numbers round up to 3. The later move to 300 is held at the end, 10.
    Driver().BeginTouch(0, At({-100, 0}));  // a quarter along
    Frame();
    Driver().MoveTouch(0, At({300, 0}));  // past the end
    Frame();
    Driver().EndTouch(0);
    Frame();
    EXPECT_EQ(changes, (std::vector<float>{3.f, 10.f}));
    EXPECT_EQ(fill.AnchorMax().x, 1.f);
}

TEST_F(ControlTest, AScrollViewMovesItsContentByDragAndByScrollbar) {
    auto& view = MakeElement("View", canvas, {0, 0}, {200, 400});
    auto& content = MakeElement("Content", view, {0, 0}, {200, 1000});
    // Anchored to the view's top edge with its pivot at the top, the content's y is how far it has
    // been scrolled down. With 1000 of content in a view of 400, it ranges from 0 to 600.
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    // The anchors span the view's width, so a width delta of 0 makes the content exactly as wide
    // as the view.
    content.SetSizeDelta({0, 1000});
    content.SetAnchoredPosition({0, 0});
    auto& item = MakeElement("Item", content, {0, -50}, {200, 100});
    item.SetAnchorMin({0.5f, 1});
    item.SetAnchorMax({0.5f, 1});
    // Places the item's centre 50 below the content's top, which is y = 150 on the canvas while
    // the content is unscrolled. The touches at (0, 150) rely on this.
    item.SetAnchoredPosition({0, -50});
    auto* itemButton = item.Owner().AddComponent<Button>();
    int clicks = 0;
    Keep(itemButton->onClick.AddListener([&] { ++clicks; }));

    auto& barRect = MakeElement("Bar", canvas, {150, 0}, {20, 400});
    auto& handle = MakeElement("Handle", barRect, {0, 0}, {0, 0});
    auto* bar = barRect.Owner().AddComponent<Scrollbar>();
    // With this direction a value of 1 is the top, matching the scroll view's own vertical
    // position.
    bar->direction = SliderDirection::BottomToTop;
    bar->handleRect = &handle;

    auto* scroll = view.Owner().AddComponent<ScrollRect>();
    scroll->content = &content;
    scroll->horizontal = false;
    scroll->verticalScrollbar = bar;
    scroll->SetEnabled(false);  // binds the scrollbar when enabled
    scroll->SetEnabled(true);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.f);  // top

    // A drag that starts on the button scrolls, and the button gets no click.
    Driver().BeginTouch(0, At({0, 150}));
    Frame();
    // 300 upwards and 30 sideways: the sideways part is dropped because horizontal scrolling is
    // off. The position becomes 1 - 300 / 600 = 0.5, and the handle covers 400 / 1000 = 0.4 of the
    // bar.
    Driver().MoveTouch(0, At({30, 450}));
    Frame();
    Driver().EndTouch(0);
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(content.AnchoredPosition(), Vec2(0, 300));
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.5f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    EXPECT_FLOAT_EQ(bar->Size(), 0.4f);

    // Clamped: content never leaves the view uncovered.
    Driver().BeginTouch(0, At({0, 0}));
    Frame();
    // From 300 this drag would reach 1800, and it is held at 600.
    Driver().MoveTouch(0, At({0, 1500}));
    Frame();
    Driver().EndTouch(0);
    Frame();
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.f);

    // Moving the scrollbar to the top scrolls to the top.
    std::vector<Vec2> reported;
    // Added only now, so the drags above are not in the list.
    Keep(scroll->onValueChanged.AddListener([&](Vec2 v) { reported.push_back(v); }));
    bar->SetValue(1.f);
    // The content follows the scrollbar at once, while the list of reports is read after a frame
    // has run.
    EXPECT_EQ(content.AnchoredPosition(), Vec2(0, 0));
    Frame();
    EXPECT_EQ(reported, (std::vector<Vec2>{Vec2(0.f, 1.f)}));

    // A tap without a drag still clicks.
    Tap(At({0, 150}));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
