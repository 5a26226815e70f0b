/*
 * Converts points between world, viewport and screen space, and builds the view and projection
 * matrices and picking rays for a camera. Viewport coordinates run from 0 to 1 across the camera's
 * rect, screen coordinates are pixels, and z stays the distance along the camera's forward axis in
 * both. The screen conversions go through the viewport ones, and all of them rest on PixelRect.
 * Enabled cameras register with CameraSystem, which the static lookups read.
 */
#include "engine/cameras/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/cameras/CameraSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(engine::Camera, "Camera", engine::Behaviour)

namespace engine {

namespace {
// A depth of exactly zero has no projection; nudging it keeps the results finite.
float SafeDepth(float z) {
    constexpr float kMin = 1e-6f;
    if (std::fabs(z) >= kMin) return z;
    // Keeps the sign, so a point just behind the camera is not projected as if it were in front.
    return z < 0.f ? -kMin : kMin;
}
}  // namespace

void Camera::Describe(Schema<Camera>& s) {
    s.Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth);
}

Camera* Camera::Main() {
    auto* system = CameraSystem::Find();
    if (!system) return nullptr;
    for (auto* c : system->Cameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    auto* system = CameraSystem::Find();
    return system ? system->Cameras() : std::vector<Camera*>{};
}

std::vector<Camera*> Camera::CamerasInDrawOrder() {
    auto cameras = AllCameras();
    // Sorts a copy, so the system's own list keeps its order; the stable sort leaves cameras of
    // equal depth in that order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::OnEnable() { CameraSystem::Of(GetRuntime()).Add(this); }
void Camera::OnDisable() {
    if (auto* system = CameraSystem::Find()) system->Remove(this);
}

// Scales the normalized rect to the screen: x 0.5 and width 0.5 on a 1920 pixel wide screen give
// 960 and 960.
Rect Camera::PixelRect() const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::Aspect() const {
    Rect p = PixelRect();
    // A rect without height would divide by zero, so it counts as square.
    return p.height > 0.f ? p.width / p.height : 1.f;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform& t = GetTransform();
    // Only position and rotation are undone; the transform's scale has no influence on the view.
    Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    const float aspect = Aspect();
    if (orthographic) {
        const float h = 2.f * orthographicSize;
        return {0.5f + local.x / (h * aspect), 0.5f + local.y / h, local.z};
    }
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float z = SafeDepth(local.z);
    // With a field of view of 90 and aspect 1, tanHalf is 1, so local (1, 0, 2) gives x = 0.5 +
    // 0.5 * 1 / 2 = 0.75. The z returned is the true depth, not the nudged one, so
    // ViewportToWorldPoint can undo the conversion.
    return {0.5f + 0.5f * local.x / (z * tanHalf * aspect), 0.5f + 0.5f * local.y / (z * tanHalf), local.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    const Transform& t = GetTransform();
    const float aspect = Aspect();
    Vec3 local;
    if (orthographic) {
        const float h = 2.f * orthographicSize;
        local = {(v.x - 0.5f) * h * aspect, (v.y - 0.5f) * h, v.z};
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        // The view widens with depth, so the offset is multiplied by v.z: x 0.75 at depth 2 gives
        // 0.25 * 2 * 2 = 1 with the same camera. At depth 0 every point falls on the camera's
        // position.
        local = {(v.x - 0.5f) * 2.f * tanHalf * aspect * v.z, (v.y - 0.5f) * 2.f * tanHalf * v.z, v.z};
    }
    return t.Position() + t.Rotation() * local;
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    Rect p = PixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    Rect p = PixelRect();
    // A rect without width or height yields 0 on that axis instead of a division by zero.
    return {p.width > 0.f ? (s.x - p.x) / p.width : 0.f, p.height > 0.f ? (s.y - p.y) / p.height : 0.f, s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// The ray starts on the near plane, not at the camera. Orthographic rays all run parallel to
// forward; perspective rays point away from the camera's position, and with a near plane of 0 that
// direction vanishes, so forward takes its place.
Ray Camera::ViewportPointToRay(const Vec3& v) const {
    Vec3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return {onNear, GetTransform().Forward()};
    Vec3 dir = onNear - GetTransform().Position();
    return {onNear, glm::dot(dir, dir) > 0.f ? glm::normalize(dir) : GetTransform().Forward()};
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    Mat4 world = glm::translate(Mat4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
    // Camera space here looks along +z, while the glm projections expect -z in front, so z is
    // flipped after the inverse.
    return glm::scale(Mat4(1.f), Vec3(1.f, 1.f, -1.f)) * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    // orthographicSize is half the visible height: size 5 at aspect 2 spans -10 to 10 across and
    // -5 to 5 upwards.
    if (orthographic)
        return glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

}  // namespace engine
