// Canvases: the roots that UI elements draw in. A screen-space overlay canvas covers the screen and its
// world units are pixels; a screen-space camera canvas covers its camera's view at planeDistance (without a
// camera it behaves as an overlay); a world-space canvas is placed by its Transform and seen through its
// camera (the main camera when none is set). The scale factor turns canvas units into pixels; a
// CanvasScaler on the canvas can derive it from the screen size.
//
// Registered types: "UI.Canvas", "UI.CanvasScaler".
#pragma once

#include "engine/cameras/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

inline EnumNames<RenderMode> DescribeEnum(RenderMode) {
    return {{RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
            {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
            {RenderMode::WorldSpace, "WorldSpace"}};
}

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  // the render camera
    float planeDistance = 100.f;
    int sortingOrder = 0;  // of a root canvas: higher draws, and takes pointers, on top

    static void Describe(Schema<Canvas>& s);

    // Of the root canvas; from its CanvasScaler when it has an enabled one (screen-space canvases).
    float ScaleFactor() const;
    void SetScaleFactor(float scale);

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    const Canvas* RootCanvas() const;
    // The camera that sees this canvas's elements: none for an overlay (nor for a camera canvas without a
    // camera); the render camera, else the main camera, for a world-space canvas.
    Camera* EventCamera() const;
    // The screen pixels a screen-space canvas covers.
    Rect PixelRect() const;
    // Enabled, and every canvas above it enabled.
    bool IsShown() const;

    RectTransform& GetRectTransform() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RectTransform;
    // A root screen-space canvas places itself over the screen or its camera's view.
    void DriveRootTransform() const;
    RenderMode EffectiveMode() const;

    float scaleFactor_ = 1.f;
    mutable bool reportedBadScale_ = false;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

inline EnumNames<ScaleMode> DescribeEnum(ScaleMode) {
    return {{ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
            {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
}

// With ScaleWithScreenSize the scale blends, on a log scale, between fitting the reference width (match 0)
// and the reference height (match 1).
class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.f;
    Vec2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 0.f;

    static void Describe(Schema<CanvasScaler>& s);

    float ScaleFor(Vec2 pixels) const;
};

}  // namespace engine::ui
