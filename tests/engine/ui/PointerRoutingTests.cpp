// Pointer routing: the topmost element takes the events, groups and hit switches let pointers through,
// presses on the UI are hidden from the world, and enter / exit / drag follow the pointer.
#include "UiFixture.h"

#include <functional>

#include "engine/cameras/Screen.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace uitest {
namespace {

using Events = std::vector<std::string>;

// Drives touches and the mouse through the input driver, steps frames, and checks which element
// received the events. Most tests attach probes that append "<object>.<event>" to the shared
// events list, so that both the receiver and the order can be compared. Others read button clicks,
// the input the world still sees, or the raycast result directly. The list keeps growing across
// taps, so a test clears it before each gesture it wants to judge alone.
TEST_F(UiTest, TheTopmostElementGetsDownUpAndClick) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& back = MakeElement("Back", canvas, {0, 0}, {400, 400});
    auto& front = MakeElement("Front", canvas, {100, 0}, {200, 200});
    AddProbe(back);
    AddProbe(front);
    // A child without handlers: its events go up to the first object that handles them.
    auto& icon = MakeElement("Icon", front, {0, 0}, {50, 50});
    // The disabled probe does not count as a handler, so the icon is hit but its events climb to
    // Front.
    AddProbe(icon).SetEnabled(false);

    Tap(At({100, 0}));
    EXPECT_EQ(events, (Events{"Front.Enter", "Front.Down", "Front.Up", "Front.Click", "Front.Exit"}));

    // Outside the front element the back one is hit.
    events.clear();
    // Front spans x from 0 to 200 and Back from -200 to 200, so this point lies on Back alone.
    Tap(At({-150, 0}));
    EXPECT_EQ(events, (Events{"Back.Enter", "Back.Down", "Back.Up", "Back.Click", "Back.Exit"}));

    // Moving the front element first in the hierarchy puts it underneath.
    front.GetTransform().SetAsFirstSibling();
    events.clear();
    // The icon is Front's child and goes underneath with it, so it cannot catch this tap either.
    Tap(At({100, 0}));
    EXPECT_EQ(events, (Events{"Back.Enter", "Back.Down", "Back.Up", "Back.Click", "Back.Exit"}));
}

TEST_F(UiTest, AHigherCanvasSortingOrderWinsOverHierarchyOrder) {
    Canvas& top = MakeCanvas("Top", 5);
    Canvas& bottom = MakeCanvas("Bottom", 0);  // later in the hierarchy, lower order
    AddProbe(MakeElement("OnTop", top, {0, 0}, {100, 100}));
    AddProbe(MakeElement("Below", bottom, {0, 0}, {100, 100}));
    Tap(At({0, 0}));
    EXPECT_EQ(events, (Events{"OnTop.Enter", "OnTop.Down", "OnTop.Up", "OnTop.Click", "OnTop.Exit"}));

    // Now -1 against 0, so the other canvas wins although nothing moved in the hierarchy.
    top.sortingOrder = -1;
    events.clear();
    Tap(At({0, 0}));
    EXPECT_EQ(events, (Events{"Below.Enter", "Below.Down", "Below.Up", "Below.Click", "Below.Exit"}));
}

TEST_F(UiTest, GroupsHitSwitchesAndHiddenCanvasesLetThePointerThrough) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& back = MakeElement("Back", canvas, {0, 0}, {400, 400});
    auto& front = MakeElement("Front", canvas, {0, 0}, {200, 200});
    AddProbe(back);
    AddProbe(front);
    auto* group = front.Owner().AddComponent<CanvasGroup>();

    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<void()> reset;
        const char* expectedDown;
    };
    // Unlike the tables whose cases build on one another, each case here undoes its change, so the
    // entries are independent. The name in the last column must receive the press.
    std::vector<Case> cases{
        {"group blocks", [] {}, [] {}, "Front.Down"},
        {"group lets through", [&] { group->blocksRaycasts = false; }, [&] { group->blocksRaycasts = true; },
         "Back.Down"},
        {"disabled group blocks again",
         [&] {
             // Disabling the group takes its settings out of play, so Front is hit again even
             // though blocksRaycasts is still false.
             group->blocksRaycasts = false;
             group->SetEnabled(false);
         },
         [&] {
             group->blocksRaycasts = true;
             group->SetEnabled(true);
         },
         "Front.Down"},
        {"not interactable still blocks", [&] { group->interactable = false; }, [&] { group->interactable = true; },
         "Front.Down"},
        {"no hit target", [&] { front.Owner().GetComponent<Image>()->raycastTarget = false; },
         [&] { front.Owner().GetComponent<Image>()->raycastTarget = true; }, "Back.Down"},
        {"disabled image", [&] { front.Owner().GetComponent<Image>()->SetEnabled(false); },
         [&] { front.Owner().GetComponent<Image>()->SetEnabled(true); }, "Back.Down"},
        {"inactive element", [&] { front.Owner().SetActive(false); }, [&] { front.Owner().SetActive(true); },
         "Back.Down"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        events.clear();
        Tap(At({0, 0}));
        EXPECT_NE(std::find(events.begin(), events.end(), c.expectedDown), events.end());
        // Exactly one element gets the press: a blocked pointer must not reach Back as well, and
        // one let through must not also press Front.
        EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.ends_with(".Down"); }), 1);
        c.reset();
    }

    // A disabled canvas takes no hits at all: the world gets the touch.
    canvas.SetEnabled(false);
    events.clear();
    // The touch is left down instead of tapped, because it has to be still present when the
    // world's touch count is read.
    Driver().BeginTouch(0, At({0, 0}));
    Frame();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(UiTest, AGroupThatIsNotInteractableBlocksButtonsBelowItWithoutClicking) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& panel = MakeElement("Panel", canvas, {0, 0}, {400, 400});
    auto& below = MakeElement("Below", canvas, {0, 0}, {100, 100});
    // Below was created after the panel and would lie on top of it, so it is moved underneath.
    below.GetTransform().SetAsFirstSibling();
    auto* belowButton = below.Owner().AddComponent<Button>();
    auto& inner = MakeElement("Inner", panel, {0, 0}, {100, 100});
    auto* innerButton = inner.Owner().AddComponent<Button>();
    int belowClicks = 0, innerClicks = 0;
    Keep(belowButton->onClick.AddListener([&] { ++belowClicks; }));
    Keep(innerButton->onClick.AddListener([&] { ++innerClicks; }));

    Tap(At({0, 0}));
    EXPECT_EQ(innerClicks, 1);
    // The group sits on the parent, yet it disables the button inside. The panel's image still
    // stops the pointer, so the second tap clicks neither button.
    panel.Owner().AddComponent<CanvasGroup>()->interactable = false;
    Tap(At({0, 0}));
    EXPECT_EQ(innerClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_FALSE(innerButton->IsInteractable());
    EXPECT_EQ(innerButton->CurrentState(), SelectionState::Disabled);
}

