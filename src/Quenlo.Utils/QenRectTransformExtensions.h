// World rectangles of UI elements and their overlap tests.
#pragma once

#include "engine/cameras/Screen.h"
#include "engine/ui/RectTransform.h"

namespace QenRectTransformExtensions {

// The size delta times the lossy scale, centred on the element's world position.
engine::Rect WorldRect(const engine::ui::RectTransform& rectTransform);
// Whether the world rectangles overlap (touching edges do not).
bool Overlaps(const engine::ui::RectTransform& a, const engine::ui::RectTransform& b);
// The same; with allowInverse rectangles of negative width or height are normalised first.
bool Overlaps(const engine::ui::RectTransform& a, const engine::ui::RectTransform& b, bool allowInverse);

}  // namespace QenRectTransformExtensions
