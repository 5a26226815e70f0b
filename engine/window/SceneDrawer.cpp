/*
 * Draws the scene for every camera with OpenGL. Each frame DrawCameras turns the registered
 * renderers into a list of items, renders a shadow map from the main directional light, gathers
 * the local lights, and then lets each camera draw from that same list. A camera draws opaque
 * meshes in instanced batches first, then blended items one by one in sorted order, and debug
 * lines last. Instance data passes through the shared scratch_ array: a batch is just a range in
 * it, so batches must be drawn before scratch_ is refilled. OpenGL state also carries over between
 * steps, so several of them restore what the next one relies on.
 */
#include "engine/window/SceneDrawer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "engine/physics/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"

namespace engine::window {

namespace {

// Width and height of the square shadow map in texels. The texture's storage and the shadow pass's
// viewport both use it and have to agree.
constexpr int kShadowSize = 1024;
// Meshes from this queue upwards are blended and cast no shadow. Sprites and particles are raised
// to at least this value.
constexpr int kTransparentQueue = 3000;

// Modes of the scene shader: lit meshes, unlit sprites, and particles (a soft disc without a texture).
enum Mode { kLit = 0, kUnlit = 1, kParticle = 2 };

// The instance matrix fills locations 3 to 6, one per column, which is why the colour starts at 7.
// Normals go through the inverse transpose so that they stay perpendicular to the surface under
// uneven scaling. vShadow is the same world point as seen by the light.
const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
out vec3 vEmission;
out vec4 vShadow;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(iModel))) * aNormal;
    vUV = aUV;
    vColor = iColor;
    vEmission = iEmission.rgb;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

// Lit() gives 1 for full light and 0 for full shadow; points outside the shadow map count as lit.
// A local light fades with the square of what is left of its range: at half the range fade is 0.5,
// so a quarter of the light arrives. Emission is added after lighting, so shadows do not dim it.
// The light arrays hold 8 entries, a limit the uploaded count has to respect.
const char* kSceneFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
in vec3 vEmission;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uMode;
uniform int uShadows;
uniform int uTextured;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
// Point and spot lights: position and range; direction and the cosines of the cone's edge and of where it
// starts to soften (a point light: cosines below -1); colour times intensity.
const int kMaxLights = 8;
uniform int uLightCount;
uniform vec4 uLightPosRange[kMaxLights];
uniform vec4 uLightDirCone[kMaxLights];
uniform vec3 uLightColors[kMaxLights];
uniform float uLightSoft[kMaxLights];
out vec4 fragColor;
float Lit() {
    if (uShadows == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    // Four filtered taps half a texel out each cover 2x2 texels: a 3x3-texel soft edge for a fraction of
    // the fetches of nine (a software renderer pays for every one).
    vec2 d = 0.5 / vec2(textureSize(uShadowMap, 0));
    float z = p.z - 0.0015;
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), z)) +
                texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), z)) +
                texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), z)) +
                texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), z));
    return sum * 0.25;
}
void main() {
    vec4 base = vColor * texture(uTexture, vUV);
    if (uMode == 2 && uTextured == 0) base.a *= 1.0 - smoothstep(0.6, 1.0, length(vUV * 2.0 - 1.0));
    if (base.a <= 0.002) discard;
    vec3 color = base.rgb;
    if (uMode == 0) {
        float facing = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        vec3 light = uAmbient + uLightColor * facing * Lit();
        vec3 n = normalize(vNormal);
        for (int i = 0; i < uLightCount; ++i) {
            vec3 toLight = uLightPosRange[i].xyz - vWorld;
            float d = length(toLight);
            float fade = clamp(1.0 - d / uLightPosRange[i].w, 0.0, 1.0);
            vec3 l = toLight / max(d, 1e-4);
            float cone = smoothstep(uLightDirCone[i].w, uLightSoft[i], dot(-l, uLightDirCone[i].xyz));
            light += uLightColors[i] * max(dot(n, l), 0.0) * fade * fade * cone;
        }
        color = base.rgb * light;
    }
    fragColor = vec4(color + vEmission, base.a);
}
)";

// Reads position and instance matrix from the same locations as the scene shader, so the same
// vertex arrays serve both. The shadow pass and the outline mask share this program.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0); }
)";

// Writes no colour; the fixed depth and stencil steps do the work.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The outline fill: the mesh pushed out along its smoothed normal (UV channel 3, the mesh normal where
// that is unset) by "_OutlineWidth" pixels on screen, in one colour.
const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 9) in vec3 aSmooth;
uniform mat4 uViewProjection;
uniform vec2 uViewport;
uniform float uWidth;
out vec4 vColor;
void main() {
    vec3 n = dot(aSmooth, aSmooth) > 0.0 ? aSmooth : aNormal;
    vec4 clip = uViewProjection * iModel * vec4(aPosition, 1.0);
    vec4 pushed = uViewProjection * vec4(transpose(inverse(mat3(iModel))) * n, 0.0);
    vec2 direction = length(pushed.xy) > 1e-6 ? normalize(pushed.xy) : vec2(0.0);
    clip.xy += direction * uWidth * 2.0 / uViewport * clip.w;
    vColor = iColor;
    gl_Position = clip;
}
)";

