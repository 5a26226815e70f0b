// Layout groups: rows, columns and grids of the active children, and the layout following every change.
#include "UiFixture.h"
#include "engine/core/Types.h"

#include <functional>
#include <ostream>

#include "engine/cameras/Screen.h"
#include "engine/ui/LayoutGroup.h"

namespace uitest {
namespace {

// Checks where layout groups put the children of a row, a column or a grid. LayoutTest supplies
// the canvas and a builder for equal children, and its tests compare hand-computed local
// positions, measured from the parent's centre with y pointing up. RelayoutTest builds a column of
// two rows plus a badge outside the groups, then makes a change and steps a frame. It compares the
// result with the layout of a new copy of the canvas, so its table of changes needs no expected
// coordinates.
class LayoutTest : public UiTest {
protected:
    Canvas& canvas = MakeCanvas("Canvas");

    // The children all start at (0, 0), so any spread between them comes from the group under
    // test.
    std::vector<RectTransform*> Children(RectTransform& parent, int count, Vec2 size) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < count; ++i) out.push_back(&MakeElement("C" + std::to_string(i), parent, {0, 0}, size));
        return out;
    }
    static Vec2 Local(RectTransform* r) { return Vec2(r->GetTransform().LocalPosition()); }
};

TEST_F(LayoutTest, ARowPlacesActiveChildrenSpacedAndAligned) {
    auto& row = MakeElement("Row", canvas, {0, 0}, {400, 100});
    auto kids = Children(row, 4, {50, 50});
    // An inactive child takes neither a slot nor a gap: three children of 50 and two gaps of 20
    // make 190.
    kids[1]->Owner().SetActive(false);
    auto* group = row.Owner().AddComponent<HorizontalLayoutGroup>();
    group->padding.left = 10;
    group->spacing = 20;
    group->childAlignment = TextAnchor::MiddleCenter;
    Frame();
    // The padding leaves 390 of the 400, so the content starts 10 + (390 - 190) / 2 = 110 from the
    // left edge at -200. The first centre is -200 + 110 + 25 = -65, and each next one is 50 + 20
    // further.
    EXPECT_EQ(Local(kids[0]), Vec2(-65, 0));
    EXPECT_EQ(Local(kids[2]), Vec2(5, 0));
    EXPECT_EQ(Local(kids[3]), Vec2(75, 0));

    // Spare room shared between equal slots.
    group->childForceExpandWidth = true;
    group->childAlignment = TextAnchor::UpperLeft;
    // Applies the changed settings at once, so the positions can be read without stepping a frame.
    group->SetLayout();
    // Slots of 390 / 3 - spacing share: (390 - 190) / 3 extra each.
    const float slot = 50.f + 200.f / 3.f;
    EXPECT_NEAR(Local(kids[0]).x, -190.f + 25.f, 1e-3f);
    EXPECT_NEAR(Local(kids[2]).x, -190.f + slot + 20.f + 25.f, 1e-3f);
    // Upper alignment puts the child's top at the row's top edge, 50, and its centre half a height
    // lower.
    EXPECT_EQ(Local(kids[0]).y, 25.f);
}

TEST_F(LayoutTest, AColumnCanMakeChildrenShareItsWidth) {
    auto& column = MakeElement("Column", canvas, {0, 0}, {200, 300});
    auto kids = Children(column, 2, {50, 40});
    auto* group = column.Owner().AddComponent<VerticalLayoutGroup>();
    group->padding.top = 10;
    group->spacing = 5;
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    Frame();
    // The width comes from the group, while the height stays 40 because the group was not told to
    // control it.
    EXPECT_EQ(kids[0]->Size(), Vec2(200, 40));
    // The top edge is at 150 and the padding takes 10, so the first centre is 150 - 10 - 20 = 120.
    // The second is 40 + 5 lower.
    EXPECT_EQ(Local(kids[0]), Vec2(0, 120));
    EXPECT_EQ(Local(kids[1]), Vec2(0, 75));

    // A child's own pivot is kept.
    kids[1]->SetPivot({0, 0});
    Frame();
    // The rectangle has not moved: its centre was at y 75, so its bottom left corner, now the
    // pivot, is at (-100, 75 - 20).
    EXPECT_EQ(Local(kids[1]), Vec2(-100, 55));
}

