// What the cameras show: fog that the game changes while it runs, the main camera's field of
// view matching the maths that aims and places markers, and a second camera drawing into a
// texture that a panel shows (the armory's turning gun).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/res/templates.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/render_texture_image.h"
#include "tests/render/render_fixture.h"

namespace {

using render_test::Picture;

class ViewTest : public render_test::RenderFixture {};

// The middle of the 540 x 960 screen in screen points; AtScreen turns it into row 479 from the
// top.
const glm::vec2 centre{270, 480};

// The eye-depth fog of the shaders.
glm::vec3 Fogged(glm::vec3 colour, const engine::FogSettings& fog, float depth) {
    // The share of its own colour that a surface keeps: 1 up to fog.start, 0 from fog.end on. With
    // fog from 5 to 80, depth 30 keeps 50 / 75, about 0.67. The two distances must differ, or this
    // divides by zero.
    const float keep = glm::clamp((fog.end - depth) / (fog.end - fog.start), 0.0f, 1.0f);
    return glm::mix(glm::vec3(fog.color), colour, keep);
}

}  // namespace

TEST_F(ViewTest, FogChangedWhileRunningShowsInTheNextFrame) {
    // A look built in code: its fields are set after it was created, and count from its first frame.
    world.CreateObject("Look")->AddComponent<engine::SceneLook>()->fog = true;  // from 5 to 80 m
    AddCamera();
    // The box is centred at 30.5 and 1 deep, so its front face lies at depth 30, the depth handed
    // to Fogged below. It covers the screen's centre but leaves the corner at (5, 5) to the sky.
    AddMesh("Wall", "Box", {0, 0, 30.5f}, {4, 4, 1}, {1, 0, 0, 1});
    auto& look = engine::GetRenderWorld(world);

    // This frame has to come before the edits below: it is the one in which the look's settings
    // reach the world's fog.
    Picture picture = Frames(1);
    ASSERT_TRUE(look.fog.enabled) << "the scene's look sets the world's fog";
    EXPECT_LT(glm::length(picture.AtScreen(centre) - Fogged({1, 0, 0}, look.fog, 30)), 0.02f);
    EXPECT_LT(glm::length(picture.At(5, 5) - glm::vec3(look.fog.color)), 0.01f) << "the sky is the fog";

    // A storm rolls in: darker, nearer fog.
    look.fog.color = {0.1f, 0.1f, 0.15f, 1};
    // From 0 to 40, the wall at depth 30 keeps 10 / 40, a quarter of its red, where it kept two
    // thirds before.
    look.fog.start = 0;
    look.fog.end = 40;
    picture = Frames(1);
    EXPECT_LT(glm::length(picture.AtScreen(centre) - Fogged({1, 0, 0}, look.fog, 30)), 0.02f);
    EXPECT_LT(glm::length(picture.At(5, 5) - glm::vec3(0.1f, 0.1f, 0.15f)), 0.01f);

    look.fog.enabled = false;
    picture = Frames(1);
    EXPECT_LT(glm::length(picture.AtScreen(centre) - glm::vec3(1, 0, 0)), 0.01f);
    EXPECT_LT(glm::length(picture.At(5, 5) - glm::vec3(sky)), 0.01f) << "without fog, the camera's clear colour";
}

