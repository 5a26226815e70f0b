// Meshes: primitive shapes, UV channels, and authored data that does not fit.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

struct PrimitiveCase {
    PrimitiveShape shape;
    Vec3 size;
    size_t vertices;  // 0: not checked
    // Given apart from the size because a shape need not fill it: the quad is asked for with a
    // depth of 1 and yields 0.
    Vec3 boundsSize;
};

class Primitive : public engine::testing::RuntimeTest, public ::testing::WithParamInterface<PrimitiveCase> {};

TEST_P(Primitive, HasItsSizeAndFacesOutwards) {
    const PrimitiveCase& c = GetParam();
    Mesh* m = Mesh::CreatePrimitive(c.shape, c.size, 16);
    if (c.vertices) {
        EXPECT_EQ(m->VertexCount(), c.vertices);
    }
    Vec3 size = m->GetBounds().Size();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.boundsSize[i], 1e-4f);
    // The shapes are built around their own origin, so the centre of the bounds has to be zero.
    EXPECT_NEAR(glm::length(m->GetBounds().center), 0.f, 1e-4f);
    ASSERT_EQ(m->Normals().size(), m->VertexCount());
    ASSERT_EQ(m->Triangles().size() % 3, 0u);
    EXPECT_GT(m->Triangles().size(), 0u);
    const auto& v = m->Vertices();
    const auto& n = m->Normals();
    const auto& tri = m->Triangles();
    for (size_t i = 0; i < tri.size(); i += 3) {
        auto p = static_cast<size_t>(tri[i]), q = static_cast<size_t>(tri[i + 1]), r = static_cast<size_t>(tri[i + 2]);
        // The cross product of two edges points to the side the triangle faces by its winding. It
        // must agree with the sum of the corner normals. Zero is let through, so a triangle
        // without area does not fail.
        Vec3 face = glm::cross(v[q] - v[p], v[r] - v[p]);
        EXPECT_GE(glm::dot(face, n[p] + n[q] + n[r]), 0.f) << "triangle " << i / 3 << " winds the wrong way";
    }
    std::vector<Vec2> uv;
    EXPECT_TRUE(m->GetUVs(0, uv));
    EXPECT_EQ(uv.size(), m->VertexCount());
}

INSTANTIATE_TEST_SUITE_P(Shapes, Primitive,
                         ::testing::Values(PrimitiveCase{PrimitiveShape::Box, {1.f, 2.f, 3.f}, 24, {1.f, 2.f, 3.f}},
                                           PrimitiveCase{PrimitiveShape::Quad, {2.f, 1.f, 1.f}, 4, {2.f, 1.f, 0.f}},
                                           PrimitiveCase{PrimitiveShape::Cylinder, {1.f, 2.f, 1.f}, 0, {1.f, 2.f, 1.f}},
                                           PrimitiveCase{PrimitiveShape::Sphere, Vec3(3.f), 0, Vec3(3.f)}));

class MeshTest : public engine::testing::RuntimeTest {};

TEST_F(MeshTest, UVChannelsKeepTheirDimension) {
    Mesh* m = Mesh::CreatePrimitive(PrimitiveShape::Box);
    std::vector<Vec3> smooth(m->VertexCount(), Vec3(0.f, 1.f, 0.f));
    // The vector type that is written decides the dimension of the channel. The box comes with two
    // components in channel 0, and a channel that was not written has dimension 0.
    m->SetUVs(3, smooth);
    EXPECT_EQ(m->UVDimension(3), 3);
    EXPECT_EQ(m->UVDimension(0), 2);
    EXPECT_EQ(m->UVDimension(5), 0);
    std::vector<Vec3> back;
    ASSERT_TRUE(m->GetUVs(3, back));
    EXPECT_EQ(back, smooth);
    std::vector<Vec4> wide;
    // Reading into a wider type than the stored one is allowed and fills up the rest.
    ASSERT_TRUE(m->GetUVs(0, wide));
    EXPECT_EQ(wide[0].z, 0.f) << "unused components read 0";

    // A channel out of range is logged as an error and does not end the run.
    m->SetUVs(8, smooth);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UV channel 8 does not exist"));

    Mesh* copy = rt().CopyAsset(*m);
    ASSERT_TRUE(copy->GetUVs(3, back)) << "a copy keeps written channels";
    EXPECT_EQ(copy->VertexCount(), 24u);
}

TEST_F(MeshTest, AuthoredDataThatDoesNotFitIsReportedAndDropped) {
    auto* m = rt().CreateAsset<Mesh>("Broken");
    m->SetVertices({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}});
    // Seven indices make two triangles and one left over, which is dropped. The second triangle,
    // number 1 in the log, uses vertex 7 of only three and goes too, so {0, 2, 1} remains.
    m->SetTriangles({0, 2, 1, 0, 1, 7, 2});
    m->SetUVs(1, std::vector<Vec2>{{0.f, 0.f}});
    // The setters accept the misfits above. Checking, reporting and dropping happen here, and the
    // missing normals are then made from the triangles that are left.
    m->OnLoaded();
    EXPECT_EQ(m->Triangles(), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(m->UVDimension(1), 0);
    EXPECT_EQ(m->Normals().size(), 3u) << "normals made from the triangles";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a multiple of 3"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "triangle 1 uses a vertex that does not exist"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UV channel 1 has 1 entries for 3 vertices"));
}

// Setting the fields builds nothing the test relies on; OnLoaded turns them into geometry. The 24
// vertices are four for each of six faces, so that every face can have its own normals.
TEST_F(MeshTest, AnAuthoredPrimitiveIsBuiltWhenLoaded) {
    auto* m = rt().CreateAsset<Mesh>("Crate");
    m->primitive = PrimitiveShape::Box;
    m->size = {2.f, 2.f, 2.f};
    m->OnLoaded();
    EXPECT_EQ(m->VertexCount(), 24u);
    EXPECT_EQ(m->GetBounds().Size(), Vec3(2.f));
}

}  // namespace
