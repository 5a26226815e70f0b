/*
 * Keeps mesh data as parallel arrays and fills them through the setters, by generating a
 * primitive, or from loaded fields. Vertices, normals and each used UV channel are matched by
 * index, and triangles are index triples into the vertices. The shape functions write into a
 * Builder, which settles the winding, and BuildPrimitive then hands the result to the mesh.
 * OnLoaded either generates the primitive or trims loaded arrays until they fit the vertex count.
 * The setters do not compare counts, so a caller changing the number of vertices must update the
 * other arrays too.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace engine {

void UVChannel::Describe(Schema<UVChannel>& s) {
    s.Field("dimension", &UVChannel::dimension).Field("data", &UVChannel::data);
}

// The bounds are not a field, because OnLoaded derives them from the vertices on every path.
void Mesh::Describe(Schema<Mesh>& s) {
    s.Field("primitive", &Mesh::primitive)
        .Field("size", &Mesh::size)
        .Field("segments", &Mesh::segments)
        .Field("vertices", &Mesh::vertices_)
        .Field("normals", &Mesh::normals_)
        .Field("uvs", &Mesh::uvs_)
        .Field("triangles", &Mesh::triangles_);
}

void Mesh::SetVertices(std::vector<Vec3> vertices) {
    vertices_ = std::move(vertices);
    ++changes_;
    RecalculateBounds();
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
    normals_ = std::move(normals);
    ++changes_;
}

// The indices are stored unchecked; RecalculateNormals skips triples that point outside the
// vertices.
void Mesh::SetTriangles(std::vector<int32_t> triangles) {
    triangles_ = std::move(triangles);
    ++changes_;
}

// Widens each entry to a Vec4 and records how many components were given. An empty list sets the
// dimension to 0, which marks the channel as unused. A channel out of range changes nothing, not
// even the counter.
template <class V>
void Mesh::PutUVs(int channel, const std::vector<V>& uvs, int dimension) {
    if (channel < 0 || channel >= kUVChannels) {
        Log::Error("Mesh '{}': UV channel {} does not exist (0 to {})", Name(), channel, kUVChannels - 1);
        return;
    }
    // Setting channel 3 on a mesh without UVs creates channels 0 to 3, with 0 to 2 left at
    // dimension 0.
    if (uvs_.size() <= static_cast<size_t>(channel)) uvs_.resize(static_cast<size_t>(channel) + 1);
    ++changes_;
    UVChannel& c = uvs_[static_cast<size_t>(channel)];
    c.dimension = uvs.empty() ? 0 : dimension;
    c.data.clear();
    c.data.reserve(uvs.size());
    for (auto& v : uvs) {
        // Starting from zero keeps the components past the dimension at 0, which ReadUVs relies on
        // when it fills a wider vector.
        Vec4 w(0.f);
        for (int i = 0; i < dimension; ++i) w[i] = v[i];
        c.data.push_back(w);
    }
}

// The output type need not match the stored dimension: a 2-component entry (0.5, 1) reads into a
// Vec3 as (0.5, 1, 0), and a Vec2 read of a 4-component channel drops the last two.
template <class V>
bool Mesh::ReadUVs(int channel, std::vector<V>& out) const {
    out.clear();
    if (channel < 0 || static_cast<size_t>(channel) >= uvs_.size()) return false;
    const UVChannel& c = uvs_[static_cast<size_t>(channel)];
    if (c.dimension == 0) return false;
    out.reserve(c.data.size());
    for (auto& w : c.data) {
        V v(0.f);
        for (int i = 0; i < V::length(); ++i) v[i] = w[i];
        out.push_back(v);
    }
    return true;
}

void Mesh::SetUVs(int channel, const std::vector<Vec2>& uvs) { PutUVs(channel, uvs, 2); }
void Mesh::SetUVs(int channel, const std::vector<Vec3>& uvs) { PutUVs(channel, uvs, 3); }
void Mesh::SetUVs(int channel, const std::vector<Vec4>& uvs) { PutUVs(channel, uvs, 4); }
bool Mesh::GetUVs(int channel, std::vector<Vec2>& out) const { return ReadUVs(channel, out); }
bool Mesh::GetUVs(int channel, std::vector<Vec3>& out) const { return ReadUVs(channel, out); }
bool Mesh::GetUVs(int channel, std::vector<Vec4>& out) const { return ReadUVs(channel, out); }

int Mesh::UVDimension(int channel) const {
    if (channel < 0 || static_cast<size_t>(channel) >= uvs_.size()) return 0;
    return uvs_[static_cast<size_t>(channel)].dimension;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex rather than from zero keeps the origin out of the box when
    // the mesh does not reach it.
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

// Adds each triangle's cross product to its three corners, then normalises the sums. The product's
// length is twice the triangle's area, so large faces weigh more than small ones. Smoothing
// follows shared indices: vertices duplicated at one position keep separate normals.
void Mesh::RecalculateNormals() {
    ++changes_;
    normals_.assign(vertices_.size(), Vec3(0.f));
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        auto a = static_cast<size_t>(triangles_[i]), b = static_cast<size_t>(triangles_[i + 1]),
             c = static_cast<size_t>(triangles_[i + 2]);
        // A negative index became a huge size_t in the cast, so the upper comparison rejects it
        // too.
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
        Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (auto& n : normals_) {
        float len = glm::length(n);
        // A vertex in no triangle, or whose face normals cancel out, has a zero sum and gets
        // straight up instead of a division by zero.
        n = len > 0.f ? n / len : Vec3(0.f, 1.f, 0.f);
    }
}

void Mesh::Clear() {
    ++changes_;
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    triangles_.clear();
    bounds_ = Bounds();
}

namespace {

// Collects vertices and triangles; each triangle is turned to wind clockwise seen from its vertices' normals.
struct Builder {
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<int32_t> tri;

    int32_t Vertex(const Vec3& p, const Vec3& normal, const Vec2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int32_t>(v.size() - 1);
    }
    // If the cross product points against the summed corner normals, swapping two corners reverses
    // it. The shape functions can therefore list corners in either direction, as long as their
    // normals are right.
    void Triangle(int32_t a, int32_t b, int32_t c) {
        auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b), uc = static_cast<size_t>(c);
        Vec3 face = glm::cross(v[ub] - v[ua], v[uc] - v[ua]);
        Vec3 normal = n[ua] + n[ub] + n[uc];
        if (glm::dot(face, normal) < 0.f) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }
    // Splits along the a-c diagonal, so the corners must go round the outline in order.
    void Quad(int32_t a, int32_t b, int32_t c, int32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// Each face gets its own four vertices, 24 in all, because a corner shared by three faces could
// hold only one of their normals.
void BuildBox(Builder& m, const Vec3& size) {
    Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {kRight, kUp, kForward};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.f, -1.f}) {
            Vec3 n = axes[axis] * sign;
            Vec3 u = axes[(axis + 1) % 3], w = axes[(axis + 2) % 3];
            // The product is per component and keeps just the half size along the face's axis: n =
            // (0, 1, 0) and size (2, 4, 6) give the centre (0, 2, 0).
            Vec3 c = n * h;
            Vec3 du = u * h, dw = w * h;
            int32_t a = m.Vertex(c - du - dw, n, {0.f, 0.f});
            int32_t b = m.Vertex(c + du - dw, n, {1.f, 0.f});
            int32_t cc = m.Vertex(c + du + dw, n, {1.f, 1.f});
            int32_t d = m.Vertex(c - du + dw, n, {0.f, 1.f});
            m.Quad(a, b, cc, d);
        }
}

void BuildQuad(Builder& m, const Vec3& size) {
    Vec3 h = size * 0.5f;
    Vec3 n(0.f, 0.f, -1.f);  // faces a camera looking along +Z
    int32_t a = m.Vertex({-h.x, -h.y, 0.f}, n, {0.f, 0.f});
    int32_t b = m.Vertex({h.x, -h.y, 0.f}, n, {1.f, 0.f});
    int32_t c = m.Vertex({h.x, h.y, 0.f}, n, {1.f, 1.f});
    int32_t d = m.Vertex({-h.x, h.y, 0.f}, n, {0.f, 1.f});
    m.Quad(a, b, c, d);
}

// With 24 segments this makes 100 vertices: 25 columns of two for the side, and a centre plus 24
// ring vertices for each cap. The caps repeat the rim positions because their normals differ from
// the side's.
void BuildCylinder(Builder& m, const Vec3& size, int segments) {
    const float rx = size.x * 0.5f, rz = size.z * 0.5f, hy = size.y * 0.5f;
    const float step = 2.f * std::numbers::pi_v<float> / static_cast<float>(segments);
    // Side: a seam column is repeated so the UVs wrap.
    std::vector<int32_t> bottom, top;
    for (int i = 0; i <= segments; ++i) {
        float a = step * static_cast<float>(i);
        Vec3 dir(std::cos(a), 0.f, std::sin(a));
        // On an elliptical side the normal is not the direction from the axis, so each part is
        // divided by its radius: radii 2 and 1 at 45 degrees give about (0.45, 0, 0.89). The 1e-6
        // floor avoids dividing by zero for a flat size.
        Vec3 n = glm::normalize(Vec3(dir.x / std::max(rx, 1e-6f), 0.f, dir.z / std::max(rz, 1e-6f)));
        float u = static_cast<float>(i) / static_cast<float>(segments);
        bottom.push_back(m.Vertex({dir.x * rx, -hy, dir.z * rz}, n, {u, 0.f}));
        top.push_back(m.Vertex({dir.x * rx, hy, dir.z * rz}, n, {u, 1.f}));
    }
    for (size_t i = 0; i < static_cast<size_t>(segments); ++i) m.Quad(bottom[i], bottom[i + 1], top[i + 1], top[i]);
    // Caps.
    for (float sign : {1.f, -1.f}) {
        Vec3 n(0.f, sign, 0.f);
        int32_t centre = m.Vertex({0.f, sign * hy, 0.f}, n, {0.5f, 0.5f});
        std::vector<int32_t> ring;
        for (int i = 0; i < segments; ++i) {
            float a = step * static_cast<float>(i);
            float cx = std::cos(a), cz = std::sin(a);
            ring.push_back(m.Vertex({cx * rx, sign * hy, cz * rz}, n, {0.5f + cx * 0.5f, 0.5f + cz * 0.5f}));
        }
        for (size_t i = 0; i < ring.size(); ++i) m.Triangle(centre, ring[i], ring[(i + 1) % ring.size()]);
    }
}

// Rows run from the bottom pole to the top. There are half as many rings as segments but at least
// 2, since 3 segments would otherwise give one ring and no row between the poles. The last column
// repeats the first position with u = 1, as on the cylinder's side.
void BuildSphere(Builder& m, const Vec3& size, int segments) {
    const Vec3 r = size * 0.5f;
    const int rings = std::max(segments / 2, 2);
    const float pi = std::numbers::pi_v<float>;
    std::vector<std::vector<int32_t>> grid;
    for (int y = 0; y <= rings; ++y) {
        float polar = pi * static_cast<float>(y) / static_cast<float>(rings);
        std::vector<int32_t> row;
        for (int x = 0; x <= segments; ++x) {
            float azimuth = 2.f * pi * static_cast<float>(x) / static_cast<float>(segments);
            Vec3 unit(std::sin(polar) * std::cos(azimuth), -std::cos(polar), std::sin(polar) * std::sin(azimuth));
            Vec3 p = unit * r;
            Vec3 n = glm::normalize(unit / glm::max(r, Vec3(1e-6f)));
            row.push_back(m.Vertex(p, n,
                                   {static_cast<float>(x) / static_cast<float>(segments),
                                    static_cast<float>(y) / static_cast<float>(rings)}));
        }
        grid.push_back(std::move(row));
    }
    for (size_t y = 0; y < static_cast<size_t>(rings); ++y)
        for (size_t x = 0; x < static_cast<size_t>(segments); ++x) {
            int32_t a = grid[y][x], b = grid[y][x + 1], c = grid[y + 1][x + 1], d = grid[y + 1][x];
            // The pole rows collapse to a point: one triangle each there.
            if (y == 0)
                m.Triangle(a, c, d);
            else if (y + 1 == static_cast<size_t>(rings))
                m.Triangle(a, b, c);
            else
                m.Quad(a, b, c, d);
        }
}

}  // namespace

// None still clears the mesh and stores the parameters, but leaves it empty. The clamped segment
// count is what gets stored and what the round shapes use.
void Mesh::BuildPrimitive(PrimitiveShape shape, const Vec3& s, int segs) {
    Clear();
    primitive = shape;
    size = s;
    segments = std::clamp(segs, 3, 256);
    Builder b;
    switch (shape) {
        case PrimitiveShape::None:
            return;
        case PrimitiveShape::Box:
            BuildBox(b, s);
            break;
        case PrimitiveShape::Quad:
            BuildQuad(b, s);
            break;
        case PrimitiveShape::Cylinder:
            BuildCylinder(b, s, segments);
            break;
        case PrimitiveShape::Sphere:
            BuildSphere(b, s, segments);
            break;
    }
    // SetVertices also works out the bounds. Normals and triangles can be assigned directly
    // because the other calls here already raise the change counter.
    SetVertices(std::move(b.v));
    normals_ = std::move(b.n);
    SetUVs(0, b.uv);
    triangles_ = std::move(b.tri);
}

Mesh* Mesh::CreatePrimitive(PrimitiveShape shape, const Vec3& s, int segs) {
    // Indexed by the enum's value, so the order must follow PrimitiveShape.
    static const char* names[] = {"Mesh", "Box", "Cylinder", "Sphere", "Quad"};
    auto* mesh = Runtime::Current().CreateAsset<Mesh>(names[static_cast<int>(shape)]);
    mesh->BuildPrimitive(shape, s, segs);
    return mesh;
}

// Arrays are trimmed before anything is derived from them, so the normals are computed from valid
// triangles only.
void Mesh::OnLoaded() {
    if (primitive != PrimitiveShape::None) {
        // A copy of a primitive mesh carries its data already; keep what code may have written into it.
        if (vertices_.empty())
            BuildPrimitive(primitive, size, segments);
        else
            RecalculateBounds();
        return;
    }
    const size_t n = vertices_.size();
    if (!normals_.empty() && normals_.size() != n) {
        Log::Error("Mesh '{}': {} normals for {} vertices; the normals are recalculated", Name(), normals_.size(), n);
        normals_.clear();
    }
    if (triangles_.size() % 3 != 0) {
        Log::Error("Mesh '{}': {} triangle indices is not a multiple of 3; the last are dropped", Name(),
                   triangles_.size());
        triangles_.resize(triangles_.size() - triangles_.size() % 3);
    }
    for (size_t i = 0; i < triangles_.size(); i += 3) {
        bool bad = false;
        for (size_t k = 0; k < 3; ++k) bad |= triangles_[i + k] < 0 || static_cast<size_t>(triangles_[i + k]) >= n;
        if (bad) {
            Log::Error("Mesh '{}': triangle {} uses a vertex that does not exist; triangles from there are dropped",
                       Name(), i / 3);
            // Later triangles go too, even valid ones: a bad index in triangle 2 leaves 6 indices.
            triangles_.resize(i);
            break;
        }
    }
    for (size_t c = 0; c < uvs_.size(); ++c) {
        auto& ch = uvs_[c];
        if (ch.dimension != 0 && ch.dimension != 2 && ch.dimension != 3 && ch.dimension != 4) {
            Log::Error("Mesh '{}': UV channel {} has dimension {}; the channel is dropped", Name(), c, ch.dimension);
            ch = {};
        } else if (ch.dimension != 0 && ch.data.size() != n) {
            Log::Error("Mesh '{}': UV channel {} has {} entries for {} vertices; the channel is dropped", Name(), c,
                       ch.data.size(), n);
            ch = {};
        }
    }
    if (uvs_.size() > static_cast<size_t>(kUVChannels)) {
        Log::Error("Mesh '{}': {} UV channels, at most {} are kept", Name(), uvs_.size(), kUVChannels);
        uvs_.resize(kUVChannels);
    }
    // Normals are empty here if none were loaded or if the count check cleared them; without
    // triangles they stay empty.
    if (normals_.empty() && !triangles_.empty()) RecalculateNormals();
    RecalculateBounds();
    ++changes_;
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Mesh, "Mesh", engine::DataAsset)
