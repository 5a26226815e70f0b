/*
 * Creates the OpenGL objects behind textures, meshes and shader programs and keeps them in caches
 * keyed by instance id. TextureFor and MeshFor fill an entry on first use, and MeshFor uploads
 * again when the mesh's change count differs. Each entry holds a Ref to its asset, which Sweep
 * tests to decide what to free. Vertex arrays record both the mesh's own buffers and the caller's
 * instance buffer, so a draw only has to bind the array. One white pixel stands in for textures
 * that are absent or unreadable.
 */
#include "engine/window/GpuResources.h"

#include <stb_image.h>

#include <cstddef>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace engine::window {

namespace {
// The driver's message about a shader or program that did not build.
template <class GetLog>
std::string InfoLog(GLuint object, GetLog getLog) {
    // A message longer than 2047 characters is cut; the zeroed buffer keeps the text terminated
    // even if the driver writes nothing.
    char text[2048] = {};
    getLog(object, sizeof text, nullptr, text);
    return text;
}

GLuint Compile(const char* name, GLenum stage, const char* source) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::Error("Window: the {} shader '{}' does not compile: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   name, InfoLog(s, glGetShaderInfoLog));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Expects tightly packed RGBA rows, four bytes a pixel, which suits OpenGL's default row alignment
// at any width. The new texture is left bound to the active unit.
GLuint MakeTexture(int width, int height, const unsigned char* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    SetLinearClamped(GL_LINEAR_MIPMAP_LINEAR);
    return t;
}

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float smooth[3];  // UV channel 3: the outline shader's smoothed normal
};

void BindVertexAttributes() {
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    FloatAttribute(0, 3, stride, offsetof(Vertex, position));
    FloatAttribute(1, 3, stride, offsetof(Vertex, normal));
    FloatAttribute(2, 2, stride, offsetof(Vertex, uv));
    FloatAttribute(kSmoothNormalLocation, 3, stride, offsetof(Vertex, smooth));
}

void UploadArrays(GpuMesh& gpu, const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                  GLuint instanceBuffer) {
    // A second upload keeps the same names and only replaces the buffers' contents, so a changed
    // mesh keeps its vertex array.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    BindVertexAttributes();
    // The element buffer binding is part of the vertex array's state, so it has to be made while
    // the array is bound and must not be cleared before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    BindInstanceAttributes(instanceBuffer);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
}
}  // namespace

GLuint BuildProgram(const char* name, const char* vertex, const char* fragment) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
    // Both stages are compiled before this test, so errors in both get logged in one run. Deleting
    // shader 0 is silently ignored.
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here; OpenGL releases it together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("Window: the shader '{}' does not link: {}", name, InfoLog(p, glGetProgramInfoLog));
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void FloatAttribute(GLuint location, GLint floats, GLsizei stride, size_t offset, GLuint divisor) {
    glEnableVertexAttribArray(location);
    // With an array buffer bound, the pointer argument is read as a byte offset into that buffer.
    // The attribute remembers the buffer, so the caller may bind another one afterwards.
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    if (divisor) glVertexAttribDivisor(location, divisor);
}

void SetLinearClamped(GLint minFilter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void BindInstanceAttributes(GLuint buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    constexpr auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // A matrix attribute takes four consecutive locations, one vec4 each: column 2 goes to
    // location 5 at byte 32 of the model matrix. The divisor of 1 advances it once per instance.
    for (GLuint col = 0; col < 4; ++col)
        FloatAttribute(3 + col, 4, stride, offsetof(InstanceData, model) + col * 4 * sizeof(float), 1);
    FloatAttribute(7, 4, stride, offsetof(InstanceData, color), 1);
    FloatAttribute(8, 4, stride, offsetof(InstanceData, emission), 1);
}

GpuResources::GpuResources(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white);
}

GpuResources::~GpuResources() {
    // Entries without an image of their own share the white pixel's name, so FreeTexture skips it
    // and it is deleted once, separately.
    for (auto& [id, t] : textures_) FreeTexture(t.name);
    glDeleteTextures(1, &white_);
    for (auto& [id, m] : meshes_) FreeMesh(m);
    FreeMesh(quad_);
}

