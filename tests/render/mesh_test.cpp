// The primitives: their sizes, and a winding a renderer can cull back faces by.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/scene/world.h"

namespace {

using engine::Mesh;
using engine::PrimitiveKind;

// Holds each primitive against a table of expected bounds, centre, volume and facing. The tests
// approach winding in three ways: the signed volume of the whole body, each triangle against its
// normals and the body's centre, and the turn of each triangle once projected by a camera. The
// parameterised tests run for every row of the table, and a volume of 0 switches a row from the
// checks for closed bodies to those for flat ones.
constexpr float pi = 3.14159265358979f;

struct Primitive {
    const char* name;
    glm::vec3 min, max;  // bounds
    glm::vec3 centre;    // faces point away from it (the body's centre of volume)
    float volume;        // 0: flat, and then every face points along `facing`
    glm::vec3 facing{0};
};

const Primitive primitives[] = {
    {"Box", glm::vec3(-0.5f), glm::vec3(0.5f), {0, 0, 0}, 1},
    // Side 1 with edges and corners of radius 0.2: the inner cube, six slabs, three quarter
    // cylinders and a sphere's worth of corners.
    {"RoundedBox", glm::vec3(-0.5f), glm::vec3(0.5f), {0, 0, 0},
     0.216f + 6 * 0.36f * 0.2f + 3 * 0.6f * pi * 0.04f + 4.0f / 3 * pi * 0.008f},
    {"Wedge", glm::vec3(-0.5f), glm::vec3(0.5f), {0, -1.0f / 6, 1.0f / 6}, 0.5f},
    {"Sphere", glm::vec3(-0.5f), glm::vec3(0.5f), {0, 0, 0}, pi / 6},
    {"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, {0, 0, 0}, pi * 0.25f * 2},
    {"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, {0, 0, 0}, pi * 0.25f + pi / 6},
    // Twelve sides hold 3/pi of the circle: the cylinder's part exactly that, the ends' three
    // rings a little less.
    {"LowCapsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, {0, 0, 0}, (pi * 0.25f + pi / 6) * 0.93f},
    {"Cone", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, {0, -0.5f, 0}, pi * 0.25f * 2 / 3},
    {"Plane", {-5, 0, -5}, {5, 0, 5}, {0, 0, 0}, 0, {0, 1, 0}},
    {"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}, 0, {0, 0, -1}},
};

class PrimitiveTest : public ::testing::TestWithParam<Primitive> {
protected:
    const Mesh& GetMesh() {
        mesh = engine::PrimitiveMesh(GetParam().name);
        EXPECT_NE(mesh, nullptr) << GetParam().name;
        return *mesh;
    }
    // Keeps the mesh alive for the whole test, since GetMesh hands out only a reference to it.
    std::shared_ptr<const Mesh> mesh;
};

// Found by gtest when it prints a parameter; without it the struct would appear as raw bytes.
void PrintTo(const Primitive& p, std::ostream* out) { *out << p.name; }

std::string PrimitiveName(const ::testing::TestParamInfo<Primitive>& info) { return info.param.name; }

}  // namespace

TEST_P(PrimitiveTest, HasItsUnitSize) {
    const Mesh& m = GetMesh();
    // Starts inverted, so the first vertex sets both bounds.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], GetParam().min[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(hi[axis], GetParam().max[axis], 1e-4f) << "axis " << axis;
    }
    if (GetParam().volume > 0) {
        // Enclosed volume by the divergence theorem: positive only when the faces wind outward,
        // and near the body's own when none is missing. Few segments shave a little off curves.
        double volume = 0;
        // Each triangle adds the signed volume of the tetrahedron it forms with the origin, a
        // third of height times area. A face of the box adds 0.5 * 1 / 3 = 1/6, and six of them
        // make 1. A triangle wound the wrong way subtracts its share.
        for (size_t i = 0; i < m.indices.size(); i += 3)
            volume += glm::dot(m.vertices[m.indices[i]].position,
                               glm::cross(m.vertices[m.indices[i + 1]].position, m.vertices[m.indices[i + 2]].position)) / 6;
        EXPECT_NEAR(volume, GetParam().volume, GetParam().volume * 0.04f);
    }
}

TEST_P(PrimitiveTest, EveryTriangleWindsAboutItsOutwardNormal) {
    const Mesh& m = GetMesh();
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Asserted before the loops below use these indices to reach into the vertices.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const auto& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
        EXPECT_EQ(v.color, glm::vec4(1)) << "primitives are white; the renderer's colour tints them";
    }
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Mesh::Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
        const glm::vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
        // Must stop the test here, as normalizing a zero vector would give NaN and make the checks
        // below meaningless.
        ASSERT_GT(glm::length(cross), 1e-7f) << "triangle " << t / 3 << " has no area";
        const glm::vec3 face = glm::normalize(cross);
        // Smooth normals on curved faces lean away from the flat triangle, so up to 60 degrees is
        // allowed, whose cosine is 0.5.
        for (const Mesh::Vertex* v : {&a, &b, &c})
            EXPECT_GT(glm::dot(face, v->normal), 0.5f) << "triangle " << t / 3 << " winds against its normals";
        const glm::vec3 middle = (a.position + b.position + c.position) / 3.0f;
        // The bodies are convex and the centre lies inside, so a vector from it to any face's
        // middle points outwards. A flat shape has no inside and is held to its one direction
        // instead.
        if (GetParam().volume > 0)
            EXPECT_GT(glm::dot(face, middle - GetParam().centre), 0) << "triangle " << t / 3 << " faces inward";
        else
            EXPECT_GT(glm::dot(face, GetParam().facing), 0.999f) << "triangle " << t / 3;
    }
}

// What back-face culling relies on: through our camera, a triangle turned towards it winds
// clockwise on the screen (the view mirrors the left-handed world), one turned away
// counter-clockwise.
TEST_P(PrimitiveTest, OnScreenFacesTowardsTheCameraWindClockwise) {
    const Mesh& m = GetMesh();
    engine::World world;
    engine::SceneObject* eye = world.CreateObject("Eye");
    auto* camera = eye->AddComponent<engine::Camera>();
    const glm::vec2 screen(540, 960);
    int towards = 0, away = 0;
    // The views lie on both sides of the Plane and of the Quad, so flat shapes too are seen from
    // front and back.
    for (glm::vec3 from : {glm::vec3(1.5f, 2, -4), glm::vec3(-3, -1.5f, 5), glm::vec3(0.5f, 9, 0.3f)}) {
        // Flat shapes are viewed from three times as far because the Plane is 10 wide. From (1.5,
        // 2, -4) its corner (5, 0, -5) would be behind the camera, where a projected point says
        // nothing about winding.
        eye->GetTransform().SetPosition(from * (GetParam().volume > 0 ? 1.0f : 3.0f));
        eye->GetTransform().LookAt(glm::vec3(0));
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                            c = m.vertices[m.indices[t + 2]].position;
            const glm::vec3 face = glm::cross(b - a, c - a);
            // Positive when the camera is on the side the triangle's cross product points to. This
            // is settled in the world, independently of the projection being tested.
            const float facing = glm::dot(face, eye->GetTransform().Position() - a);
            // So close to edge-on, the sign of the projected area would be rounding noise.
            if (std::abs(facing) < 1e-4f) continue;  // seen edge-on
            const glm::vec2 sa(camera->WorldToScreenPoint(a, screen)), sb(camera->WorldToScreenPoint(b, screen)),
                sc(camera->WorldToScreenPoint(c, screen));
            const glm::vec2 ab = sb - sa, ac = sc - sa;
            // Twice the signed area of the projected triangle: ab = (1, 0) and ac = (0, 1) give 1,
            // a counter-clockwise turn.
            const float area = ab.x * ac.y - ab.y * ac.x;  // > 0: counter-clockwise, y up
            if (facing > 0) {
                ++towards;
                EXPECT_LT(area, 0) << "triangle " << t / 3 << " seen from " << from.x << "," << from.y << "," << from.z;
            } else {
                ++away;
                EXPECT_GT(area, 0) << "triangle " << t / 3 << " seen from " << from.x << "," << from.y << "," << from.z;
            }
        }
    }
    // Both kinds must have been met, or the loop could pass without testing one of the two
    // windings.
    EXPECT_GT(towards, 0);
    EXPECT_GT(away, 0);
}

INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveTest, ::testing::ValuesIn(primitives), PrimitiveName);

TEST(PrimitiveNames, AreTheTemplateNamesAndNothingElse) {
    for (const Primitive& p : primitives) EXPECT_NE(engine::PrimitiveMesh(p.name), nullptr) << p.name;
    // Names must match exactly: another case, a trailing space or a path in front is not a
    // primitive.
    for (const char* wrong : {"box", "Cube", "", "Meshes/Box", "RoundedBox "})
        EXPECT_EQ(engine::PrimitiveMesh(wrong), nullptr) << wrong;
    // Compares the pointers, so lookup by name and by kind must give the same mesh object, not two
    // equal ones.
    EXPECT_EQ(engine::PrimitiveMesh("Cone"), engine::PrimitiveMesh(PrimitiveKind::Cone)) << "built once and shared";
}
