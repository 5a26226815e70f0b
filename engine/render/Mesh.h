// Meshes as assets: vertices, normals, up to eight UV channels of 2 to 4 components, triangles and bounds,
// and the primitive shapes the demo builds from (box, cylinder, sphere, quad). Triangles wind clockwise
// seen from the side their normals face.
//
// Registered type: "Mesh".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Schema.h"

namespace engine {

enum class PrimitiveShape { None, Box, Cylinder, Sphere, Quad };
inline EnumNames<PrimitiveShape> DescribeEnum(PrimitiveShape) {
    return {{PrimitiveShape::None, "None"},
            {PrimitiveShape::Box, "Box"},
            {PrimitiveShape::Cylinder, "Cylinder"},
            {PrimitiveShape::Sphere, "Sphere"},
            {PrimitiveShape::Quad, "Quad"}};
}

struct UVChannel {
    int32_t dimension = 0;   // 0 (unused), 2, 3 or 4
    std::vector<Vec4> data;  // one per vertex; unused components are 0
    static void Describe(Schema<UVChannel>& s);
};

class Mesh : public DataAsset {
public:
    static constexpr int kUVChannels = 8;

    // Authored: a primitive built when the asset is loaded (its size is the shape's bounding box; segments
    // go round a cylinder or sphere), or explicit vertex data.
    PrimitiveShape primitive = PrimitiveShape::None;
    Vec3 size{1.f};
    int32_t segments = 24;

    size_t VertexCount() const { return vertices_.size(); }
    const std::vector<Vec3>& Vertices() const { return vertices_; }
    void SetVertices(std::vector<Vec3> vertices);  // recalculates the bounds
    const std::vector<Vec3>& Normals() const { return normals_; }
    void SetNormals(std::vector<Vec3> normals);
    const std::vector<int32_t>& Triangles() const { return triangles_; }
    void SetTriangles(std::vector<int32_t> triangles);

    // Channel 0 to 7; the list should hold one entry per vertex.
    void SetUVs(int channel, const std::vector<Vec2>& uvs);
    void SetUVs(int channel, const std::vector<Vec3>& uvs);
    void SetUVs(int channel, const std::vector<Vec4>& uvs);
    // False (and an empty list) for an unused channel.
    bool GetUVs(int channel, std::vector<Vec2>& out) const;
    bool GetUVs(int channel, std::vector<Vec3>& out) const;
    bool GetUVs(int channel, std::vector<Vec4>& out) const;
    int UVDimension(int channel) const;

    // Goes up with every change to the mesh data, so a drawing copy knows when to refresh.
    uint64_t ChangeCount() const { return changes_; }

    const Bounds& GetBounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals from the triangles (each vertex the mean of its faces' normals).
    void RecalculateNormals();
    void Clear();

    // Replaces the mesh data with a primitive centred on the origin.
    void BuildPrimitive(PrimitiveShape shape, const Vec3& size = Vec3(1.f), int segments = 24);
    // A new mesh asset holding a primitive.
    static Mesh* CreatePrimitive(PrimitiveShape shape, const Vec3& size = Vec3(1.f), int segments = 24);

    // Builds the authored primitive, or checks the authored data and drops what does not fit.
    void OnLoaded() override;
    static void Describe(Schema<Mesh>& s);

private:
    template <class V>
    void PutUVs(int channel, const std::vector<V>& uvs, int dimension);
    template <class V>
    bool ReadUVs(int channel, std::vector<V>& out) const;

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<UVChannel> uvs_;
    std::vector<int32_t> triangles_;
    Bounds bounds_;
    uint64_t changes_ = 0;
};

}  // namespace engine
