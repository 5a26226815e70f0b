// The base of everything a canvas draws: a colour, a material, whether it takes pointer hits, and the tint
// and alpha that selectables and toggles lay over it. RectMask2D clips the hits (and the drawing) of what lies
// below it to its rectangle.
//
// Mask clips what lies below it to the shape its own graphic draws, through the stencil: the graphic's
// material can name another test in "_StencilComp" (6, not equal, draws outside the shape: an inverted
// mask). Hits below a Mask are clipped to its rectangle.
//
// Registered types: "UI.Graphic" (the base of "UI.Image" and "UI.Text"), "UI.RectMask2D", "UI.Mask".
#pragma once

#include "engine/core/ColorTargets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/render/Material.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;
class RectTransform;

// Animation and tweens fade and tint it through its colour.
class Graphic : public Behaviour, public AlphaTarget, public ColorTarget {
public:
    Color color = Color::White();
    Ref<Material> material;  // none: the UI's default
    bool raycastTarget = true;

    static void Describe(Schema<Graphic>& s);

    RectTransform& GetRectTransform() const;
    // The nearest canvas above it (none outside a canvas).
    Canvas* GetCanvas() const;
    // Active, enabled, inside a canvas whose canvases are all enabled.
    bool IsDrawn() const;

    // The colour it is drawn with: colour times the transition tint, alpha times the groups' alpha.
    Color DrawColor() const;
    Color TransitionTint() const { return tint_; }
    void SetTransitionTint(const Color& tint) { tint_ = tint; }
    float TransitionAlpha() const { return transitionAlpha_; }
    void SetTransitionAlpha(float alpha) { transitionAlpha_ = alpha; }

    float Alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    Color TargetColor() const override { return color; }
    void SetTargetColor(const Color& c) override { color = c; }

    // The material it is drawn with; subclasses may hand out their own.
    virtual Material* MaterialForRendering() { return material.Get(); }

    // Whether the screen point hits it: inside its rectangle and inside every RectMask2D above it. An
    // override may refuse more but never hit outside the rectangle: the event system skips, on overlays, the
    // graphics whose rectangle does not cover the point.
    virtual bool Raycast(Vec2 screen, const Camera* camera) const;

protected:
    void Awake() override;

private:
    Color tint_ = Color::White();
    float transitionAlpha_ = 1.f;
};

class RectMask2D : public Behaviour {
public:
    static void Describe(Schema<RectMask2D>&) {}

protected:
    void Awake() override;
};

// The stencil comparisons a UI material can name in "_StencilComp".
enum class StencilCompare { Disabled, Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;  // whether the shape itself is seen, or only clips
    static void Describe(Schema<Mask>& s);

    // How many enabled masks lie at and above the element (its stencil level).
    static int Depth(const SceneObject& element);

protected:
    void Awake() override;
};

}  // namespace engine::ui
