// Draws the runtime's renderers through each camera with OpenGL: opaque meshes instanced by mesh and
// material, lit by the main directional light (with its shadow map) and the ambient light; then
// transparent meshes, sprites and particles back to front by render queue; then the physics debug shapes.
// A renderer with several materials draws its mesh once per material, each with the depth test of its
// "_ZTest"; the outline materials ("Outline/Mask", "Outline/Fill") draw an outline through the stencil.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/window/GpuResources.h"

namespace engine {
class Camera;
class Renderer;
class RenderRegistry;
}  // namespace engine

namespace engine::window {

class SceneDrawer {
public:
    explicit SceneDrawer(GpuResources& gpu);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // False when the shaders could not be built (logged).
    bool Ready() const { return lit_ && depth_; }
    // Every enabled camera in depth order over a drawable of that size, each clearing as it says.
    void DrawCameras(const RenderRegistry& registry, int width, int height);

    bool drawDebugShapes = false;  // the debug-draw list (colliders, navigation, game code)
    int DrawCalls() const { return drawCalls_; }
    int Instances() const { return instances_; }

private:
    struct Item;
    struct Batch;
    void Collect(const RenderRegistry& registry);
    void DrawShadowMap();
    void DrawCamera(Camera& camera);
    void DrawBatches(const std::vector<Batch>& batches, GLuint program);
    void DrawOutlinePass(const Item& item, const Mat4& viewProjection, float width, float height);
    void DrawDebugShapes(const Mat4& viewProjection);
    void CollectLocalLights(const RenderRegistry& registry);
    void UseLitProgram(const Mat4& viewProjection);

    GpuResources& gpu_;
    GLuint lit_ = 0, depth_ = 0, lines_ = 0, outline_ = 0;
    GLuint instanceBuffer_ = 0;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    GLuint lineVao_ = 0, lineBuffer_ = 0;
    bool shadows_ = false;
    Mat4 shadowMatrix_{1.f};
    Vec3 lightDirection_{0, -1, 0};
    Color lightColor_ = Color::Black();
    Color ambient_ = Color::Black();
    // The first few enabled point and spot lights, lit forward in the one lit pass.
    static constexpr size_t kMaxLocalLights = 8;
    struct LocalLight {
        Vec3 position{0.f};
        Vec3 direction{0.f, 0.f, 1.f};
        float range = 10.f;
        Color color = Color::Black();
        float cosOuter = -2.f;  // a point light: every direction is inside the cone
        float cosInner = -1.5f;
    };
    std::vector<LocalLight> localLights_;
    std::vector<Item> items_;
    std::vector<InstanceData> scratch_;
    // The outline groups met in the current camera's draw; a group's stencil value is its index + 1.
    std::vector<int> outlineGroups_;
    int drawCalls_ = 0, instances_ = 0;
};

}  // namespace engine::window