TEST_F(ViewTest, TheMainCamerasFieldOfViewIsWhatItsScreenPointsSay) {
    engine::Camera& camera = AddCamera();
    AddMesh("Post", "Box", {0, 0, 10}, {1, 1, 1}, {1, 1, 0, 1});
    // Counts the post's yellow pixels along one row at mid-height. The post is centred on the
    // camera's axis, so that row crosses it at each field of view tried.
    auto widthOnScreen = [&](const Picture& picture) {
        int count = 0;
        for (int x = 0; x < picture.width; ++x)
            if (glm::length(picture.At(x, 480) - glm::vec3(1, 1, 0)) < 0.1f) ++count;
        return count;
    };
    for (float fieldOfView : {30.0f, 60.0f, 90.0f}) {
        camera.fieldOfView = fieldOfView;
        const Picture picture = Frames(1);
        // The post's front face, as the camera's own maths puts it on screen.
        const float left = ScreenPoint(camera, {-0.5f, 0, 9.5f}).x, right = ScreenPoint(camera, {0.5f, 0, 9.5f}).x;
        // Whole pixels are counted against exact edges, hence the allowance of two pixels.
        EXPECT_NEAR(widthOnScreen(picture), right - left, 2.0f) << fieldOfView;
    }
    // Size on screen goes with 1 / tan(half the angle): 3.73 for 30 degrees against 1 for 90. This
    // line ties the constant used below to that formula.
    EXPECT_NEAR((1 / std::tan(glm::radians(15.0f))) / (1 / std::tan(glm::radians(45.0f))), 3.73f, 0.01f);
    camera.fieldOfView = 30;
    // The loop compares the picture with ScreenPoint, and an error shared by both would pass it.
    // The ratio of two drawn widths depends on the pictures alone.
    const int narrow = widthOnScreen(Frames(1));
    camera.fieldOfView = 90;
    const int wide = widthOnScreen(Frames(1));
    EXPECT_NEAR(static_cast<float>(narrow) / static_cast<float>(wide), 3.73f, 0.1f) << "a narrower view magnifies";
}

TEST_F(ViewTest, ACameraDrawsIntoATextureThatAPanelShows) {
    // The name ArmoryGun links the preview camera, which draws the texture, to the
    // RenderTextureImage, which shows it. The armory stands 100 units below the main camera, out
    // of its view, and the preview camera looks at the gun from 4 units away.
    const nlohmann::json scene = nlohmann::json::parse(R"([
      { "name": "Main Camera", "components": [ { "type": "Camera", "clearColor": [0.2, 0.3, 0.4, 1] } ] },
      { "name": "Armory", "position": [0, -100, 0], "children": [
        { "name": "Preview Camera", "position": [0, 0, -4],
          "components": [ { "type": "Camera", "targetTexture": "ArmoryGun", "targetSize": [256, 256],
                            "clearColor": [0, 0, 0, 0], "fieldOfView": 40 } ] },
        { "name": "Gun", "children": [
          { "name": "Barrel", "position": [0.25, 0.15, 0], "scale": [1.6, 0.25, 0.25],
            "components": [ { "type": "MeshRenderer", "color": [0.9, 0.1, 0.1, 1], "unlit": true } ] },
          { "name": "Grip", "position": [-0.3, -0.25, 0], "scale": [0.3, 0.6, 0.25],
            "components": [ { "type": "MeshRenderer", "color": [0.9, 0.1, 0.1, 1], "unlit": true } ] } ] } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Panel", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [800, 800] },
            { "type": "Image", "color": [0.3, 0.3, 0.3, 1] } ],
          "children": [ { "name": "Gun View", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100] },
            { "type": "RenderTextureImage", "texture": "ArmoryGun" } ] } ] } ] }
    ])");
    // The JSON is an array of root nodes, so each is created on its own, without a parent.
    for (const auto& node : scene) engine::InstantiateNode(world, node, nullptr, "armory test");
    Frames(1);  // lays the canvas out
    const auto corners = world.Find("Canvas/Panel/Gun View")->GetComponent<engine::RectTransform>()->WorldCorners();
    const int left = static_cast<int>(corners[0].x), right = static_cast<int>(corners[2].x);
    // Corner 0 is the bottom left and corner 2 the top right, with y counted from the bottom.
    // Picture rows count from the top, so the upper corner gives the smaller row.
    const int top = 960 - static_cast<int>(corners[2].y), bottom = 960 - static_cast<int>(corners[0].y);
    // The view is 700 units wide, about 304 pixels at 460 units to 200 pixels. A canvas not yet
    // laid out would give a box too small for the counts below to mean anything.
    ASSERT_GT(right - left, 200);

    Picture picture = Frames(1);
    const glm::vec3 red(0.9f, 0.1f, 0.1f), panel(0.3f);
    const int gunSide = picture.Count(red, 0.1f, {left, top, right, bottom});
    EXPECT_GT(gunSide, 3000) << "the gun shows inside the panel";
    // The wider tolerance also catches reds blended at an edge. Taking the count inside the box
    // from the count of the whole picture leaves what lies outside it.
    EXPECT_EQ(picture.Count(red, 0.3f) - picture.Count(red, 0.3f, {left, top, right, bottom}), 0)
        << "and nowhere else: the main camera does not see it";
    EXPECT_LT(glm::length(picture.At(left + 3, top + 3) - panel), 0.02f)
        << "the texture's see-through clear lets the panel show";
    EXPECT_LT(glm::length(picture.At(5, 5) - glm::vec3(0.2f, 0.3f, 0.4f)), 0.01f) << "the screen keeps its own clear colour";

    // Turned end-on, the barrel hides behind its own muzzle: the picture follows every frame.
    world.Find("Armory/Gun")->GetTransform().SetLocalEulerAngles({0, 90, 0});
    picture = Frames(1);
    // Seen end-on, the barrel's face shrinks from 1.6 x 0.25 to 0.25 x 0.25. With the grip, the
    // gun goes from roughly 0.57 square units to 0.21 before perspective, which is under half.
    EXPECT_LT(picture.Count(red, 0.1f, {left, top, right, bottom}), gunSide / 2);
}

