// What animation and tweens can fade and tint without knowing the component's type: canvas groups and
// graphics offer an alpha, graphics and renderers a colour.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    // Whether the alpha fades the object's whole subtree (a canvas group), so a fade of the object prefers it.
    virtual bool FadesSubtree() const { return false; }
};

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color TargetColor() const = 0;
    virtual void SetTargetColor(const Color& color) = 0;
};

}  // namespace engine
