// How the GL renderer draws meshes: a horde in a draw per kind of part, back faces culled by
// the primitives' winding, see-through meshes blended far to near over the opaque ones, and
// vertex colours multiplying the renderer's.
#include <gtest/gtest.h>

#include "engine/res/templates.h"
#include "tests/render/render_fixture.h"

namespace {

using render_test::Picture;

// Each test builds a small scene with the fixture's AddCamera and AddMesh or from prefabs, sets
// the renderer's thresholds, runs frames with Frames, and then checks the counters from LastFrame
// or the pixels of the returned Picture. Most comparisons draw one scene twice with a single
// setting changed, so the counters of the first run are copied before the second replaces them.
// Settings stay on the renderer until set again, but googletest builds a fresh fixture, with its
// own window, world and renderer, for each test.
class MeshDrawingTest : public render_test::RenderFixture {};

const glm::vec2 centre{270, 480};

}  // namespace

// One walker gives the baseline of instances and draws. With twenty, the instances must grow
// twentyfold while the draws stay equal, which holds only if like parts of different figures share
// a draw.
TEST_F(MeshDrawingTest, AHordeOfFiguresCostsADrawPerKindOfPartNotPerPart) {
    AddCamera({0, 1.6f, -9});
    renderer->coarseBelowPixels = 0;  // every part in full: a draw per kind
    renderer->fullDetailTriangles = 0;
    // Five to a row, 1.2 apart, with rows 1.5 deep: i = 7 stands at x = 2 * 1.2 - 2.4 = 0, z =
    // 1.5. The half turn points a walker's +z at the camera. A failed ASSERT in here leaves only
    // the lambda, not the test.
    auto place = [&](int i) {
        engine::SceneObject* walker = engine::InstantiateResource(world, "Prefabs/Showcase/Walker");
        ASSERT_NE(walker, nullptr);
        walker->GetTransform().SetPosition({static_cast<float>(i % 5) * 1.2f - 2.4f, 0, static_cast<float>(i / 5) * 1.5f});
        walker->GetTransform().SetEulerAngles({0, 180, 0});
    };
    place(0);
    Frames(2);
    const engine::GlRenderer::FrameStats one = renderer->LastFrame();
    // Taken while a single walker is the only thing with meshes, so this is the number of parts in
    // one figure.
    const int parts = static_cast<int>(engine::GetRenderWorld(world).meshes.Count());
    EXPECT_GE(parts, 12);
    EXPECT_EQ(one.meshInstances, parts);
    for (int i = 1; i < 20; ++i) place(i);
    const Picture picture = Frames(2);
    const engine::GlRenderer::FrameStats twenty = renderer->LastFrame();
    EXPECT_EQ(twenty.meshInstances, 20 * parts);
    // The whole crowd has to be in view, or the instance count above would fall short of twenty
    // full figures.
    EXPECT_EQ(twenty.culled, 0);
    EXPECT_EQ(twenty.meshDraws, one.meshDraws) << "more figures, the same draws";
    EXPECT_LE(twenty.meshDraws, 5) << "rounded boxes, spheres, capsules, cylinders, shoes";
    EXPECT_LT(twenty.stateChanges, 20);
    // And they are drawn: the red shirts show across the picture.
    EXPECT_GT(picture.Count({0.8f, 0.32f, 0.2f}, 0.35f), 2000);
}

