// Layout groups: rows, columns and grids of the active children, laid out each frame.
#include "UiFixture.h"

#include "engine/ui/LayoutGroup.h"

namespace uitest {
namespace {

class LayoutTest : public UiTest {
protected:
    Canvas& canvas = MakeCanvas("Canvas");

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
    kids[1]->Owner().SetActive(false);
    auto* group = row.Owner().AddComponent<HorizontalLayoutGroup>();
    group->padding.left = 10;
    group->spacing = 20;
    group->childAlignment = TextAnchor::MiddleCenter;
    Frame();
    EXPECT_EQ(Local(kids[0]), Vec2(-65, 0));
    EXPECT_EQ(Local(kids[2]), Vec2(5, 0));
    EXPECT_EQ(Local(kids[3]), Vec2(75, 0));

    // Spare room shared between equal slots.
    group->childForceExpandWidth = true;
    group->childAlignment = TextAnchor::UpperLeft;
    group->SetLayout();
    // Slots of 390 / 3 - spacing share: (390 - 190) / 3 extra each.
    const float slot = 50.f + 200.f / 3.f;
    EXPECT_NEAR(Local(kids[0]).x, -190.f + 25.f, 1e-3f);
    EXPECT_NEAR(Local(kids[2]).x, -190.f + slot + 20.f + 25.f, 1e-3f);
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
    EXPECT_EQ(kids[0]->Size(), Vec2(200, 40));
    EXPECT_EQ(Local(kids[0]), Vec2(0, 120));
    EXPECT_EQ(Local(kids[1]), Vec2(0, 75));

    // A child's own pivot is kept.
    kids[1]->SetPivot({0, 0});
    Frame();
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
    EXPECT_EQ(Local(kids[0]), Vec2(-100, 100));
    EXPECT_EQ(Local(kids[1]), Vec2(0, 100));
    EXPECT_EQ(Local(kids[2]), Vec2(-100, 0));

    group->startCorner = GridCorner::LowerRight;
    group->constraint = GridConstraint::Flexible;  // three columns fit
    group->spacing = {0, 0};
    group->childAlignment = TextAnchor::LowerRight;
    Frame();
    EXPECT_EQ(Local(kids[0]), Vec2(100, -100));
    EXPECT_EQ(Local(kids[2]), Vec2(-100, -100));

    group->startAxis = GridAxis::Vertical;
    group->startCorner = GridCorner::UpperLeft;
    group->childAlignment = TextAnchor::UpperLeft;
    group->constraint = GridConstraint::FixedRowCount;
    group->constraintCount = 2;
    Frame();
    EXPECT_EQ(Local(kids[1]), Vec2(-100, 0));
    EXPECT_EQ(Local(kids[2]), Vec2(0, 100));
}

}  // namespace
}  // namespace uitest
