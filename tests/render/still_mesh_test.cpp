// What the renderer keeps of a mesh that stands still (its pose, from one frame to the next)
// never outlives the change that makes it wrong, and the opaque meshes are drawn near to far.
#include <gtest/gtest.h>

#include <functional>

#include "tests/render/render_fixture.h"

namespace {

using render_test::Picture;

const glm::vec3 red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
const glm::vec3 left(-1, 0, 5), right(1, 0, 5), above(0, 1.5f, 5), below(0, -1.5f, 5);

// The still red post after two frames at `left`, after a blue one below and a green one above
// it in the render world's list (the post last, so a post made after it is gone takes its
// slot), and what is done then.
struct Still {
    engine::World& world;
    engine::MeshRenderer& post;
    engine::SceneObject& stand;  // the post's parent
    engine::MeshRenderer& first;  // the blue one
    std::function<void()> frame;
    std::function<engine::MeshRenderer&(glm::vec3 at)> makePost;  // another red post, of the stand
};

struct StillCase {
    const char* name;
    std::function<void(Still&)> change;
    glm::vec3 redAt;    // where the red post must show next frame
    bool redShows;      // false: nowhere
    glm::vec3 skyAt;    // where it must not
    glm::vec3 colour = red;
};

class StillMeshTest : public render_test::RenderFixture, public ::testing::WithParamInterface<StillCase> {};

TEST_P(StillMeshTest, IsDrawnRightTheFrameAfterItChanges) {
    const StillCase& c = GetParam();
    engine::Camera& camera = AddCamera();
    engine::MeshRenderer& first = AddMesh("First", "Box", below, glm::vec3(1), {0, 0, 1, 1});
    AddMesh("Other", "Box", above, glm::vec3(1), {0, 1, 0, 1});
    engine::SceneObject* stand = world.CreateObject("Stand");
    engine::MeshRenderer& post = AddMesh("Post", "Box", left, glm::vec3(1), {1, 0, 0, 1}, stand);
    Picture picture = Frames(2);
    ASSERT_LT(glm::length(picture.AtScreen(ScreenPoint(camera, left)) - red), 0.02f);

    Still still{world, post, *stand, first, [&] { Frames(1); },
                [&](glm::vec3 at) -> engine::MeshRenderer& {
                    return AddMesh("New post", "Box", at, glm::vec3(1), {1, 0, 0, 1}, stand);
                }};
    c.change(still);
    picture = Frames(1);
    const glm::vec3 sky3(sky);
    if (c.redShows) {
        EXPECT_LT(glm::length(picture.AtScreen(ScreenPoint(camera, c.redAt)) - c.colour), 0.02f);
    }
    EXPECT_LT(glm::length(picture.AtScreen(ScreenPoint(camera, c.skyAt)) - sky3), 0.02f);
    EXPECT_LT(glm::length(picture.AtScreen(ScreenPoint(camera, above)) - green), 0.02f) << "the other post stays";
}

// A point of the post's box near its corner: inside the box, outside a sphere of its size.
const glm::vec3 corner = left + glm::vec3(0.45f, 0.45f, -0.5f);

INSTANTIATE_TEST_SUITE_P(
    Changes, StillMeshTest,
    ::testing::Values(
        StillCase{"Moved", [](Still& s) { s.post.GetTransform().SetPosition(right); }, right, true, left},
        StillCase{"MovedWithItsParent", [](Still& s) { s.stand.GetTransform().SetPosition({2, 0, 0}); }, right, true,
                  left},
        StillCase{"Shrunk", [](Still& s) { s.post.GetTransform().SetLocalScale(glm::vec3(0.3f)); }, left, true,
                  corner},
        StillCase{"Hidden", [](Still& s) { s.post.SetEnabled(false); }, left, false, left},
        StillCase{"ItsObjectSwitchedOff", [](Still& s) { s.post.Object().SetActive(false); }, left, false, left},
        StillCase{"MovedWhileHiddenThenShown",
                  [](Still& s) {
                      s.post.SetEnabled(false);
                      s.frame();
                      s.post.GetTransform().SetPosition(right);
                      s.frame();
                      s.post.SetEnabled(true);
                  },
                  right, true, left},
        StillCase{"Destroyed", [](Still& s) { s.world.Destroy(&s.post.Object()); }, left, false, left},
        StillCase{"DestroyedAndAnotherMadeElsewhere",
                  [](Still& s) {
                      s.world.Destroy(&s.post.Object());
                      s.frame();
                      s.makePost(right);
                  },
                  right, true, left},
        StillCase{"OneBeforeItInTheListDestroyed", [](Still& s) { s.world.Destroy(&s.first.Object()); }, left, true,
                  below},
        StillCase{"GivenAnotherMesh", [](Still& s) { s.post.mesh = "Sphere"; }, left, true, corner},
        StillCase{"Recoloured", [](Still& s) { s.post.color = {0, 0, 1, 1}; }, left, true, right, blue}),
    [](const ::testing::TestParamInfo<StillCase>& info) { return std::string(info.param.name); });

TEST_F(StillMeshTest, OpaqueMeshesAreDrawnNearToFarSoWhatIsHiddenIsNotShaded) {
    if (window->IsGles()) GTEST_SKIP() << "GLES counts no samples";
    AddCamera();
    // A crowd of boxes and balls, then a wall in front of them all, made last: drawn in the
    // order made, every hidden face would be shaded before the wall covered it.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 at(static_cast<float>(i % 4) - 1.5f, static_cast<float>(i / 4) - 0.5f, 8);
        AddMesh("Ball", "Sphere", at + glm::vec3(0, 0, 1), glm::vec3(1.2f), {0, 0, 1, 1});
        AddMesh("Box", "Box", at, glm::vec3(0.9f), {0, 1, 0, 1});
    }
    AddMesh("Wall", "Box", {0, 0, 2}, {10, 10, 0.1f}, {1, 0, 0, 1});
    renderer->countFragments = true;
    const Picture picture = Frames(1);
    EXPECT_EQ(picture.Count(red, 0.02f), picture.width * picture.height) << "the wall covers the view";
    EXPECT_EQ(renderer->FragmentsDrawn(), static_cast<uint64_t>(picture.width * picture.height))
        << "only the wall's samples pass";
}

}  // namespace