GLuint GpuResources::TextureFor(Texture* texture) {
    if (!texture) return white_;
    auto [it, added] = textures_.try_emplace(texture->InstanceId());
    if (!added) return it->second.name;
    it->second.texture.Reset(texture);
    // The entry is stored with the white pixel before loading starts, so an empty path or a failed
    // read is remembered and the file is not tried again on every draw.
    it->second.name = white_;
    if (texture->path.empty()) return white_;
    const auto file = root_ / texture->path;
    int w = 0, h = 0, channels = 0;
    // This flag is global to stb_image, so it is set before each load rather than relied on from
    // earlier.
    stbi_set_flip_vertically_on_load(1);  // OpenGL's rows start at the bottom
    // The final 4 makes stb_image expand every image to RGBA, whatever channel count the file has,
    // as MakeTexture needs.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("Window: texture '{}' cannot be read from '{}': {}", texture->Name(), file.string(),
                   stbi_failure_reason());
        return white_;
    }
    it->second.name = MakeTexture(w, h, data);
    stbi_image_free(data);
    // Sprites measure themselves in the texture's pixels; an asset authored without a size takes the file's.
    if (texture->width <= 0 || texture->height <= 0) {
        texture->width = w;
        texture->height = h;
    }
    return it->second.name;
}

// The instance buffer is recorded in the vertex array only during an upload, so callers must keep
// passing the same one for a mesh. The returned pointer stays valid as other meshes are added,
// until Sweep erases the entry.
const GpuMesh* GpuResources::MeshFor(Mesh* mesh, GLuint instanceBuffer) {
    if (!mesh || mesh->Triangles().empty()) return nullptr;
    auto [it, added] = meshes_.try_emplace(mesh->InstanceId());
    GpuMesh& gpu = it->second;
    // A new entry's count starts at 0, which could equal the mesh's own count, so the added flag
    // forces the first upload.
    if (added || gpu.changeCount != mesh->ChangeCount()) {
        gpu.mesh.Reset(mesh);
        Upload(gpu, *mesh, instanceBuffer);
    }
    return gpu.indexCount ? &gpu : nullptr;
}

void GpuResources::Upload(GpuMesh& gpu, const Mesh& mesh, GLuint instanceBuffer) {
    gpu.changeCount = mesh.ChangeCount();
    const auto& pos = mesh.Vertices();
    const auto& nrm = mesh.Normals();
    std::vector<Vec2> uv;
    mesh.GetUVs(0, uv);
    std::vector<Vec3> smooth;
    mesh.GetUVs(3, smooth);
    // Positions set the vertex count. Shorter normal or UV arrays are padded: normals with
    // straight up, UVs and smoothed normals with zero.
    std::vector<Vertex> vertices(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        Vec3 n = i < nrm.size() ? nrm[i] : Vec3(0, 1, 0);
        Vec2 t = i < uv.size() ? uv[i] : Vec2(0.f);
        Vec3 s = i < smooth.size() ? smooth[i] : Vec3(0.f);
        vertices[i] = {{pos[i].x, pos[i].y, pos[i].z}, {n.x, n.y, n.z}, {t.x, t.y}, {s.x, s.y, s.z}};
    }
    std::vector<uint32_t> indices;
    indices.reserve(mesh.Triangles().size());
    for (int32_t i : mesh.Triangles())
        if (i >= 0 && static_cast<size_t>(i) < pos.size()) indices.push_back(static_cast<uint32_t>(i));
    indices.resize(indices.size() - indices.size() % 3);
    UploadArrays(gpu, vertices, indices, instanceBuffer);
}

const GpuMesh& GpuResources::Quad(GLuint instanceBuffer) {
    // Made on first use and kept outside the mesh cache, so Sweep never touches it and only the
    // destructor frees it.
    if (!quad_.vao) {
        std::vector<Vertex> v = {{{-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0}, {0, 0, 0}},
                                 {{0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0}, {0, 0, 0}},
                                 {{0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1}, {0, 0, 0}},
                                 {{-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1}, {0, 0, 0}}};
        UploadArrays(quad_, v, {0, 1, 2, 0, 2, 3}, instanceBuffer);
    }
    return quad_;
}

void GpuResources::Sweep() {
    // The OpenGL objects are freed inside the predicate because the entry holds their only names
    // and is erased right after.
    std::erase_if(meshes_, [](const auto& entry) {
        if (entry.second.mesh) return false;
        FreeMesh(entry.second);
        return true;
    });
    std::erase_if(textures_, [this](const auto& entry) {
        if (entry.second.texture) return false;
        FreeTexture(entry.second.name);
        return true;
    });
}

void GpuResources::FreeTexture(GLuint name) const {
    if (name != white_) glDeleteTextures(1, &name);
}

void GpuResources::FreeMesh(const GpuMesh& gpu) {
    // A zero vertex array means nothing was ever uploaded, as for a quad no one asked for. The
    // names are not reset here, so the caller must drop the entry afterwards.
    if (!gpu.vao) return;
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertices);
    glDeleteBuffers(1, &gpu.indices);
}

}  // namespace engine::window
