// Meshes from files: what a file holds, the faults a damaged one is named by, a MeshRenderer
// drawing one by its path; and the shipped models the model kit makes, as the engine reads them.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/register_engine.h"
#include "engine/render/mesh_resource.h"
#include "engine/render/render_components.h"
#include "engine/res/assets.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"

namespace {

using engine::Mesh;

class MeshResourceTest : public ::testing::Test {
protected:
    // The fixture folder holds small meshes made for these tests, the broken ones among them. The
    // shipped assets are read by a second fixture further down.
    engine::Assets assets{std::filesystem::path(DER_TEST_FIXTURES) / "engine" / "assets"};
};

struct Damage {
    // A resource path without its extension; the test adds ".json" when it checks the message.
    const char* path;
    const char* fault;  // part of the message, after the file's name
};

class DamagedMeshTest : public MeshResourceTest, public ::testing::WithParamInterface<Damage> {};

}  // namespace

TEST_F(MeshResourceTest, WithoutNormalsEachTriangleIsShadedFlatFacingItsWinding) {
    auto mesh = engine::LoadMesh(assets, "Meshes/Pyramid");
    ASSERT_NE(mesh, nullptr);
    // Four triangles with three corners each make 12. Corners cannot be shared between faces,
    // because each face gives them a different normal.
    ASSERT_EQ(mesh->vertices.size(), 12u) << "three corners of its own per triangle";
    ASSERT_EQ(mesh->indices.size(), 12u);
    // A point inside the pyramid, used to tell outward from inward.
    const glm::vec3 centre(0.25f);
    for (size_t t = 0; t < 12; t += 3) {
        const Mesh::Vertex &a = mesh->vertices[mesh->indices[t]], &b = mesh->vertices[mesh->indices[t + 1]],
                           &c = mesh->vertices[mesh->indices[t + 2]];
        // The normal that the winding gives: the cross product of the two edges leaving a, in
        // index order.
        const glm::vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
        // Checks the fixture before the loader. If a face wound inward, agreeing with its winding
        // below would prove little.
        EXPECT_GT(glm::dot(face, a.position - centre), 0) << "the fixture's faces wind outward";
        for (const Mesh::Vertex* v : {&a, &b, &c}) EXPECT_LT(glm::distance(v->normal, face), 1e-5f);
    }
    // The apex keeps its red on each of the three faces that meet there.
    int red = 0;
    for (const auto& v : mesh->vertices)
        if (v.position == glm::vec3(0, 1, 0)) {
            EXPECT_EQ(v.color, glm::vec4(1, 0, 0, 1));
            ++red;
        } else {
            EXPECT_EQ(v.color, glm::vec4(1));
        }
    // Splitting the corners copies the apex once for each of the three faces that touch it, and
    // each copy must carry the colour along.
    EXPECT_EQ(red, 3);
    // Compares the pointers, not the contents: the second load has to return the very same mesh.
    EXPECT_EQ(engine::LoadMesh(assets, "Meshes/Pyramid"), mesh) << "read once, then shared";
}