// The same crowd is drawn with no budget, with a quarter of its triangles, with a budget of one
// and with one too large to matter. Only fullDetailTriangles changes between the runs.
TEST_F(MeshDrawingTest, ACrowdPastTheTriangleBudgetDrawsItsFartherPartsCoarse) {
    AddCamera({0, 1.6f, -9});
    renderer->coarseBelowPixels = 0;
    renderer->fullDetailTriangles = 0;
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject* walker = engine::InstantiateResource(world, "Prefabs/Showcase/Walker");
        ASSERT_NE(walker, nullptr);
        walker->GetTransform().SetPosition({static_cast<float>(i % 5) * 1.2f - 2.4f, 0, static_cast<float>(i / 5) * 1.5f});
        walker->GetTransform().SetEulerAngles({0, 180, 0});
    }
    const Picture full = Frames(2);
    const engine::GlRenderer::FrameStats uncapped = renderer->LastFrame();
    // A budget of 0 means no limit, not a limit of nothing.
    EXPECT_EQ(uncapped.capped, 0);

    // A budget a quarter of the crowd's: the front row keeps its detail, the rows behind do not.
    renderer->fullDetailTriangles = static_cast<int>(uncapped.triangles / 4);
    const Picture capped = Frames(2);
    const engine::GlRenderer::FrameStats within = renderer->LastFrame();
    EXPECT_GT(within.capped, 0);
    // With coarseBelowPixels at 0 no part goes coarse for its size, so the budget accounts for all
    // the coarse ones.
    EXPECT_EQ(within.coarse, within.capped);
    EXPECT_EQ(within.meshInstances, uncapped.meshInstances) << "every part is still drawn";
    // Coarse copies still cost triangles on top of the budget, so the total is held under three
    // quarters rather than one quarter.
    EXPECT_LT(within.triangles, uncapped.triangles * 3 / 4);
    const int shirts = full.Count({0.8f, 0.32f, 0.2f}, 0.35f);
    EXPECT_NEAR(capped.Count({0.8f, 0.32f, 0.2f}, 0.35f), shirts, shirts / 10) << "coarse copies look the same";

    // Nearest first: the budget of one part keeps exactly one in full, the rest go coarse.
    renderer->fullDetailTriangles = 1;
    Frames(1);
    // This holds the number of capped parts, which grows as the budget shrinks; hence the last
    // check expects more than under the quarter budget.
    const int detailedParts = renderer->LastFrame().capped;
    renderer->fullDetailTriangles = 1 << 30;
    Frames(1);
    EXPECT_EQ(renderer->LastFrame().capped, 0);
    EXPECT_GT(detailedParts, within.capped);
}

// The walkers are left where the prefab puts them, one inside another, so all are equally in view
// and the counts scale exactly with their number.
TEST_F(MeshDrawingTest, AFrameStreamsWhatItDrawsInOneMappingAndCountsItsTriangles) {
    AddCamera({0, 1.6f, -9});
    renderer->coarseBelowPixels = 0;
    engine::SceneObject* walker = engine::InstantiateResource(world, "Prefabs/Showcase/Walker");
    ASSERT_NE(walker, nullptr);
    Frames(2);
    const engine::GlRenderer::FrameStats one = renderer->LastFrame();
    EXPECT_EQ(one.streamMaps, 1) << "the screen's pass and its overlay write in one mapping";
    for (int i = 1; i < 10; ++i) engine::InstantiateResource(world, "Prefabs/Showcase/Walker");
    Frames(2);
    const engine::GlRenderer::FrameStats ten = renderer->LastFrame();
    EXPECT_EQ(ten.streamMaps, 1);
    // Nine more figures stream nine more sets of instances (a model, a normal matrix and a
    // colour each: 116 bytes), and nothing else; each block of the pass starts on 16 bytes.
    const int64_t instanceBytes = 116;
    // A 4x4 matrix, a 3x3 matrix and a colour are 16 + 9 + 4 = 29 floats, or 116 bytes. With 12
    // parts to a figure, nine more would add 9 * 12 * 116 = 12528 bytes. The slack of 15 is the
    // most that rounding up to 16 bytes can add.
    EXPECT_NEAR(ten.streamed - one.streamed, (ten.meshInstances - one.meshInstances) * instanceBytes, 15);
    EXPECT_EQ(ten.triangles, one.triangles * 10) << "the same figure ten times over";
    EXPECT_GE(ten.vertices, ten.triangles * 3);
}

TEST_F(MeshDrawingTest, PartsDrawnSmallComeFromACoarseCopyThatLooksTheSame) {
    AddCamera({0, 1.5f, 0});
    engine::SceneObject* figure = engine::InstantiateResource(world, "Prefabs/Showcase/Figure");
    figure->GetTransform().SetPosition({0, 0, 30});
    renderer->coarseBelowPixels = 0;
    const Picture full = Frames(1);
    EXPECT_EQ(renderer->LastFrame().coarse, 0);
    renderer->coarseBelowPixels = 24;
    const Picture coarse = Frames(1);
    EXPECT_EQ(renderer->LastFrame().coarse, 3) << "the head and the arms' cylinders: the body spans more";
    int shown = 0, changed = 0;
    for (int y = 0; y < full.height; ++y)
        for (int x = 0; x < full.width; ++x) {
            // Whatever differs from the sky belongs to the figure, which gives the size to measure
            // the changed pixels against.
            if (glm::length(full.At(x, y) - glm::vec3(sky)) > 0.05f) ++shown;
            if (glm::length(full.At(x, y) - coarse.At(x, y)) > 0.1f) ++changed;
        }
    EXPECT_GT(shown, 400);
    // The limit is two percent of the figure: 401 shown pixels give 401 / 50 = 8, so at most 7 may
    // change.
    EXPECT_LT(changed, shown / 50) << "a few edge pixels at most";
}

