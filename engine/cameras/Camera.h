// The real camera: projection, viewport, and the conversions between world, viewport and screen points.
// Viewport points run 0..1 from the bottom left of the camera's rectangle; screen points are pixels with the
// origin at the bottom left. The z of a converted point is its depth: the distance in front of the camera
// along its forward axis (negative behind it).
//
// Registered types: "Camera".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/cameras/Screen.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/Schema.h"

namespace engine {

// What a camera fills its rectangle with before drawing: the sky (drawn as the background colour here), the
// background colour, only a fresh depth (so it draws over the cameras before it), or nothing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
inline EnumNames<CameraClearFlags> DescribeEnum(CameraClearFlags) {
    return {{CameraClearFlags::Skybox, "Skybox"},
            {CameraClearFlags::SolidColor, "SolidColor"},
            {CameraClearFlags::Depth, "Depth"},
            {CameraClearFlags::Nothing, "Nothing"}};
}

class Camera : public Behaviour {
public:
    bool orthographic = false;
    float fieldOfView = 60.f;      // vertical, degrees (perspective)
    float orthographicSize = 5.f;  // half the view height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Rect rect{0.f, 0.f, 1.f, 1.f};  // the viewport, as fractions of the screen
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    int32_t cullingMask = -1;  // the layers it draws, one bit per layer
    float depth = 0.f;         // cameras draw in increasing depth, so a higher one draws on top

    // Whether the camera draws objects on that layer.
    bool SeesLayer(int layer) const { return (static_cast<uint32_t>(cullingMask) >> (layer & 31)) & 1u; }

    static void Describe(Schema<Camera>& s);

    // The first enabled camera, in the order they were enabled, whose object is tagged "MainCamera".
    static Camera* Main();
    // Every enabled camera, in the order they were enabled.
    static std::vector<Camera*> AllCameras();
    // Every enabled camera in drawing order: by depth, ties in the order they were enabled.
    static std::vector<Camera*> CamerasInDrawOrder();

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