const char* kOutlineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Location 1 is a colour here, not a normal as in the mesh shaders. The layout has to match the
// attributes set on lineVao_.
const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProjection * vec4(aPosition, 1.0); }
)";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

void Put(float (&dst)[4], const Color& c) {
    dst[0] = c.r;
    dst[1] = c.g;
    dst[2] = c.b;
    dst[3] = c.a;
}

// Packs one object's data for the per-instance attributes. The matrix can be copied as raw memory
// because glm stores it column by column, the order in which the shader reads it.
InstanceData Instance(const Mat4& model, const Color& color, const Color& emission) {
    InstanceData d;
    std::memcpy(d.model, glm::value_ptr(model), sizeof d.model);
    Put(d.color, color);
    Put(d.emission, emission);
    return d;
}

// Materials of these shaders draw an object's outline: the mask marks the object in the stencil buffer,
// the fill draws the pushed-out shell where the mask did not mark. Materials that share "_OutlineGroup"
// (one outlined object's) share a stencil value, so one object's mask never hides another's outline.
constexpr const char* kOutlineMaskShader = "Outline/Mask";
constexpr const char* kOutlineFillShader = "Outline/Fill";

// A material's "_ZTest" depth-comparison code (1 never ... 8 always, 0 disabled) as OpenGL's function;
// materials without one test less-or-equal.
GLenum DepthFunctionOf(const Material* m) {
    // Covers both a missing material and one without the property.
    if (!m || !m->HasFloat("_ZTest")) return GL_LEQUAL;
    // The stored float is cut to a whole number, and codes outside 0 to 8 fall back to
    // less-or-equal.
    switch (static_cast<int>(m->GetFloat("_ZTest"))) {
        case 1:
            return GL_NEVER;
        case 2:
            return GL_LESS;
        case 3:
            return GL_EQUAL;
        case 4:
            return GL_LEQUAL;
        case 5:
            return GL_GREATER;
        case 6:
            return GL_NOTEQUAL;
        case 7:
            return GL_GEQUAL;
        // The depth test itself stays enabled, so "disabled" is expressed as a comparison that
        // passes for every fragment.
        case 0:
        case 8:
            return GL_ALWAYS;
        default:
            return GL_LEQUAL;
    }
}

// Multiplies channel by channel, alpha included: two alphas of 0.5 give 0.25.
Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The colour, emission and texture a renderer draws with: its material's, then its property block's.
struct Look {
    // These defaults are what a renderer without a material draws with: plain white, no glow, no
    // texture.
    Color color = Color::White();
    Color emission = Color::Black();
    Texture* texture = nullptr;
};

// Builds the look in layers, later ones winning: defaults, then the material's colours and
// texture, then whatever the renderer's property block sets. A property missing from one layer
// leaves the value below it in place.
Look LookOf(const Renderer& r, const Material* m) {
    Look look;
    if (m) {
        if (m->HasColor("_BaseColor") || m->HasColor("_Color")) look.color = m->MainColor();
        if (m->HasColor("_EmissionColor")) look.emission = m->GetColor("_EmissionColor");
        // A glow's tint is its whole look, lit or not: transparent draws nothing, its colour shines unshaded.
        if (m->HasColor("_TintColor")) {
            const Color tint = m->GetColor("_TintColor");
            // The tint replaces both colour and emission read above, so this has to come after
            // them. A tint of (1, 0.5, 0) with alpha 0.5 gives an emission of (0.5, 0.25, 0).
            look.color = tint;
            look.emission = {tint.r * tint.a, tint.g * tint.a, tint.b * tint.a, 1.f};
        }
        look.texture = m->MainTexture();
    }
    if (r.HasPropertyBlock()) {
        MaterialPropertyBlock block;
        r.GetPropertyBlock(block);
        // The first name the block holds wins, so "_BaseColor" beats "_Color" when both are set.
        for (const char* name : {"_BaseColor", "_Color"})
            if (block.HasColor(name)) {
                look.color = block.GetColor(name);
                break;
            }
        if (block.HasColor("_EmissionColor")) look.emission = block.GetColor("_EmissionColor");
        // A null texture just moves the search on to the next name, so a block can replace the
        // material's texture but not remove it.
        for (const char* name : {"_BaseMap", "_MainTex"})
            if (Texture* t = block.GetTexture(name)) {
                look.texture = t;
                break;
            }
    }
    return look;
}