TEST_F(MeshDrawingTest, WhatIsOutOfViewOrPastTheFogIsLeftOut) {
    AddCamera();
    AddMesh("Ahead", "Box", {0, 0, 5}, glm::vec3(1), {1, 0, 0, 1});
    AddMesh("Behind", "Box", {0, 0, -5}, glm::vec3(1), {0, 1, 0, 1});
    // 40 across at a depth of 5 is about 83 degrees off the line of sight.
    AddMesh("Aside", "Box", {40, 0, 5}, glm::vec3(1), {0, 1, 0, 1});
    AddMesh("Fogged", "Box", {0, 0, 60}, glm::vec3(1), {0, 1, 0, 1});
    auto& look = engine::GetRenderWorld(world);
    look.fog = {true, 5, 50, {0.5f, 0.5f, 0.5f, 1}};
    Frames(1);
    EXPECT_EQ(renderer->LastFrame().meshInstances, 1);
    EXPECT_EQ(renderer->LastFrame().culled, 3);
    // look is a reference into the render world, so the next frame sees the change.
    look.fog.enabled = false;
    Frames(1);
    // The far box stands straight behind the near one and still counts: being hidden by another
    // mesh does not leave a mesh out.
    EXPECT_EQ(renderer->LastFrame().meshInstances, 2) << "without fog the far box is drawn";
}

struct CullCase {
    const char* mesh;
    glm::vec3 outside, outsideEuler;  // a camera that sees the front faces
    glm::vec3 hidden, hiddenEuler;    // one that sees only back faces: nothing shows
};

// RenderFixture is a plain test fixture, so the parameter comes in through WithParamInterface
// beside it.
class CullTest : public render_test::RenderFixture, public ::testing::WithParamInterface<CullCase> {};

TEST_P(CullTest, FrontFacesShowBackFacesAreCulled) {
    const CullCase& c = GetParam();
    engine::Camera& camera = AddCamera(c.outside, c.outsideEuler);
    AddMesh("Body", c.mesh, {0, 0, 0}, glm::vec3(1), {1, 0.5f, 0, 1});
    const glm::vec3 orange(1, 0.5f, 0);
    Picture picture = Frames(1);
    EXPECT_LT(glm::length(picture.AtScreen(centre) - orange), 0.05f) << "seen from outside";
    camera.GetTransform().SetPosition(c.hidden);
    camera.GetTransform().SetEulerAngles(c.hiddenEuler);
    picture = Frames(1);
    // The whole picture is searched, not just the centre. The sky lies about 0.92 from this
    // orange, far outside the tolerance of 0.3, so a match could only be a back face that was
    // drawn.
    EXPECT_EQ(picture.Count(orange, 0.3f), 0) << "seen from inside or behind";
}

