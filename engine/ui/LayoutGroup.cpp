/*
 * Arranges a group's children by computing a size and top left corner for each, then turning these
 * into anchors, size and position in one shared helper. Rows and columns share one routine that
 * swaps axes, while grids first settle the number of columns and rows. Both work from the group's
 * current rectangle, so that has to be up to date before they run. Both also record the settings
 * they used, against which later changes are detected.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Types.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_TYPE(engine::ui::LayoutGroup, "UI.LayoutGroup", engine::Behaviour)
ENGINE_REGISTER_TYPE(engine::ui::HorizontalOrVerticalLayoutGroup, "UI.HorizontalOrVerticalLayoutGroup",
                     engine::ui::LayoutGroup)
ENGINE_REGISTER_TYPE(engine::ui::HorizontalLayoutGroup, "UI.HorizontalLayoutGroup",
                     engine::ui::HorizontalOrVerticalLayoutGroup)
ENGINE_REGISTER_TYPE(engine::ui::VerticalLayoutGroup, "UI.VerticalLayoutGroup",
                     engine::ui::HorizontalOrVerticalLayoutGroup)
ENGINE_REGISTER_TYPE(engine::ui::GridLayoutGroup, "UI.GridLayoutGroup", engine::ui::LayoutGroup)

namespace engine::ui {

Vec2 AlignmentOf(TextAnchor a) {
    // Relies on the enumerators being declared in three rows of three: MiddleRight is 5, so x is 2
    // * 0.5 = 1 and y is 1 * 0.5 = 0.5.
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

void LayoutGroup::Describe(Schema<LayoutGroup>& s) {
    s.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

void LayoutGroup::Awake() { RequireRectTransform(Owner()); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (auto* child : GetTransform().Children()) {
        auto& o = child->Owner();
        // Tests the child's own active flag, not its parents', so a group under an inactive parent
        // still finds its children. Skipped children leave no gap.
        if (!o.ActiveSelf() || o.IsDestroying()) continue;
        if (auto* r = o.GetComponent<RectTransform>()) out.push_back(r);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& child, const RectTransform&, Vec2 topLeft, Vec2 size) {
    // With both anchors on one point the size delta is the size itself. Each setter is called only
    // on a difference, so repeating an unchanged layout writes nothing to the child.
    if (child.AnchorMin() != Vec2(0.f, 1.f)) child.SetAnchorMin({0.f, 1.f});
    if (child.AnchorMax() != Vec2(0.f, 1.f)) child.SetAnchorMax({0.f, 1.f});
    if (child.SizeDelta() != size) child.SetSizeDelta(size);
    const Vec2 pivot = child.Pivot();
    // Converts from y down to y up and from corner to pivot: top left (10, 20), size (100, 50) and
    // a central pivot give (60, -45).
    const Vec2 position(topLeft.x + pivot.x * size.x, -topLeft.y - (1.f - pivot.y) * size.y);
    if (child.AnchoredPosition() != position) child.SetAnchoredPosition(position);
}

void HorizontalOrVerticalLayoutGroup::Describe(Schema<HorizontalOrVerticalLayoutGroup>& s) {
    s.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

void HorizontalOrVerticalLayoutGroup::Arrange(bool horizontal) {
    // Recorded before the early return, or a group without children would report changed settings
    // on every check.
    laidOutWith_ = CurrentSettings();
    auto children = LayoutChildren();
    if (children.empty()) return;
    const RectTransform& self = RequireRectTransform(Owner());
    const Vec2 size = self.GetRect().Size();
    // Offsets from the group's top left, x right and y down.
    const Vec2 start(static_cast<float>(padding.left), static_cast<float>(padding.top));
    const Vec2 inner =
        size - Vec2(static_cast<float>(padding.left + padding.right), static_cast<float>(padding.top + padding.bottom));
    const Vec2 align = AlignmentOf(childAlignment);
    // Indexes into Vec2: a row runs along x (0) and a column along y (1), so the code below serves
    // both.
    const int main = horizontal ? 0 : 1, cross = 1 - main;
    const bool controlMain = horizontal ? childControlWidth : childControlHeight;
    const bool controlCross = horizontal ? childControlHeight : childControlWidth;
    const bool expandMain = horizontal ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = horizontal ? childForceExpandHeight : childForceExpandWidth;
    const float n = static_cast<float>(children.size());
    const float gaps = spacing * (n - 1.f);

    std::vector<Vec2> sizes;
    for (auto* c : children) {
        Vec2 s = c->Size();
        // Three children in 320 with spacing 10 get (320 - 20) / 3 = 100 each. Zero is the floor
        // when the gaps alone exceed the room. Control without expand keeps the child's own size.
        if (controlMain && expandMain) s[main] = std::max(0.f, (inner[main] - gaps) / n);
        if (controlCross && expandCross) s[cross] = std::max(0.f, inner[cross]);
        sizes.push_back(s);
    }
    float total = gaps;
    for (auto& s : sizes) total += s[main];

    float slotExtra = 0.f, offset;
    // Spare room goes to the slots, not the children: two 50 wide children in 300 without spacing
    // get slots of 150, and centred they start at 50 and 200.
    if (expandMain && !controlMain && total < inner[main]) {
        slotExtra = (inner[main] - total) / n;
        offset = 0.f;
    } else {
        // Negative when the children overflow, so a centred block sticks out equally at both ends.
        offset = (inner[main] - total) * align[main];
    }
    float at = start[main] + offset;
    for (size_t i = 0; i < children.size(); ++i) {
        const Vec2 s = sizes[i];
        const float slot = s[main] + slotExtra;
        Vec2 topLeft;
        topLeft[main] = at + (slot - s[main]) * align[main];
        // Across the main axis each child is aligned on its own, not as part of the block.
        topLeft[cross] = start[cross] + (inner[cross] - s[cross]) * align[cross];
        Place(*children[i], self, topLeft, s);
        at += slot + spacing;
    }
}

void GridLayoutGroup::Describe(Schema<GridLayoutGroup>& s) {
    s.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

void GridLayoutGroup::SetLayout() {
    laidOutWith_ = CurrentSettings();
    auto children = LayoutChildren();
    if (children.empty()) return;
    const RectTransform& self = RequireRectTransform(Owner());
    const Vec2 size = self.GetRect().Size();
    const Vec2 inner =
        size - Vec2(static_cast<float>(padding.left + padding.right), static_cast<float>(padding.top + padding.bottom));
    const int n = static_cast<int>(children.size());
    auto fit = [](float room, float cell, float gap) {
        // A run of k cells has only k - 1 gaps, so one gap is added to the room: 320 with cells of
        // 100 and gaps of 10 gives 330 / 110 = 3. The small term keeps rounding from losing a cell
        // that fits exactly. At least one cell is returned, which keeps the divisions below off
        // zero.
        const float step = cell + gap;
        return step > 0.f ? std::max(1, static_cast<int>(std::floor((room + gap + 1e-3f) / step))) : 1;
    };
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };

    int cols, rows;
    const int count = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) {
        // Capped at the number of children so the block spans only columns in use: three children
        // with a count of 5 make 3 columns and 1 row, aligned as such.
        cols = std::min(count, n);
        rows = ceilDiv(n, count);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = std::min(count, n);
        cols = ceilDiv(n, count);
    } else if (startAxis == GridAxis::Horizontal) {
        cols = std::min(fit(inner.x, cellSize.x, spacing.x), n);
        rows = ceilDiv(n, cols);
    } else {
        rows = std::min(fit(inner.y, cellSize.y, spacing.y), n);
        cols = ceilDiv(n, rows);
    }
    const Vec2 block(cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y);
    const Vec2 origin = Vec2(static_cast<float>(padding.left), static_cast<float>(padding.top)) +
                        (inner - block) * AlignmentOf(childAlignment);
    const bool right = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool lower = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x = startAxis == GridAxis::Horizontal ? i % cols : i / rows;
        int y = startAxis == GridAxis::Horizontal ? i / cols : i % rows;
        // Mirrors the index within the block: of 3 columns, 0 becomes 2. An incomplete last row
        // therefore gathers at the right.
        if (right) x = cols - 1 - x;
        if (lower) y = rows - 1 - y;
        Vec2 topLeft = origin + Vec2(x * (cellSize.x + spacing.x), y * (cellSize.y + spacing.y));
        Place(*children[static_cast<size_t>(i)], self, topLeft, cellSize);
    }
}

}  // namespace engine::ui