// Sets the uniform on the program in use, so the caller has to call glUseProgram with the same
// program first. OpenGL ignores names the program does not have.
void SetMatrix(GLuint program, const char* name, const Mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace

// One thing to draw, worked out from a renderer independently of any camera. A mesh renderer
// yields one item per material slot it draws. The shadow pass and the cameras read the same items.
struct SceneDrawer::Item {
    enum class Kind { Mesh, Sprite, Particles } kind = Kind::Mesh;
    // Outline passes draw after the other items of their queue's pass: masks first, then fills.
    enum class Pass { Mask = 0, Standard = 1, Fill = 2 } pass = Pass::Standard;
    GLenum depthFunction = GL_LEQUAL;
    // Width in pixels; only the fill pass uses it.
    float outlineWidth = 0.f;
    // Stays 0 for outline materials without "_OutlineGroup", so those share one group.
    int outlineGroup = 0;
    const GpuMesh* mesh = nullptr;
    // Once the item is built, only the address is used, to decide which neighbours may share a
    // batch.
    const Material* material = nullptr;
    GLuint texture = 0;
    bool textured = false;
    int queue = 2000;
    int sortingOrder = 0;
    int layer = 0;
    // World position from which the far-to-near order of blended items is computed.
    Vec3 center{0.f};
    Bounds bounds;  // world, of meshes
    // Left unset for particles, whose instances depend on the camera and are built in DrawCamera.
    InstanceData instance{};
    Ref<ParticleSystemRenderer> particles;
    // Multiplied into each particle's start colour.
    Color tint = Color::White();
};

// One instanced draw call: count consecutive entries of scratch_ from index first. The brace lists
// that build batches depend on the order of these fields.
struct SceneDrawer::Batch {
    const GpuMesh* mesh = nullptr;
    GLuint texture = 0;
    int mode = kLit;
    bool textured = false;
    size_t first = 0, count = 0;  // in scratch_
    GLenum depthFunction = GL_LEQUAL;
};

// Needs a current OpenGL context, since it creates the programs, buffers and shadow map right
// away. The GpuResources are borrowed and must outlive the drawer.
SceneDrawer::SceneDrawer(GpuResources& gpu) : gpu_(gpu) {
    lit_ = BuildProgram("scene", kSceneVertex, kSceneFragment);
    depth_ = BuildProgram("shadow", kDepthVertex, kDepthFragment);
    lines_ = BuildProgram("lines", kLineVertex, kLineFragment);
    outline_ = BuildProgram("outline", kOutlineVertex, kOutlineFragment);
    glGenBuffers(1, &instanceBuffer_);

    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    SetLinearClamped(GL_LINEAR);
    // Turns texture reads into depth comparisons, as sampler2DShadow requires: a read gives 1
    // where the tested depth is not beyond the stored one. With linear filtering, neighbouring
    // results blend into a soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // The framebuffer has no colour attachment, so drawing to and reading from colour are switched
    // off; otherwise it may count as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineBuffer_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    // A line vertex is 7 floats: position at byte 0, colour at byte 12, 28 bytes in all.
    // DrawDebugShapes writes its data in this layout.
    FloatAttribute(0, 3, 7 * sizeof(float), 0);
    FloatAttribute(1, 4, 7 * sizeof(float), 3 * sizeof(float));
    glBindVertexArray(0);
}

// The context must still be current here. Meshes and textures obtained through gpu_ are not
// released, as they do not belong to the drawer.
SceneDrawer::~SceneDrawer() {
    glDeleteProgram(lit_);
    glDeleteProgram(depth_);
    glDeleteProgram(lines_);
    glDeleteProgram(outline_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowMap_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteBuffers(1, &lineBuffer_);
}

// Rebuilds items_ from the registered renderers. DrawCamera keeps pointers into this list while it
// sorts, so it must not change until the cameras are done. Layers are only recorded here, because
// each camera filters them for itself.
void SceneDrawer::Collect(const RenderRegistry& registry) {
    items_.clear();
    for (Renderer* r : registry.Renderers()) {
        Item item;
        item.layer = r->Owner().Layer();
        const Material* material = r->SharedMaterial();
        item.material = material;
        item.queue = material ? material->renderQueue : 2000;
        Look look = LookOf(*r, material);
        item.texture = gpu_.TextureFor(look.texture);
        // Kept apart from the texture handle because the shader has to know whether a particle has
        // a texture: without one it draws a soft disc.
        item.textured = look.texture != nullptr;
        const Mat4& world = r->GetTransform().LocalToWorld();
        if (auto* particles = dynamic_cast<ParticleSystemRenderer*>(r)) {
            item.kind = Item::Kind::Particles;
            item.particles.Reset(particles);
            item.tint = look.color;
            // DrawBatches binds only the mesh's vertex array, so that array has to take its
            // instance attributes from instanceBuffer_.
            item.mesh = &gpu_.Quad(instanceBuffer_);
            // Forces particles into the blended range while keeping a higher queue: 2000 becomes
            // 3000, 3100 stays 3100.
            item.queue = std::max(item.queue, kTransparentQueue);
            item.center = particles->GetBounds().center;
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) {
            Sprite* s = sprite->sprite.Get();
            if (!s) continue;
            item.kind = Item::Kind::Sprite;
            // The sprite's own texture takes the place of one from the material or property block.
            item.texture = gpu_.TextureFor(s->texture.Get());
            item.textured = true;
            item.mesh = &gpu_.Quad(instanceBuffer_);
            item.queue = std::max(item.queue, kTransparentQueue);
            item.sortingOrder = sprite->sortingOrder;
            Bounds local = sprite->LocalBounds();
            Vec2 size = sprite->DrawSize();
            // Moves the quad to the sprite's local centre, then scales it to the drawn size.
            // Flipping negates a side, so a 2 by 1 sprite with flipX is scaled by (-2, 1, 1). That
            // also reverses the winding, which is why sprites are drawn without culling.
            Mat4 model =
                glm::translate(world, local.center) *
                glm::scale(Mat4(1.f), Vec3(sprite->flipX ? -size.x : size.x, sprite->flipY ? -size.y : size.y, 1.f));
            item.center = Vec3(world * Vec4(local.center, 1.f));
            item.instance = Instance(model, Multiply(look.color, sprite->color), look.emission);
        } else {
            Mesh* mesh = nullptr;
            if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r))
                mesh = skinned->sharedMesh.Get();
            else if (auto* filter = r->GetComponent<MeshFilter>())
                mesh = filter->sharedMesh.Get();
            item.mesh = gpu_.MeshFor(mesh, instanceBuffer_);
            // Without a GPU mesh there is nothing to draw, and no item is added.
            if (!item.mesh) continue;
            item.bounds = r->GetBounds();
            item.center = item.bounds.center;
            // Every material slot draws the whole mesh, in slot order, each with its own depth test.
            const std::vector<Material*> materials = r->SharedMaterials();
            // Runs at least once, so a renderer without materials still appears in the default
            // look.
            for (size_t slot = 0; slot < std::max<size_t>(materials.size(), 1); ++slot) {
                const Material* m = slot < materials.size() ? materials[slot] : nullptr;
                // An empty first slot draws in the default look, while later empty slots are
                // skipped: the slots A, null, B give two items.
                if (slot > 0 && !m) continue;
                // Each slot starts from a fresh copy, so outline settings from one slot do not
                // leak into the next.
                Item drawn = item;
                drawn.material = m;
                drawn.queue = m ? m->renderQueue : 2000;
                drawn.depthFunction = DepthFunctionOf(m);
                Look own = slot == 0 ? look : LookOf(*r, m);
                drawn.texture = gpu_.TextureFor(own.texture);
                drawn.textured = own.texture != nullptr;
                Color color = own.color;
                if (m && (m->shader == kOutlineMaskShader || m->shader == kOutlineFillShader) &&
                    m->HasFloat("_OutlineGroup"))
                    drawn.outlineGroup = static_cast<int>(m->GetFloat("_OutlineGroup"));
                if (m && m->shader == kOutlineMaskShader) {
                    drawn.pass = Item::Pass::Mask;
                } else if (m && m->shader == kOutlineFillShader) {
                    drawn.pass = Item::Pass::Fill;
                    // The outline colour replaces the colour worked out above, including one from
                    // a property block.
                    color = m->GetColor("_OutlineColor");
                    drawn.outlineWidth = m->GetFloat("_OutlineWidth");
                }
                drawn.instance = Instance(world, color, own.emission);
                items_.push_back(std::move(drawn));
            }
            // The slots have already been added; going on to the push below would add the renderer
            // once more.
            continue;
        }
        items_.push_back(std::move(item));
    }
}