TEST_F(ViewTest, ARenderTextureImageKeepsThePicturesShapeWhenAsked) {
    // The wide camera has nothing in view, so its whole texture is the green clear colour, and
    // green on screen marks exactly where the image is drawn. The view's anchors stretch it over
    // the full panel.
    const nlohmann::json scene = nlohmann::json::parse(R"([
      { "name": "Main Camera", "components": [ { "type": "Camera", "clearColor": [0, 0, 0, 1] } ] },
      { "name": "Wide Camera", "position": [0, -100, 0],
        "components": [ { "type": "Camera", "targetTexture": "Wide", "targetSize": [256, 128], "clearColor": [0, 1, 0, 1] } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Panel", "components": [ { "type": "RectTransform", "sizeDelta": [920, 920] }, { "type": "Image", "color": [0.3, 0.3, 0.3, 1] } ],
          "children": [ { "name": "View", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "RenderTextureImage", "texture": "Wide", "preserveAspect": true } ] } ] } ] }
    ])");
    for (const auto& node : scene) engine::InstantiateNode(world, node, nullptr, "aspect test");
    Picture picture = Frames(2);
    // The panel is 400 pixels square around the screen's centre; the picture 400 x 200 inside it.
    const glm::vec3 green(0, 1, 0), panel(0.3f);
    EXPECT_LT(glm::length(picture.At(270, 480) - green), 0.02f);
    // At 256 x 128 the picture is half as high as it is wide, so it reaches 100 rows either side
    // of the centre: 90 rows away is still green, 110 is panel.
    EXPECT_LT(glm::length(picture.At(270, 480 - 90) - green), 0.02f);
    EXPECT_LT(glm::length(picture.At(270, 480 - 110) - panel), 0.02f) << "above the picture, the panel";
    EXPECT_LT(glm::length(picture.At(270, 480 + 110) - panel), 0.02f) << "and below it";
    world.Find("Canvas/Panel/View")->GetComponent<engine::RenderTextureImage>()->preserveAspect = false;
    picture = Frames(1);
    // The rectangle reaches 200 rows from the centre, so 190 lies inside it but well beyond the
    // 100 rows the picture filled before.
    EXPECT_LT(glm::length(picture.At(270, 480 - 190) - green), 0.02f) << "stretched over the whole rectangle";
}