TEST_F(LayoutTest, AGridFillsCellsFromItsStartCorner) {
    auto& grid = MakeElement("Grid", canvas, {0, 0}, {300, 300});
    auto kids = Children(grid, 3, {10, 10});
    auto* group = grid.Owner().AddComponent<GridLayoutGroup>();
    group->cellSize = {100, 100};
    group->constraint = GridConstraint::FixedColumnCount;
    group->constraintCount = 2;
    Frame();
    EXPECT_EQ(kids[0]->Size(), Vec2(100, 100));
    // Two columns of 100 in a width of 300 leave 100 spare on the right, so the columns are
    // centred at -100 and 0 and the third child wraps to the second row.
    EXPECT_EQ(Local(kids[0]), Vec2(-100, 100));
    EXPECT_EQ(Local(kids[1]), Vec2(0, 100));
    EXPECT_EQ(Local(kids[2]), Vec2(-100, 0));

    group->startCorner = GridCorner::LowerRight;
    group->constraint = GridConstraint::Flexible;  // three columns fit
    group->spacing = {0, 0};
    group->childAlignment = TextAnchor::LowerRight;
    Frame();
    // Filling now runs leftwards from the bottom right, so the three children share the bottom
    // row, with the last one at its left end.
    EXPECT_EQ(Local(kids[0]), Vec2(100, -100));
    EXPECT_EQ(Local(kids[2]), Vec2(-100, -100));

    group->startAxis = GridAxis::Vertical;
    group->startCorner = GridCorner::UpperLeft;
    group->childAlignment = TextAnchor::UpperLeft;
    group->constraint = GridConstraint::FixedRowCount;
    group->constraintCount = 2;
    Frame();
    // With two rows filled downwards, the second child lands under the first and the third opens
    // the next column.
    EXPECT_EQ(Local(kids[1]), Vec2(-100, 0));
    EXPECT_EQ(Local(kids[2]), Vec2(0, 100));
}

// Each change is made between frames; after the next frame the incrementally kept layout must equal the
// layout a fresh copy of the same canvas gets from scratch.
class RelayoutTest : public LayoutTest {
protected:
    struct State {
        std::vector<Vec3> positions;
        // The anchors hold two entries per element, min and then max, which is why PrintTo reads 2
        // * i and 2 * i + 1.
        std::vector<Vec2> sizes, anchors;
        bool operator==(const State&) const = default;
        friend void PrintTo(const State& s, std::ostream* os) {
            for (size_t i = 0; i < s.positions.size(); ++i)
                *os << "\n  at (" << s.positions[i].x << ", " << s.positions[i].y << ") size (" << s.sizes[i].x << ", "
                    << s.sizes[i].y << ") anchors (" << s.anchors[2 * i].x << ", " << s.anchors[2 * i].y << ")-("
                    << s.anchors[2 * i + 1].x << ", " << s.anchors[2 * i + 1].y << ")";
        }
    };

    // The members below are already built when this body runs. The closing Frame lays everything
    // out, so the tests start from a settled state.
    RelayoutTest() {
        column.SetAnchorMin({0, 1});
        column.SetAnchorMax({1, 1});
        column.SetPivot({0.5f, 1});
        column.SetSizeDelta({0, 600});
        column.SetAnchoredPosition({0, 0});
        auto* v = column.Owner().AddComponent<VerticalLayoutGroup>();
        v->padding = {20, 20, 20, 20};
        v->spacing = 10;
        v->childControlWidth = v->childForceExpandWidth = true;
        for (auto* row : {&row0, &row1}) {
            auto* h = row->Owner().AddComponent<HorizontalLayoutGroup>();
            h->spacing = 5;
            h->childForceExpandWidth = true;
            h->childAlignment = TextAnchor::MiddleCenter;
        }
        badge.SetAnchorMin({1, 1});
        badge.SetAnchorMax({1, 1});
        badge.SetAnchoredPosition({-50, -50});
        Frame();
    }

    // The raw state (no getter that would bring a stale element into step first).
    static State Read(Canvas& c) {
        State s;
        for (auto* r : c.Owner().GetComponentsInChildren<RectTransform>()) {
            s.positions.push_back(r->GetTransform().LocalPosition());
            s.sizes.push_back(r->SizeDelta());
            s.anchors.push_back(r->AnchorMin());
            s.anchors.push_back(r->AnchorMax());
        }
        return s;
    }

    // The frame stepped here also runs the original canvas, so a caller must read the original's
    // state before calling this. The copy is destroyed at once to keep it out of later frames.
    State FreshLayout() {
        auto* copy = rt().Instantiate(canvas.Owner());
        Frame();
        State s = Read(*copy->GetComponent<Canvas>());
        rt().DestroyImmediate(copy);
        return s;
    }

    // Members are initialised in the order they are declared, so a parent must stay above its
    // children here.
    RectTransform& column = MakeElement("Column", canvas, {0, 0}, {0, 600});
    RectTransform& row0 = MakeElement("Row0", column, {0, 0}, {100, 100});
    RectTransform& row1 = MakeElement("Row1", column, {0, 0}, {100, 100});
    std::vector<RectTransform*> items0 = Children(row0, 3, {60, 40});
    std::vector<RectTransform*> items1 = Children(row1, 2, {60, 40});
    RectTransform& badge = MakeElement("Badge", canvas, {0, 0}, {80, 80});
};

