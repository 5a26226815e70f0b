// Layout groups arrange the active children that have a RectTransform: in a row, in a column, or in a grid
// of equal cells, inside the group's rectangle less its padding. The UI lays them out every frame; SetLayout
// does it at once. Arranged children are anchored to the group's top left and keep their pivots.
// A row (column) places children at their own sizes, spacing apart, with the block aligned by
// childAlignment; childControlWidth with childForceExpandWidth makes them share the width (the height
// likewise), and childForceExpand alone spreads the spare room between equal slots.
//
// Registered types: "UI.HorizontalLayoutGroup", "UI.VerticalLayoutGroup", "UI.GridLayoutGroup", and their
// abstract bases "UI.LayoutGroup" and "UI.HorizontalOrVerticalLayoutGroup".
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;

    bool operator==(const RectOffset&) const = default;

    static void Describe(Schema<RectOffset>& s) {
        s.Field("left", &RectOffset::left)
            .Field("right", &RectOffset::right)
            .Field("top", &RectOffset::top)
            .Field("bottom", &RectOffset::bottom);
    }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

inline EnumNames<TextAnchor> DescribeEnum(TextAnchor) {
    return {{TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
            {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
            {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
            {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
            {TextAnchor::LowerRight, "LowerRight"}};
}

// 0, 0.5 or 1 along x (left to right) and y (top to bottom) for an anchor.
Vec2 AlignmentOf(TextAnchor anchor);

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    static void Describe(Schema<LayoutGroup>& s);

    virtual void SetLayout() = 0;
    std::vector<RectTransform*> LayoutChildren() const;
    // Whether a setting changed since the last SetLayout (the UI lays out again only what changed).
    virtual bool SettingsChanged() const = 0;

protected:
    void Awake() override;
    // Puts a child's rectangle with its top left corner at `topLeft` (from the group's top left, y down).
    static void Place(RectTransform& child, const RectTransform& group, Vec2 topLeft, Vec2 size);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    static void Describe(Schema<HorizontalOrVerticalLayoutGroup>& s);
    bool SettingsChanged() const override { return laidOutWith_ != CurrentSettings(); }

protected:
    void Arrange(bool horizontal);

private:
    struct Settings {
        RectOffset padding;
        TextAnchor childAlignment;
        float spacing;
        bool controlWidth, controlHeight, expandWidth, expandHeight;
        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings() const {
        return {padding,
                childAlignment,
                spacing,
                childControlWidth,
                childControlHeight,
                childForceExpandWidth,
                childForceExpandHeight};
    }
    std::optional<Settings> laidOutWith_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void SetLayout() override { Arrange(true); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void SetLayout() override { Arrange(false); }
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

inline EnumNames<GridCorner> DescribeEnum(GridCorner) {
    return {{GridCorner::UpperLeft, "UpperLeft"},
            {GridCorner::UpperRight, "UpperRight"},
            {GridCorner::LowerLeft, "LowerLeft"},
            {GridCorner::LowerRight, "LowerRight"}};
}
inline EnumNames<GridAxis> DescribeEnum(GridAxis) {
    return {{GridAxis::Horizontal, "Horizontal"}, {GridAxis::Vertical, "Vertical"}};
}
inline EnumNames<GridConstraint> DescribeEnum(GridConstraint) {
    return {{GridConstraint::Flexible, "Flexible"},
            {GridConstraint::FixedColumnCount, "FixedColumnCount"},
            {GridConstraint::FixedRowCount, "FixedRowCount"}};
}

// Cells of cellSize, spacing apart, filled from startCorner along startAxis; the constraint fixes the
// number of columns or rows, else as many fit as the width (or height) allows.
class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100.f, 100.f};
    Vec2 spacing{0.f};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    static void Describe(Schema<GridLayoutGroup>& s);

    void SetLayout() override;
    bool SettingsChanged() const override { return laidOutWith_ != CurrentSettings(); }

private:
    struct Settings {
        RectOffset padding;
        TextAnchor childAlignment;
        Vec2 cellSize, spacing;
        GridCorner startCorner;
        GridAxis startAxis;
        GridConstraint constraint;
        int constraintCount;
        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings() const {
        return {padding, childAlignment, cellSize, spacing, startCorner, startAxis, constraint, constraintCount};
    }
    std::optional<Settings> laidOutWith_;
};

}  // namespace engine::ui
