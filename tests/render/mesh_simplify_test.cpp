// The coarse copies distant parts are drawn from: far fewer vertices, the same body, faces
// still turned outwards (so culling keeps the front).
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/mesh_simplify.h"

namespace {

// Simplifies curved primitives and compares each coarse mesh with its full one: vertex count,
// bounds, distance to the original vertices and winding. A separate case covers a mesh that
// simplifying must leave unchanged.
class SimplifyTest : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(SimplifyTest, KeepsTheBodyWithAFractionOfTheVertices) {
    const engine::Mesh& full = *engine::PrimitiveMesh(GetParam());
    const engine::Mesh coarse = engine::SimplifiedMesh(full);
    // Doubling the coarse count avoids integer division: the copy must have fewer than half the
    // vertices.
    EXPECT_LT(coarse.vertices.size() * 2, full.vertices.size());
    ASSERT_GE(coarse.indices.size(), 3 * 20u) << "still a body, not a few shards";
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : full.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // A fifth of the bounding box's diagonal. For a body of size 1 each way that is 1.732 / 5,
    // about 0.35.
    const float side = glm::length(hi - lo) / 5;
    for (const auto& v : coarse.vertices) {
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(v.position, lo - 1e-5f)) && glm::all(glm::lessThanEqual(v.position, hi + 1e-5f)));
        float nearest = 1e9f;
        for (const auto& w : full.vertices) nearest = std::min(nearest, glm::distance(v.position, w.position));
        EXPECT_LT(nearest, side) << "near the surface it stands for";
    }
    for (size_t t = 0; t < coarse.indices.size(); t += 3) {
        const auto& a = coarse.vertices[coarse.indices[t]];
        const auto& b = coarse.vertices[coarse.indices[t + 1]];
        const auto& c = coarse.vertices[coarse.indices[t + 2]];
        // Merging vertices can flip a triangle. The sum of its corner normals stands for outwards,
        // so a flipped or collapsed one gives a dot product of zero or less.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << t / 3 << " winds outwards";
    }
}

INSTANTIATE_TEST_SUITE_P(Primitives, SimplifyTest, ::testing::Values("Sphere", "Capsule", "RoundedBox"),
                         [](const auto& info) { return std::string(info.param); });

TEST(SimplifyTest, AMeshWithLittleToLoseComesBackWhole) {
    // A box has hardly any vertices to spare, so the result must keep its vertex count and the
    // very same index list.
    const engine::Mesh& box = *engine::PrimitiveMesh("Box");
    const engine::Mesh same = engine::SimplifiedMesh(box);
    EXPECT_EQ(same.vertices.size(), box.vertices.size());
    EXPECT_EQ(same.indices, box.indices);
}