TEST_F(UiTest, APressOnTheUiIsHiddenFromTheWorldUntilReleased) {
    Canvas& canvas = MakeCanvas("Canvas");
    MakeElement("Button", canvas, {0, 0}, {200, 200});

    // Finger 0 lands on the element, which spans x from -100 to 100, and finger 1 well outside it.
    Driver().BeginTouch(0, At({0, 0}));
    Driver().BeginTouch(1, At({400, 0}));  // on nothing
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(1));
    EXPECT_TRUE(Input::IsPointerConsumed(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    // The argument is an index into the visible touches, not a finger id. With finger 0 hidden,
    // index 0 is finger 1.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

    // Dragging off the element keeps it hidden; the world never sees finger 0.
    Driver().MoveTouch(0, At({400, 400}));
    Frame();
    // What counts is where the press began: finger 0 is no longer over the UI, yet it is still
    // withheld from the world.
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
    Driver().EndTouch(0);
    Frame();
    // The release is hidden as well, so the world does not see the end of a touch whose start it
    // missed. The finger is free again one frame later.
    EXPECT_EQ(Input::TouchCount(), 1);
    Frame();
    EXPECT_FALSE(Input::IsPointerConsumed(0));

    // The mouse the same way.
    Driver().MoveMouse(At({0, 0}));
    Driver().PressMouseButton(0);
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    // Both the press edge and the held state are hidden from the world.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(UiTest, TheMouseHoversAndDragsBeginPastTheThreshold) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& a = MakeElement("A", canvas, {-200, 0}, {200, 200});
    auto& b = MakeElement("B", canvas, {200, 0}, {200, 200});
    AddProbe(a);
    auto& probeB = AddProbe(b);

    Driver().MoveMouse(At({-200, 0}));
    Frame();
    Driver().MoveMouse(At({200, 0}));
    Frame();
    // The exit from the old element comes before the enter on the new one.
    EXPECT_EQ(events, (Events{"A.Enter", "A.Exit", "B.Enter"}));

    events.clear();
    Driver().PressMouseButton(0);
    Frame();
    Driver().MoveMouse(At({205, 0}));  // below the 10 pixel threshold
    Frame();
    // About 32 pixels from the press point, so the drag begins, and the first Drag event follows
    // in the same frame.
    Driver().MoveMouse(At({230, 10}));
    Frame();
    Driver().MoveMouse(At({-200, 10}));  // over A now, still dragging B
    Frame();
    Driver().ReleaseMouseButton(0);
    Frame();
    // The 5 pixel move leaves no trace. A gets the enter while the drag stays with B, which also
    // receives the release. There is no click on either element.
    EXPECT_EQ(events, (Events{"B.Down", "B.BeginDrag", "B.Drag", "B.Exit", "A.Enter", "B.Drag", "B.Up", "B.EndDrag"}));
    // The delta covers the last move alone, from 230 to -200 in x, not the distance from the
    // press.
    EXPECT_EQ(probeB.lastDelta, Vec2(-430, 0));
}

TEST_F(UiTest, AHandlerDestroyedDuringTheGestureIsSkipped) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& a = MakeElement("A", canvas, {0, 0}, {200, 200});
    AddProbe(a);
    Driver().BeginTouch(0, At({0, 0}));
    Frame();
    // The element goes away between press and release, and the reference a must not be used from
    // here on. The release must add no Up, Click or Exit.
    rt().DestroyImmediate(&a.Owner());
    Driver().EndTouch(0);
    Frame();
    EXPECT_EQ(events, (Events{"A.Enter", "A.Down"}));
}

