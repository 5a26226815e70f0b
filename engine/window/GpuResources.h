// OpenGL copies of the model's assets: textures loaded from their image files (stb_image), meshes uploaded
// from their vertex data and refreshed when their change count moves, and the shader programs the drawers
// use. Needs the window's OpenGL context current.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine::window {

// A linked program; 0 (with an error line naming `name`) when a stage does not compile or link.
GLuint BuildProgram(const char* name, const char* vertex, const char* fragment);

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    uint64_t changeCount = 0;
    Ref<Mesh> mesh;
};

class GpuResources {
public:
    explicit GpuResources(std::filesystem::path contentRoot);
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // The texture's OpenGL name; a white pixel for none, or for a file that cannot be read (logged once).
    GLuint TextureFor(Texture* texture);
    GLuint WhiteTexture() const { return white_; }
    // The mesh's vertex array, bound to `instanceBuffer` for per-instance data; nullptr for a mesh with no
    // triangles.
    const GpuMesh* MeshFor(Mesh* mesh, GLuint instanceBuffer);
    // The shared unit quad (-0.5..0.5 in x and y, facing -z) for sprites and particles.
    const GpuMesh& Quad(GLuint instanceBuffer);
    // Frees the copies of assets that are gone.
    void Sweep();

private:
    void Upload(GpuMesh& gpu, const Mesh& mesh, GLuint instanceBuffer);
    static void FreeMesh(const GpuMesh& gpu);
    void FreeTexture(GLuint name) const;  // leaves the shared white pixel

    struct GpuTexture {
        GLuint name = 0;
        Ref<Texture> texture;
    };
    std::filesystem::path root_;
    GLuint white_ = 0;
    std::unordered_map<int64_t, GpuTexture> textures_;
    std::unordered_map<int64_t, GpuMesh> meshes_;
    GpuMesh quad_;
};

// The vertex attribute holding UV channel 3 (zero where the mesh has none).
constexpr GLuint kSmoothNormalLocation = 9;

// Per-instance data of the scene shaders: a model matrix, a colour and an emission colour.
struct InstanceData {
    float model[16];
    float color[4];
    float emission[4];
};
// Points the instance attributes (locations 3 to 8) of the bound vertex array at `buffer`.
void BindInstanceAttributes(GLuint buffer);
// Enables a float attribute of the bound vertex array, read from the bound array buffer at `offset`;
// a divisor above 0 steps it per instance.
void FloatAttribute(GLuint location, GLint floats, GLsizei stride, size_t offset, GLuint divisor = 0);
// Linear magnification and edges clamped for the bound 2D texture, with the given minification.
void SetLinearClamped(GLint minFilter);

}  // namespace engine::window