TEST_F(RelayoutTest, EveryChangeIsLaidOutByTheNextFrame) {
    // The comparison must hold before any change, otherwise a mismatch in a later case would say
    // nothing about that case.
    ASSERT_EQ(Read(canvas), FreshLayout());
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;  // false: the layout puts it back
    };
    // The cases build on one another, so their order matters: reactivating needs the earlier
    // deactivation, for example. The last case destroys items1[0], which must not be used after
    // it.
    const Case cases[] = {
        {"screen resize", [] { engine::Screen::SetSize(720, 1280); }, true},
        {"scale factor", [&] { canvas.SetScaleFactor(2.f); }, true},
        {"child added",
         [&] {
             // The odd position must not survive, because the row's group places the new child.
             MakeElement("Extra", row0, {300, 300}, {60, 40});
         },
         true},
        {"child deactivated", [&] { items0[1]->Owner().SetActive(false); }, true},
        {"child reactivated", [&] { items0[1]->Owner().SetActive(true); }, true},
        {"child resized",
         [&] {
             // The canvas is now 720 / 2 = 360 wide and the row 320. The four children and their
             // gaps grow from 255 to 295, so the spare share of each slot shrinks and the
             // neighbours shift.
             items0[0]->SetSizeDelta({100, 40});
         },
         true},
        {"child reordered", [&] { items0[2]->GetTransform().SetAsFirstSibling(); }, true},
        {"row deactivated", [&] { row0.Owner().SetActive(false); }, true},
        {"row reactivated", [&] { row0.Owner().SetActive(true); }, true},
        {"anchor changed",
         [&] {
             // The badge belongs to no group. Its anchors are part of the compared state, so the
             // change shows there too.
             badge.SetAnchorMin({0, 0});
         },
         true},
        {"pivot changed",
         [&] {
             row1.SetPivot({0, 0});
         },
         true},
        {"group setting", [&] { column.Owner().GetComponent<VerticalLayoutGroup>()->spacing = 30; }, true},
        {"group setting that resizes the rows",
         [&] { column.Owner().GetComponent<VerticalLayoutGroup>()->padding.left = 60; }, true},
        {"group disabled, child resized",
         [&] {
             // The group goes off first, so the resize does not rearrange the row.
             row1.Owner().GetComponent<HorizontalLayoutGroup>()->SetEnabled(false);
             items1[0]->SetSizeDelta({10, 10});
         },
         true},
        {"group enabled", [&] { row1.Owner().GetComponent<HorizontalLayoutGroup>()->SetEnabled(true); }, true},
        {"moved through its Transform",
         [&] {
             items1[1]->GetTransform().SetLocalPosition({7, 7, 0});
         },
         false},
        {"child destroyed", [&] { rt().Destroy(&items1[0]->Owner()); }, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        const State before = Read(canvas);
        c.change();
        Frame();
        const State after = Read(canvas);
        // Proves that the change had an effect, since a case that altered nothing would match the
        // fresh copy trivially.
        if (c.moves)
            EXPECT_NE(after, before);
        else
            EXPECT_EQ(after, before);
        EXPECT_EQ(after, FreshLayout());
    }
}

// No frame is stepped here: Size has to bring a stale rectangle up to date by itself. The item
// keeps its 60 x 40 because its row does not control child sizes.
TEST_F(RelayoutTest, ARectangleReadBetweenFramesSeesTheScreenAndScaleAtOnce) {
    engine::Screen::SetSize(720, 1280);
    EXPECT_EQ(column.Size().x, 720);  // stretched across the canvas
    canvas.SetScaleFactor(2.f);
    EXPECT_EQ(column.Size().x, 360);
    EXPECT_EQ(items0[0]->Size(), Vec2(60, 40));
}

TEST_F(RelayoutTest, AnElementMovedThroughItsTransformKeepsItsNewPlaceOutsideAGroup) {
    badge.GetTransform().SetLocalPosition({100, 200, 0});
    Frame();
    EXPECT_EQ(Vec2(badge.GetTransform().LocalPosition()), Vec2(100, 200));
    // Anchored to the top right corner: (540, 960) from the centre.
    EXPECT_EQ(badge.AnchoredPosition(), Vec2(100 - 540, 200 - 960));
    engine::Screen::SetSize(1280, 1920);
    Frame();
    // The offset (-440, -760) from the corner is kept. The corner moves to (640, 960), which gives
    // (200, 200).
    EXPECT_EQ(Vec2(badge.GetTransform().LocalPosition()), Vec2(200, 200));
}

}  // namespace
}  // namespace uitest