// Renders the depth of the opaque meshes as seen from the main light. It needs items_ and
// lightDirection_ filled in. Without such a mesh it returns early, and shadows_ stays false.
void SceneDrawer::DrawShadowMap() {
    Bounds box;
    bool any = false;
    // Blended meshes, sprites, particles and outline passes neither cast shadows nor widen the
    // box.
    for (auto& item : items_)
        if (item.kind == Item::Kind::Mesh && item.queue < kTransparentQueue && item.pass == Item::Pass::Standard) {
            // The first mesh sets the box, so the default box's own position does not stretch it.
            if (!any) box = item.bounds;
            box.Encapsulate(item.bounds);
            any = true;
        }
    if (!any) return;
    // Fit the light's box around every opaque mesh, with room for their size.
    const float radius = glm::length(box.extents) + 4.f;
    const Vec3 direction = lightDirection_;
    // lookAt cannot build its axes when the up vector is parallel to the view direction, so an
    // almost vertical light uses Z instead.
    const Vec3 up = std::fabs(direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Extents of (3, 0, 4) have length 5 and give a radius of 9. The eye then stands 18 units back
    // and the far plane lies at 36, so the sphere of that radius, at depths 9 to 27, fits between
    // the planes.
    const Mat4 view = glm::lookAt(box.center - direction * radius * 2.f, box.center, up);
    const Mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.01f, radius * 4.f);
    shadowMatrix_ = projection * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    // Scissoring would limit both the clear and the drawing to a camera's rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Both sides of a triangle write depth, so thin or open meshes cast a shadow whichever way
    // they face the light.
    glDisable(GL_CULL_FACE);
    // Pushes the stored depths slightly away from the light, more on steep surfaces, so that lit
    // faces do not shadow themselves. The small depth offset in the scene shader serves the same
    // end.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.f, 4.f);
    glUseProgram(depth_);
    SetMatrix(depth_, "uViewProjection", shadowMatrix_);
    std::vector<Batch> batches;
    scratch_.clear();
    for (auto& item : items_)
        if (item.kind == Item::Kind::Mesh && item.queue < kTransparentQueue && item.pass == Item::Pass::Standard) {
            // Only depth is written, so materials do not matter and neighbours with the same mesh
            // share a batch. The items are unsorted here: meshes A, A, B, A make three batches.
            if (batches.empty() || batches.back().mesh != item.mesh)
                batches.push_back({item.mesh, 0, kLit, false, scratch_.size(), 0, GL_LEQUAL});
            scratch_.push_back(item.instance);
            ++batches.back().count;
        }
    DrawBatches(batches, depth_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Tells the lit shader that this frame's shadow map and matrix can be used.
    shadows_ = true;
}

// Entry point for a frame. The order matters: the shadow map needs the items and the light
// direction, and each camera needs the lights and the shadow result. Width and height only set the
// viewport that is left behind at the end.
void SceneDrawer::DrawCameras(const RenderRegistry& registry, int width, int height) {
    // Reset before the early return, so a drawer that is not ready reports zero draws.
    drawCalls_ = 0;
    instances_ = 0;
    if (!Ready()) return;
    Collect(registry);
    // Without a main light, black cancels the directional term, so a direction left from an
    // earlier frame has no effect.
    shadows_ = false;
    lightColor_ = Color::Black();
    if (Light* sun = registry.MainDirectionalLight()) {
        // Has to be set before DrawShadowMap, which reads it.
        lightDirection_ = glm::normalize(sun->GetTransform().Forward());
        lightColor_ = {sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity, 1};
        if (sun->shadows) DrawShadowMap();
    }
    ambient_ = registry.ambientColor;
    CollectLocalLights(registry);
    for (Camera* camera : Camera::CamerasInDrawOrder()) DrawCamera(*camera);
    // The cameras narrowed drawing to their own rectangles; this opens the whole surface again for
    // whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

// Takes usable point and spot lights in registry order, not by distance, until kMaxLocalLights is
// reached; later ones have no effect.
void SceneDrawer::CollectLocalLights(const RenderRegistry& registry) {
    localLights_.clear();
    for (Light* light : registry.Lights()) {
        // The shader divides by the range, so it has to be above zero here.
        if (light->type == LightType::Directional || light->intensity <= 0.f || light->range <= 0.f) continue;
        if (!light->Owner().ActiveInHierarchy()) continue;
        if (localLights_.size() == kMaxLocalLights) break;
        LocalLight l;
        const auto& t = light->GetTransform();
        l.position = t.Position();
        l.direction = glm::normalize(t.Forward());
        l.range = light->range;
        l.color = {light->color.r * light->intensity, light->color.g * light->intensity,
                   light->color.b * light->intensity, 1};
        if (light->type == LightType::Spot) {
            // spotAngle is the full cone in degrees: 60 gives a half angle of 30 and a cosOuter of
            // about 0.866, while the inner edge at 24 degrees gives about 0.914. The clamp keeps
            // the two cosines apart, as the shader's smoothstep needs.
            const float half = glm::radians(std::clamp(light->spotAngle, 1.f, 179.f) * 0.5f);
            l.cosOuter = std::cos(half);
            // The outer fifth of the cone softens towards its edge.
            l.cosInner = std::cos(half * 0.8f);
        }
        localLights_.push_back(l);
    }
}

// Makes the scene program current and sets what stays the same for a whole camera. Mode and
// texture change per batch and are set in DrawBatches.
void SceneDrawer::UseLitProgram(const Mat4& viewProjection) {
    glUseProgram(lit_);
    SetMatrix(lit_, "uViewProjection", viewProjection);
    SetMatrix(lit_, "uShadowMatrix", shadowMatrix_);
    glUniform1i(glGetUniformLocation(lit_, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(lit_, "uShadowMap"), 1);
    // At 0 the shader skips the shadow map, so an old shadowMatrix_ does not matter.
    glUniform1i(glGetUniformLocation(lit_, "uShadows"), shadows_ ? 1 : 0);
    glUniform3f(glGetUniformLocation(lit_, "uLightDirection"), lightDirection_.x, lightDirection_.y, lightDirection_.z);
    glUniform3f(glGetUniformLocation(lit_, "uLightColor"), lightColor_.r, lightColor_.g, lightColor_.b);
    glUniform3f(glGetUniformLocation(lit_, "uAmbient"), ambient_.r, ambient_.g, ambient_.b);
    const auto count = static_cast<GLsizei>(localLights_.size());
    glUniform1i(glGetUniformLocation(lit_, "uLightCount"), count);
    if (count > 0) {
        // OpenGL takes uniform arrays as flat floats, while count is in vectors: three lights mean
        // 12 floats in posRange and a count of 3.
        std::vector<float> posRange, dirCone, colors, soft;
        for (const auto& l : localLights_) {
            posRange.insert(posRange.end(), {l.position.x, l.position.y, l.position.z, l.range});
            dirCone.insert(dirCone.end(), {l.direction.x, l.direction.y, l.direction.z, l.cosOuter});
            colors.insert(colors.end(), {l.color.r, l.color.g, l.color.b});
            soft.push_back(l.cosInner);
        }
        glUniform4fv(glGetUniformLocation(lit_, "uLightPosRange"), count, posRange.data());
        glUniform4fv(glGetUniformLocation(lit_, "uLightDirCone"), count, dirCone.data());
        glUniform3fv(glGetUniformLocation(lit_, "uLightColors"), count, colors.data());
        glUniform1fv(glGetUniformLocation(lit_, "uLightSoft"), count, soft.data());
    }
    // The shadow map stays on unit 1 for the whole camera. Unit 0 has to be active again
    // afterwards, because DrawBatches binds its textures to whichever unit is active and would
    // otherwise replace the shadow map.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glActiveTexture(GL_TEXTURE0);
}

// Draws the collected items into one camera's rectangle: clear, opaque meshes, blended items,
// debug lines.
void SceneDrawer::DrawCamera(Camera& camera) {
    const Rect px = camera.PixelRect();
    const auto x = static_cast<GLint>(std::floor(px.x)), y = static_cast<GLint>(std::floor(px.y));
    // Sizes round up, so a width of 0.3 still gives one pixel; only an empty or negative rectangle
    // skips the camera.
    const auto w = static_cast<GLsizei>(std::ceil(px.width)), h = static_cast<GLsizei>(std::ceil(px.height));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // glClear ignores the viewport, so without the scissor a camera would wipe the whole surface,
    // including what earlier cameras drew.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the write masks, so depth and stencil writes have to be on before it runs.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    // Stencil values are handed out afresh for each camera.
    outlineGroups_.clear();
    switch (camera.clearFlags) {
        // A skybox camera is cleared to its background colour too.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        // Keeps the colours already there, so this camera draws on top of earlier ones.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    const Mat4 view = camera.WorldToCameraMatrix();
    const Mat4 viewProjection = camera.ProjectionMatrix() * view;
    UseLitProgram(viewProjection);

    // Opaque: instanced by mesh, material and texture, in queue order.
    std::vector<const Item*> opaque, transparent;
    for (auto& item : items_) {
        if (!camera.SeesLayer(item.layer)) continue;
        // Outline passes go to the second list whatever their queue, since they need its ordering
        // and are drawn one at a time.
        const bool isOpaque =
            item.queue < kTransparentQueue && item.kind == Item::Kind::Mesh && item.pass == Item::Pass::Standard;
        (isOpaque ? opaque : transparent).push_back(&item);
    }
    // The queue decides first; the other keys only bring items that can share a draw call next to
    // each other. The order of the pointers means nothing in itself.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Item* a, const Item* b) {
        if (a->queue != b->queue) return a->queue < b->queue;
        if (a->depthFunction != b->depthFunction) return a->depthFunction < b->depthFunction;
        if (a->mesh != b->mesh) return a->mesh < b->mesh;
        if (a->material != b->material) return a->material < b->material;
        return a->texture < b->texture;
    });
    std::vector<Batch> batches;
    scratch_.clear();
    const Material* lastMaterial = nullptr;
    for (const Item* item : opaque) {
        Batch* last = batches.empty() ? nullptr : &batches.back();
        // Any difference from the previous item starts a new batch. Three items with materials M,
        // M, N on one mesh and texture give a batch with first 0 and count 2, and one with first 2
        // and count 1.
        if (!last || last->mesh != item->mesh || last->texture != item->texture || lastMaterial != item->material ||
            last->depthFunction != item->depthFunction)
            batches.push_back(
                {item->mesh, item->texture, kLit, item->textured, scratch_.size(), 0, item->depthFunction});
        lastMaterial = item->material;
        scratch_.push_back(item->instance);
        ++batches.back().count;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Clockwise triangles count as front faces, the reverse of OpenGL's default.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawBatches(batches, lit_);

    // Transparent, sprites and particles: by queue, then sorting order, then far to near.
    auto depthOf = [&](const Item* i) { return -(view * Vec4(i->center, 1.f)).z; };
    // The camera looks down negative Z, so the negated z is the distance in front of it. The
    // larger distance goes first, because blending needs what lies behind to be drawn already. The
    // pass is compared before the sorting order, so within a queue the masks come before the fills
    // that test against them.
    std::stable_sort(transparent.begin(), transparent.end(), [&](const Item* a, const Item* b) {
        if (a->queue != b->queue) return a->queue < b->queue;
        if (a->pass != b->pass) return a->pass < b->pass;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return depthOf(a) > depthOf(b);
    });
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended items are still tested against opaque depth but do not write their own, so they
    // cannot cut holes into one another.
    glDepthMask(GL_FALSE);
    const Mat4 cameraToWorld = glm::inverse(view);
    // The columns of the inverse view matrix are the camera's axes in world space; particle quads
    // are built from them to face the camera.
    const Vec3 right(cameraToWorld[0]), up(cameraToWorld[1]), back(cameraToWorld[2]);
    const float pixelsHigh = static_cast<float>(h);
    for (const Item* item : transparent) {
        batches.clear();
        scratch_.clear();
        if (item->kind == Item::Kind::Particles) {
            ParticleSystemRenderer* pr = item->particles.Get();
            auto* system = pr ? pr->GetComponent<ParticleSystem>() : nullptr;
            if (!system) continue;
            // Reused from one call to the next to avoid allocating a list for every system.
            static thread_local std::vector<Particle> particles;
            system->GetParticles(particles);
            const bool local = system->simulationSpace == ParticleSimulationSpace::Local;
            const Mat4& toWorld = pr->GetTransform().LocalToWorld();
            for (auto& p : particles) {
                Vec3 at = local ? Vec3(toWorld * Vec4(p.position, 1.f)) : p.position;
                float size = p.startSize;
                // A particle never appears larger than its renderer's share of the screen.
                float depth = std::max(-(view * Vec4(at, 1.f)).z, camera.nearClipPlane);
                // World units covered by one pixel at the particle's depth. With a 90 degree field
                // of view, depth 5 and 1000 pixels, the view is 10 units high, so a pixel is 0.01.
                // The depth was held at the near plane or beyond, so a particle behind the camera
                // does not give a negative scale.
                float worldPerPixel =
                    camera.orthographic ? camera.orthographicSize * 2.f / pixelsHigh
                                        : 2.f * depth * std::tan(glm::radians(camera.fieldOfView) * 0.5f) / pixelsHigh;
                // The limits are shares of the view's height: 0.5 in the example above allows 500
                // pixels, or 5 units.
                float maxSize = pr->maxParticleSize * pixelsHigh * worldPerPixel;
                float minSize = pr->minParticleSize * pixelsHigh * worldPerPixel;
                // std::clamp requires its lower bound not to exceed the upper, so a minimum above
                // the maximum wins.
                size = std::clamp(size, minSize, std::max(minSize, maxSize));
                // The columns are the camera's right, up and back axes and then the position, so
                // the quad lies parallel to the screen.
                Mat4 model(Vec4(right * size, 0.f), Vec4(up * size, 0.f), Vec4(back, 0.f), Vec4(at, 1.f));
                scratch_.push_back(Instance(model, Multiply(item->tint, p.startColor), Color::Black()));
            }
            if (scratch_.empty()) continue;
            batches.push_back({item->mesh, item->texture, kParticle, item->textured, 0, scratch_.size(), GL_LEQUAL});
        } else if (item->pass != Item::Pass::Standard) {
            // The outline pass refills scratch_ and draws by itself, so the common draw below is
            // skipped.
            DrawOutlinePass(*item, viewProjection, static_cast<float>(w), pixelsHigh);
            continue;
        } else {
            scratch_.push_back(item->instance);
            batches.push_back({item->mesh, item->texture, item->kind == Item::Kind::Sprite ? kUnlit : kLit,
                               item->textured, 0, 1, item->depthFunction});
        }
        // Set for each item, because sprites may be mirrored and the outline pass turns culling
        // off.
        if (item->kind == Item::Kind::Mesh)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        DrawBatches(batches, lit_);
    }
    // Depth writes have to be on when a camera finishes: DrawShadowMap clears its map before it
    // sets the mask itself.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (drawDebugShapes) DrawDebugShapes(viewProjection);
}

// Draws one mask or fill item. A mask writes its group's number into the stencil buffer and no
// colour; a fill then colours the widened mesh wherever that number is absent. Depth testing and
// blending are taken as the caller left them.
void SceneDrawer::DrawOutlinePass(const Item& item, const Mat4& viewProjection, float width, float height) {
    const bool mask = item.pass == Item::Pass::Mask;
    const GLuint program = mask ? depth_ : outline_;
    if (!program) return;
    glUseProgram(program);
    SetMatrix(program, "uViewProjection", viewProjection);
    glEnable(GL_STENCIL_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    auto group = std::find(outlineGroups_.begin(), outlineGroups_.end(), item.outlineGroup);
    // Groups are numbered from 1 in the order they first appear, leaving 0 for unmarked pixels:
    // groups 7 and 3 get the values 1 and 2.
    if (group == outlineGroups_.end()) group = outlineGroups_.insert(outlineGroups_.end(), item.outlineGroup);
    // Past 255 groups in one view the last value is shared.
    const GLint ref = static_cast<GLint>(std::min<std::ptrdiff_t>(group - outlineGroups_.begin() + 1, 255));
    if (mask) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilMask(0xFF);
        glStencilFunc(GL_ALWAYS, ref, 0xFF);
        // The value is written only where the depth test passes, so the material's "_ZTest"
        // decides whether hidden parts are marked too.
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else {
        // Clip space is 2 units across the viewport, so 4 pixels of an 800 pixel width become 4 *
        // 2 / 800 = 0.01. The shader multiplies by clip.w to undo the later perspective division,
        // which keeps the width constant at any distance.
        glUniform2f(glGetUniformLocation(program, "uViewport"), width, height);
        glUniform1f(glGetUniformLocation(program, "uWidth"), item.outlineWidth);
        glStencilMask(0x00);
        // Pixels marked by another group also differ from ref, so an outline can still cross a
        // neighbouring object.
        glStencilFunc(GL_NOTEQUAL, ref, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
    scratch_.clear();
    scratch_.push_back(item.instance);
    DrawBatches({{item.mesh, 0, kLit, false, 0, 1, item.depthFunction}}, program);
    // Later items need colour writes, and the next camera's clear needs stencil writes. Depth
    // writes stay off for the blended items that follow.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glDisable(GL_STENCIL_TEST);
    // The lit program keeps the uniforms this camera set.
    glUseProgram(lit_);
}

// Issues one instanced draw per batch from the current contents of scratch_. The given program
// must already be in use, and texture unit 0 must be active.
void SceneDrawer::DrawBatches(const std::vector<Batch>& batches, GLuint program) {
    const GLint mode = glGetUniformLocation(program, "uMode");
    const GLint textured = glGetUniformLocation(program, "uTextured");
    for (auto& b : batches) {
        if (!b.count || !b.mesh) continue;
        // Fresh storage first, then the data: a software driver blocks until every queued draw has read the
        // old storage when new data of the same size replaces it in place.
        const auto bytes = static_cast<GLsizeiptr>(b.count * sizeof(InstanceData));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        // Each batch is copied to the start of the buffer, so the instance attributes can begin at
        // offset 0 whatever b.first is.
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, &scratch_[b.first]);
        // The depth and outline programs have no such uniform and report -1.
        if (mode >= 0) glUniform1i(mode, b.mode);
        if (textured >= 0) glUniform1i(textured, b.textured ? 1 : 0);
        // White leaves the instance colour unchanged when the shader multiplies the two.
        glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : gpu_.WhiteTexture());
        glDepthFunc(b.depthFunction);
        glBindVertexArray(b.mesh->vao);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        // Shadow draws are counted too, as the counters are reset before that pass.
        ++drawCalls_;
        instances_ += static_cast<int>(b.count);
    }
    glBindVertexArray(0);
}

// Breaks all shapes down into line segments in one vertex list and draws them with a single call.
void SceneDrawer::DrawDebugShapes(const Mat4& viewProjection) {
    std::vector<float> v;
    auto line = [&](const Vec3& a, const Vec3& b, const Color& c) {
        for (const Vec3& p : {a, b}) v.insert(v.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
    };
    for (const DebugShape& s : DebugDraw::Shapes()) {
        switch (s.kind) {
            case DebugShape::Kind::Line:
                line(s.from, s.to, s.color);
                break;
            case DebugShape::Kind::WireBox: {
                // For a box, from is the centre and to the full size, so half of it reaches from
                // the centre to a face.
                Vec3 e = s.to * 0.5f;
                auto corner = [&](int i) {
                    // The bits of i pick the signs: corner 5, binary 101, is (+x, -y, +z).
                    return s.from + s.rotation * Vec3(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z);
                };
                // An edge joins two corners that differ in one bit. Starting only where that bit
                // is clear gives each of the 12 edges once.
                for (int i = 0; i < 8; ++i)
                    for (int bit : {1, 2, 4})
                        if (!(i & bit)) line(corner(i), corner(i | bit), s.color);
                break;
            }
            case DebugShape::Kind::WireSphere: {
                constexpr int kSteps = 24;
                // A sphere is three circles, one around each axis, with 24 segments of 15 degrees
                // each.
                for (int axis = 0; axis < 3; ++axis)
                    for (int k = 0; k < kSteps; ++k) {
                        auto at = [&](int step) {
                            float a = 6.2831853f * static_cast<float>(step) / kSteps;
                            Vec3 p(0.f);
                            // Picks the two axes other than the circle's own: axis 0 gives a
                            // circle in the YZ plane.
                            p[(axis + 1) % 3] = std::cos(a) * s.radius;
                            p[(axis + 2) % 3] = std::sin(a) * s.radius;
                            return s.from + p;
                        };
                        line(at(k), at(k + 1), s.color);
                    }
                break;
            }
        }
    }
    if (v.empty() || !lines_) return;
    glUseProgram(lines_);
    SetMatrix(lines_, "uViewProjection", viewProjection);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    // Lines show through the scene; the test is switched back on right after the draw.
    glDisable(GL_DEPTH_TEST);
    // Seven floats make a vertex, so one line's 14 floats give 2.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(v.size() / 7));
    glEnable(GL_DEPTH_TEST);
    ++drawCalls_;
    glBindVertexArray(0);
}

}  // namespace engine::window