TEST_F(MeshResourceTest, GivenNormalsColoursAndUvsAreKeptPerPosition) {
    auto mesh = engine::LoadMesh(assets, "Meshes/Card");
    ASSERT_NE(mesh, nullptr);
    // With normals in the file the corners stay shared: four vertices serve two triangles, where
    // flat shading would have needed six.
    ASSERT_EQ(mesh->vertices.size(), 4u);
    EXPECT_EQ(mesh->indices, (std::vector<uint32_t>{0, 3, 2, 0, 2, 1}));
    EXPECT_EQ(mesh->vertices[0].normal, glm::vec3(0, 0, -1)) << "normals are made unit length";
    EXPECT_EQ(mesh->vertices[0].color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(mesh->vertices[3].color, glm::vec4(1, 1, 1, 1)) << "alpha 1 when left out";
    EXPECT_EQ(mesh->vertices[2].uv, glm::vec2(1, 1));
    // A file that is not there gives null, while a damaged one throws, as the next test shows.
    EXPECT_EQ(engine::LoadMesh(assets, "Meshes/Nothing"), nullptr);
}

TEST_P(DamagedMeshTest, IsAnAssetErrorNamingTheFileAndTheFault) {
    const std::string path = GetParam().path;
    try {
        engine::LoadMesh(assets, path);
        // Reached only when the load did not throw, whatever it returned.
        FAIL() << path << " loaded";
    } catch (const engine::AssetError& e) {
        const std::string message = e.what();
        // rfind with position 0 finds the text only at the very start, so the message must begin
        // with the full file name and not just contain it.
        EXPECT_EQ(message.rfind(assets.Root().string() + "/" + path + ".json: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().fault), std::string::npos) << message;
    }
}

// Each file has a single fault, and the expected text gives its place. An index of 3 is refused
// with three positions because only 0 to 2 exist, and 1e+39 is beyond even what a float can hold.
// The function at the end names each test after its file.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedMeshTest,
    ::testing::Values(Damage{"Meshes/Broken/BadJson", "line 1, column 38: syntax error"},
                      Damage{"Meshes/Broken/NotAnObject", "holds an object"},
                      Damage{"Meshes/Broken/NoPositions", "\"positions\" is missing"},
                      Damage{"Meshes/Broken/ShortPosition", "positions[1] is not [x, y, z]"},
                      Damage{"Meshes/Broken/HugeNumber", "positions[1] holds 1e+39; a mesh's numbers lie within ±10000"},
                      Damage{"Meshes/Broken/IndexPastTheEnd", "indices[2] is 3, past the last of 3 positions"},
                      Damage{"Meshes/Broken/NegativeIndex", "indices[1] is not a whole number"},
                      Damage{"Meshes/Broken/IndicesNotTriples", "4 entries, not a multiple of 3"},
                      Damage{"Meshes/Broken/NormalsCount", "\"normals\" has 2 entries for 3 positions"},
                      Damage{"Meshes/Broken/ColorsCount", "\"colors\" has 1 entries for 3 positions"},
                      Damage{"Meshes/Broken/ZeroNormal", "normals[1] has no length"},
                      Damage{"Meshes/Broken/FlatNoArea", "triangle 0 (indices[0] on) has no area"},
                      Damage{"Meshes/Broken/UnknownField", "unknown field \"normal\""}),
    [](const ::testing::TestParamInfo<Damage>& info) {
        const std::string path = info.param.path;
        // Test names may not contain slashes, so only the last part is kept:
        // "Meshes/Broken/BadJson" becomes "BadJson". The file names must therefore differ from
        // each other.
        return path.substr(path.rfind('/') + 1);
    });

TEST_F(MeshResourceTest, MeshRendererDrawsAFileByPathAndLogsABrokenOneOnce) {
    engine::World world;
    auto* good = world.CreateObject("Good")->AddComponent<engine::MeshRenderer>();
    good->mesh = "Meshes/Pyramid";
    EXPECT_EQ(good->GetMesh(), engine::LoadMesh(assets, "Meshes/Pyramid"));
    // Writing the field is all it takes. GetMesh has to notice that the name no longer matches the
    // mesh it gave before.
    good->mesh = "Wedge";
    EXPECT_EQ(good->GetMesh(), engine::PrimitiveMesh("Wedge")) << "a changed name is looked up again";

    engine::LogCapture log;
    auto* broken = world.CreateObject("Broken")->AddComponent<engine::MeshRenderer>();
    broken->mesh = "Meshes/Broken/IndexPastTheEnd";
    auto* missing = world.CreateObject("Missing")->AddComponent<engine::MeshRenderer>();
    missing->mesh = "Meshes/Nowhere";
    // GetMesh stands in for a draw here. Three rounds on two renderers make six failed calls,
    // which may log only two errors between them.
    for (int frame = 0; frame < 3; ++frame) {
        // The damaged file makes LoadMesh throw, but the renderer turns that into a logged error
        // and a null mesh, so a bad file does not end the frame.
        EXPECT_EQ(broken->GetMesh(), nullptr);
        EXPECT_EQ(missing->GetMesh(), nullptr);
    }
    EXPECT_EQ(log.ErrorCount(), 2) << "once each, not every frame:\n" << log.Text();
    EXPECT_TRUE(log.Contains("Broken/IndexPastTheEnd.json: indices[2] is 3")) << log.Text();
    EXPECT_TRUE(log.Contains("'Missing': no mesh file 'Meshes/Nowhere'")) << log.Text();
}

namespace {

class ShippedModelTest : public ::testing::Test {
protected:
    // Declared before templates, which is built from it: members are made in this order and
    // destroyed in reverse.
    engine::Assets assets{DER_ASSETS_DIR};
    engine::Templates templates{assets};
    engine::World world;
};

}  // namespace

TEST_F(ShippedModelTest, EveryShippedMeshLoadsAndWindsWithItsNormals) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets.Root() / "Meshes")) {
        if (entry.path().extension() != ".json") continue;
        // Turns the file's path back into a resource path: relative to the asset root, without
        // extension and with forward slashes on every platform, such as "Meshes/Pyramid".
        std::string path = std::filesystem::relative(entry.path(), assets.Root()).replace_extension().generic_string();
        auto mesh = engine::LoadMesh(assets, path);
        ASSERT_NE(mesh, nullptr) << path;
        ++files;
        for (size_t t = 0; t < mesh->indices.size(); t += 3) {
            const Mesh::Vertex &a = mesh->vertices[mesh->indices[t]], &b = mesh->vertices[mesh->indices[t + 1]],
                               &c = mesh->vertices[mesh->indices[t + 2]];
            // Left at its raw length, as only the sign of the dot product counts.
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // Above zero means the winding and the stored normal point to the same side. A
            // triangle without area gives a zero cross product and fails too.
            EXPECT_GT(glm::dot(face, a.normal), 0) << path << ", triangle " << t / 3;
        }
    }
    // Keeps the test from passing on a folder without meshes.
    EXPECT_GT(files, 0);
}