// For solid bodies the hidden camera sits inside. The wedge's slope passes through the origin, so
// its camera moves below it, and the cone's goes down to y = -0.6, where the radius is 0.4 instead
// of 0.25 at mid-height. Plane and Quad have no inside and are seen from behind.
INSTANTIATE_TEST_SUITE_P(
    Primitives, CullTest,
    ::testing::Values(CullCase{"Box", {0, 0, -3}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                      CullCase{"RoundedBox", {0, 0, -3}, {0, 0, 0}, {0, 0, 0}, {0, 30, 0}},
                      CullCase{"Wedge", {0, 0, -3}, {0, 0, 0}, {0, -0.3f, 0.1f}, {0, 0, 0}},
                      CullCase{"Sphere", {0, 0, -3}, {0, 0, 0}, {0, 0, 0}, {20, 0, 0}},
                      CullCase{"Cylinder", {0, 0, -3}, {0, 0, 0}, {0, 0, 0}, {0, 90, 0}},
                      CullCase{"Capsule", {0, 0, -3}, {0, 0, 0}, {0, 0.2f, 0}, {-40, 0, 0}},
                      CullCase{"Cone", {0, 0, -3}, {0, 0, 0}, {0, -0.6f, 0}, {0, 0, 0}},
                      CullCase{"Plane", {0, 3, 0}, {90, 0, 0}, {0, -3, 0}, {-90, 0, 0}},
                      CullCase{"Quad", {0, 0, -3}, {0, 0, 0}, {0, 0, 3}, {0, 180, 0}}),
    [](const ::testing::TestParamInfo<CullCase>& info) { return std::string(info.param.mesh); });

TEST_F(MeshDrawingTest, SeeThroughMeshesBlendFarToNearOverTheOpaqueOnesWhateverTheirOrder) {
    engine::Camera& camera = AddCamera();
    // Made nearest first, so drawing in the order made would get every one wrong.
    AddMesh("Green glass", "Quad", {-0.6f, 0, 3}, {1, 1, 1}, {0, 1, 0, 0.5f});
    AddMesh("Red glass", "Quad", {-0.6f, 0, 4}, {1, 1, 1}, {1, 0, 0, 0.5f});
    AddMesh("Red over blue", "Quad", {0.6f, 0, 3}, {1, 1, 1}, {1, 0, 0, 0.5f});
    // The line of sight through the glass at (0.6, 0, 3) reaches the wall's front, z = 4.9, at x =
    // 0.98, within its span of 0.1 to 1.1.
    AddMesh("Wall", "Box", {0.6f, 0, 5}, {1, 1, 0.2f}, {0, 0, 1, 1});
    AddMesh("Solid", "Quad", {0, -1.2f, 3}, {1, 1, 1}, {1, 0, 0, 1});
    const Picture picture = Frames(1);

    const glm::vec3 sky3(sky);
    // Red goes over the sky first, giving (0.6, 0.15, 0.2), then green over that, giving (0.3,
    // 0.575, 0.1). The wrong order would give (0.55, 0.325, 0.1), well beyond the tolerance.
    const glm::vec3 overSky = 0.5f * glm::vec3(0, 1, 0) + 0.5f * (0.5f * glm::vec3(1, 0, 0) + 0.5f * sky3);
    EXPECT_LT(glm::length(picture.AtScreen(ScreenPoint(camera, {-0.6f, 0, 3})) - overSky), 0.03f);
    EXPECT_LT(glm::length(picture.AtScreen(ScreenPoint(camera, {0.6f, 0, 3})) - glm::vec3(0.5f, 0, 0.5f)), 0.03f)
        << "the wall behind shows through, though it was made after the glass";
    EXPECT_LT(glm::length(picture.AtScreen(ScreenPoint(camera, {0, -1.2f, 3})) - glm::vec3(1, 0, 0)), 0.01f)
        << "an opaque mesh is its own colour";
}

TEST_F(MeshDrawingTest, ATexturedMeshShowsItsPictureUprightAndSeeThroughWhereItIs) {
    engine::Camera& camera = AddCamera();
    // Scaled to 2 by 1 about (0, 0, 4), the board spans x from -1 to 1 and y from -0.5 to 0.5. The
    // screen lambda below relies on this: uv (0.25, 0.75) lies at (-0.5, 0.25, 4).
    engine::MeshRenderer& board = AddMesh("Board", "Quad", {0, 0, 4}, {2, 1, 1}, {1, 1, 1, 1});
    board.texturePath = "SpriteAtlases/Gun";
    const Picture picture = Frames(1);
    ASSERT_NE(board.GetTexture(), nullptr);
    const render_test::TexelMatch match = render_test::ExpectScreenShowsPicture(
        picture, glm::vec3(sky),
        // The quad's uvs run up the picture; the atlas is stored from the top.
        [&](glm::vec2 uv) { return render_test::TexelAt(*board.GetTexture(), {uv.x, 1 - uv.y}); },
        [&](glm::vec2 uv) { return ScreenPoint(camera, {2 * uv.x - 1, uv.y - 0.5f, 4}); });
    // The helper skips texels near edges, so without these minimums it could pass having compared
    // nothing.
    EXPECT_GT(match.solid, 40);
    EXPECT_GT(match.clear, 100);
}

TEST_F(MeshDrawingTest, VertexColoursMultiplyTheRenderersColourAndTheirAlphaMakesTheMeshSeeThrough) {
    engine::Assets meshes(DER_TEST_FIXTURES "/engine/assets");  // now the current resources
    engine::Camera& camera = AddCamera();
    // The card: red (half see-through) at the bottom-left, green bottom-right, blue top-right,
    // white top-left.
    engine::MeshRenderer& card = AddMesh("Card", "Meshes/Card", {0, -0.5f, 6}, {2, 2, 2}, {1, 0.5f, 1, 1});
    ASSERT_NE(card.GetMesh(), nullptr);
    const Picture picture = Frames(1);
    // Samples a tenth of the way from a corner to the card's centre, to keep off the edge: (-1,
    // 1.5) becomes (-0.9, 1.4). The other corners' colours mix in a little there, so the checks
    // below allow for slightly less than the pure corner colour.
    auto near = [&](glm::vec3 corner) {
        const glm::vec3 inside = glm::mix(corner, glm::vec3(0, 0.5f, 6), 0.1f);
        return picture.AtScreen(ScreenPoint(camera, inside));
    };
    const glm::vec3 topLeft = near({-1, 1.5f, 6}), topRight = near({1, 1.5f, 6}), bottomRight = near({1, -0.5f, 6});
    EXPECT_GT(topLeft.r, 0.8f);
    EXPECT_NEAR(topLeft.g, 0.45f, 0.1f) << "white vertices take the renderer's colour";
    EXPECT_GT(topRight.b, 0.7f);
    EXPECT_LT(topRight.r, 0.25f);
    EXPECT_NEAR(bottomRight.g, 0.45f, 0.1f) << "green halved by the renderer's colour";
    EXPECT_LT(bottomRight.b, 0.2f);
    const glm::vec3 bottomLeft = near({-1, -0.5f, 6});
    // Red has no blue of its own and the renderer's alpha is 1, so the blue comes through the
    // vertex alpha: about half of the sky's 0.4, or 0.2.
    EXPECT_GT(bottomLeft.b, 0.15f) << "the sky shows through the half see-through corner";
}

TEST_F(MeshDrawingTest, FlushingWithinTheOpaquePassChangesNoPixel) {
    AddCamera({0, 1.6f, -9});
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject* walker = engine::InstantiateResource(world, "Prefabs/Showcase/Walker");
        ASSERT_NE(walker, nullptr);
        walker->GetTransform().SetPosition({static_cast<float>(i % 5) * 1.2f - 2.4f, 0, static_cast<float>(i / 5) * 1.5f});
        walker->GetTransform().SetEulerAngles({0, 180, 0});
    }
    Frames(1);
    // The same world drawn again each way: the walkers do not walk on between.
    int flushes = 0;
    // Set after the first frame, so only the two draws below are counted. It captures a local by
    // reference, so nothing may be drawn once the test body has ended.
    renderer->beforeDraw = [&](const engine::GlRenderer::DrawCall& call) { flushes += call.flushAfter; };
    auto draw = [&](bool flushWithin) {
        renderer->flushWithinPass = flushWithin;
        // Calls the renderer directly instead of running a frame, which would move the world on.
        renderer->OnRender(world);
        Picture picture;
        EXPECT_TRUE(renderer->ReadPixels(picture.rgba, picture.width, picture.height));
        return picture;
    };
    const Picture whole = draw(false);
    EXPECT_EQ(flushes, 0);
    const Picture split = draw(true);
    // The counter is never reset; it was still 0 after the whole draw, so both flushes belong to
    // this one.
    EXPECT_EQ(flushes, 2) << "past two fifths of the opaque triangles, and past four";
    EXPECT_TRUE(whole.rgba == split.rgba);
}

TEST_F(MeshDrawingTest, APartOfAFewPixelsDrawsFromTheCoarsestCopyUnlessItIsUnlit) {
    AddCamera();
    // A ball four pixels across: lit, then unlit (a bright touch such as an eye).
    engine::MeshRenderer& ball = AddMesh("Ball", "Sphere", {0, 0, 20}, glm::vec3(0.1f), {1, 0, 0, 1});
    // Sets unlit each time, overriding the true that AddMesh gives. The ball counts as coarse in
    // every run, so only the triangle count tells the coarse copy from the coarsest.
    auto triangles = [&](bool unlit, float coarsestBelow) {
        ball.unlit = unlit;
        renderer->coarsestBelowPixels = coarsestBelow;
        Frames(1);
        EXPECT_EQ(renderer->LastFrame().coarse, 1);
        return renderer->LastFrame().triangles;
    };
    // A threshold of 0 keeps the coarsest copy out of use; at 8 the four-pixel ball falls below
    // it.
    const int64_t coarse = triangles(false, 0), coarsest = triangles(false, 8);
    EXPECT_LT(coarsest * 4, coarse) << "a few pixels of one colour need few triangles";
    EXPECT_EQ(triangles(true, 8), coarse);
}
