// The real camera: projection, viewport, and the conversions between world, viewport and screen points.
// Viewport points run 0..1 from the bottom left of the camera's rectangle; screen points are pixels with the
// origin at the bottom left. The z of a converted point is its depth: the distance in front of the camera
// along its forward axis (negative behind it).
//
// Registered types: "Camera".
#pragma once

#include <vector>

#include "engine/core/Ray.h"
#include "engine/cameras/Screen.h"
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {

class Camera : public Behaviour {
public:
    bool orthographic = false;
    float fieldOfView = 60.f;      // vertical, degrees (perspective)
    float orthographicSize = 5.f;  // half the view height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Rect rect{0.f, 0.f, 1.f, 1.f};  // the viewport, as fractions of the screen

    static void Describe(Schema<Camera>& s);

    // The first enabled camera, in the order they were enabled, whose object is tagged "MainCamera".
    static Camera* Main();
    // Every enabled camera, in the order they were enabled.
    static std::vector<Camera*> AllCameras();

    // Width over height of the camera's pixel rectangle.
    float Aspect() const;
    Rect PixelRect() const;
    float PixelWidth() const { return PixelRect().width; }
    float PixelHeight() const { return PixelRect().height; }

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // z is the depth at which the point lies.
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;

    // Starts on the near plane; unit direction.
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(Vec3(screen, 0.f)); }

    // For drawing, in the OpenGL convention (view space looks down -Z).
    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