// A child that reaches outside its mask takes hits only inside the mask, for either kind of mask.
TEST_F(UiTest, MasksClipTheHitsOfWhatLiesBelowThem) {
    for (bool stencil : {false, true}) {
        SCOPED_TRACE(stencil ? "Mask" : "RectMask2D");
        events.clear();
        Canvas& canvas = MakeCanvas("Canvas");
        RectTransform& view = MakeElement("View", canvas, {0, 0}, {200, 200});
        if (stencil)
            view.Owner().AddComponent<Mask>();
        else
            view.Owner().AddComponent<RectMask2D>();
        // The view itself must not take hits, otherwise it could catch the tap meant for the item.
        view.Owner().GetComponent<Image>()->raycastTarget = false;
        // The item spans y from 50 to 250 and the view from -100 to 100, so they overlap between
        // 50 and 100.
        RectTransform& item = MakeElement("Item", view, {0, 150}, {100, 200});
        AddProbe(item);
        Tap(At({0, 200}));  // inside the item, above the view
        EXPECT_TRUE(events.empty());
        // Inside both rectangles, so the same item is hit.
        Tap(At({0, 90}));
        EXPECT_EQ(events, (Events{"Item.Enter", "Item.Down", "Item.Up", "Item.Click", "Item.Exit"}));
        // Removes the whole tree, so the next round starts without the previous canvas.
        rt().DestroyImmediate(&canvas.Owner());
    }
}

// What the pointer hits follows every change between frames, whether or not the layout moved anything:
// a pose set on the Transform, a parent moved, a rectangle grown or shrunk, a screen resize, a cover added and let
// through.
TEST_F(UiTest, HitsFollowPosesSizesAndCoversBetweenFrames) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& panel = MakeElement("Panel", canvas, {0, 0}, {1000, 1000});
    // The panel serves as a movable parent. Taken out of hit testing, it lets a miss on the target
    // report nothing.
    panel.Owner().GetComponent<Image>()->raycastTarget = false;
    auto& target = MakeElement("Target", panel, {0, 0}, {100, 100});
    // Set by the "covered" case and dereferenced by the cases after it, so those must stay behind
    // it.
    RectTransform* cover = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
        Vec2 point;
        const char* top;  // nullptr: nothing is hit
    };
    // Each case starts from what the previous ones left. The points are fixed when the table is
    // built, from the centre of the 1080 x 1920 screen.
    const Case cases[] = {
        {"outside", [] {}, At({80, 0}), nullptr},
        {"scaled",
         [&] {
             // The target reaches 50 from its centre, so 80 missed. Doubled it reaches 100, and
             // the same point hits.
             target.GetTransform().SetLocalScale({2, 2, 1});
         },
         At({80, 0}), "Target"},
        {"parent moved",
         [&] {
             // The target now spans 200 to 400, so 80 misses and 380 hits.
             panel.GetTransform().SetLocalPosition({300, 0, 0});
         },
         At({80, 0}), nullptr},
        {"parent moved, hit there", [] {}, At({380, 0}), "Target"},
        {"grown",
         [&] {
             // The scale of 2 still applies: 150 becomes 300, spanning 150 to 450.
             target.SetSizeDelta({150, 100});
         },
         At({430, 0}), "Target"},
        {"resized",
         [&] {
             // 60 becomes 120, spanning 240 to 360. The later screen resize moves the canvas
             // centre 100 to the right, so the point for 330 falls at 230, just outside, and the
             // one for 450 at 350, inside.
             target.SetSizeDelta({60, 60});
         },
         At({380, 0}), nullptr},
        {"resized, hit there", [] {}, At({350, 0}), "Target"},
        {"screen resized", [] { engine::Screen::SetSize(1280, 1920); }, At({330, 0}), nullptr},
        {"screen resized, hit there", [] {}, At({450, 0}), "Target"},
        {"covered",
         [&] {
             // The cover spans 300 to 500 on the canvas and lies over the target at 350.
             cover = &MakeElement("Cover", canvas, {400, 0}, {200, 200});
         },
         At({450, 0}), "Cover"},
        {"cover lets hits through", [&] { cover->Owner().GetComponent<Image>()->raycastTarget = false; }, At({450, 0}),
         "Target"},
        {"cover hidden",
         [&] {
             // Hit testing is switched back on first, so the cover can be missed just because it
             // is inactive.
             cover->Owner().GetComponent<Image>()->raycastTarget = true;
             cover->Owner().SetActive(false);
         },
         At({450, 0}), "Target"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        Frame();
        // Asks for the hits directly, without a gesture. The first entry is the topmost object.
        auto hits = EventSystem::Of(rt()).RaycastAll(c.point);
        EXPECT_EQ(hits.empty() ? std::string("nothing") : hits.front().gameObject->Name(),
                  c.top ? std::string(c.top) : std::string("nothing"));
    }
}

}  // namespace
}  // namespace uitest
