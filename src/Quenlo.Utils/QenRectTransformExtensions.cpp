/*
 * Builds axis-aligned rectangles from size, scale and position and compares them; rotation plays
 * no part in the result.
 */
#include "src/Quenlo.Utils/QenRectTransformExtensions.h"

#include "engine/core/Transform.h"

namespace QenRectTransformExtensions {

namespace {
// Moves the origin before flipping the sign, so the area covered stays the same: x 5 with width -2
// becomes x 3 with width 2.
engine::Rect Normalised(engine::Rect r) {
    if (r.width < 0) r.x += r.width, r.width = -r.width;
    if (r.height < 0) r.y += r.height, r.height = -r.height;
    return r;
}
bool RectsOverlap(const engine::Rect& a, const engine::Rect& b) {
    return b.x + b.width > a.x && b.x < a.x + a.width && b.y + b.height > a.y && b.y < a.y + a.height;
}
}  // namespace

engine::Rect WorldRect(const engine::ui::RectTransform& rectTransform) {
    const engine::Transform& t = rectTransform.GetTransform();
    const engine::Vec2 size = rectTransform.SizeDelta();
    const engine::Vec3 scale = t.LossyScale();
    const engine::Vec3 position = t.Position();
    // A negative scale on one axis gives a negative size here, which the three-argument Overlaps
    // can normalise.
    const float width = size.x * scale.x;
    const float height = size.y * scale.y;
    return {position.x - width / 2, position.y - height / 2, width, height};
}

bool Overlaps(const engine::ui::RectTransform& a, const engine::ui::RectTransform& b) {
    return RectsOverlap(WorldRect(a), WorldRect(b));
}

bool Overlaps(const engine::ui::RectTransform& a, const engine::ui::RectTransform& b, bool allowInverse) {
    engine::Rect ra = WorldRect(a), rb = WorldRect(b);
    if (allowInverse) ra = Normalised(ra), rb = Normalised(rb);
    return RectsOverlap(ra, rb);
}

}  // namespace QenRectTransformExtensions