// The showcase's walker, from the kit's template and clips: a trigger capsule on its root, and a
// walk whose arms swing against its legs and whose back knee bends.
TEST_F(ShippedModelTest, WalkerWalksWithArmsAgainstLegs) {
    // Done before the template is instantiated, as the walker is built out of engine components.
    engine::RegisterEngineComponents();
    engine::SceneObject* walker = engine::InstantiateResource(world, "Prefabs/Showcase/Walker");
    ASSERT_NE(walker, nullptr);
    auto* capsule = walker->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->isTrigger);
    const auto shapes = walker->GetComponentsInChildren<engine::MeshRenderer>();
    for (auto* shape : shapes) EXPECT_NE(shape->GetMesh(), nullptr) << shape->Object().Path();
    EXPECT_GE(shapes.size(), 12u) << "head, torso, hips, two-part arms and legs, and more";
    ASSERT_NE(walker->GetComponent<engine::Animator>(), nullptr);
    // The animator is already in its state before the first frame runs.
    EXPECT_EQ(walker->GetComponent<engine::Animator>()->CurrentStateName(), "Walk");

    // How far forward (+z, the way it faces) a joint is, from the walker's root.
    auto forward = [&](const char* path) {
        // The lambda returns a value, so an ASSERT cannot be used here. A missing joint is
        // recorded as a failure and counts as 0 instead of being read through null.
        engine::SceneObject* joint = walker->Find(path);
        EXPECT_NE(joint, nullptr) << path;
        // Measured in the root's own space, so where the walker stands and which way it faces play
        // no part.
        return joint ? walker->GetTransform().InverseTransformPoint(joint->GetTransform().Position()).z : 0.0f;
    };
    const char* leftFoot = "Hips/LeftThigh/LeftShin/LeftFoot";
    const char* rightFoot = "Hips/RightThigh/RightShin/RightFoot";
    const char* leftHand = "Hips/Spine/LeftUpperArm/LeftForearm/LeftHand";
    const char* rightHand = "Hips/Spine/RightUpperArm/RightForearm/RightHand";
    // The shin's rotation about x relative to its thigh.
    auto kneeBend = [&](const char* path) { return walker->Find(path)->GetTransform().LocalEulerAngles().x; };
    for (int step = 0; step < 2; ++step) {
        // Half a stride on: at 0 s the left foot leads, at 0.5 s the right one.
        for (int frame = 0; frame < (step == 0 ? 1 : 30); ++frame) world.RunFrame(1.0 / 60);
        // Flips the signs so that one set of checks serves both halves of the stride. In step 1
        // the right foot leads, so left minus right might be -0.4, and times -1 that is 0.4, above
        // the 0.3 asked for.
        const float lead = step == 0 ? 1.0f : -1.0f;
        EXPECT_GT(lead * (forward(leftFoot) - forward(rightFoot)), 0.3f) << "step " << step << ": a long stride";
        // Negative where the feet are positive: the hand on the side of the leading foot must be
        // behind the other one.
        EXPECT_LT(lead * (forward(leftHand) - forward(rightHand)), -0.1f) << "step " << step << ": arms swing against the legs";
        // The back leg is the one that does not lead: the right in step 0, the left in step 1.
        EXPECT_GT(kneeBend(step == 0 ? "Hips/RightThigh/RightShin" : "Hips/LeftThigh/LeftShin"), 15.0f)
            << "step " << step << ": the back knee bends";
    }
}
