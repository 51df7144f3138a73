// Sprites from the atlases: standing in the world (signs, level markers), drawn the right way
// round and batched per atlas, and greyed on the UI by the "Materials/Gray" material (the stage
// map's locked levels).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/sprite.h"
#include "engine/res/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_atlas.h"
#include "tests/render/render_fixture.h"

namespace {

using render_test::Picture;

class SpriteTest : public render_test::RenderFixture {
protected:
    // The name serves twice, as the object's name and as the key of the atlas lookup. A failed
    // lookup is reported with EXPECT, since ASSERT cannot be used in a function that returns a
    // value.
    engine::SpriteRenderer& AddSprite(const char* name, glm::vec3 at) {
        engine::SceneObject* o = world.CreateObject(name);
        o->GetTransform().SetPosition(at);
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = engine::SpriteAtlases::Lookup(name);
        EXPECT_TRUE(r->sprite) << name;
        return *r;
    }
};

// A texel of a sprite, from its bottom-left (0..1 each way).
render_test::Texel SpriteTexel(const engine::Sprite& sprite, glm::vec2 local) {
    // The v ends are swapped because TexelAt counts v from the top of the image while local.y
    // counts from the bottom. With uvMin.y 0.25 and uvMax.y 0.5, local.y 0 reads v 0.5 and local.y
    // 1 reads v 0.25.
    return render_test::TexelAt(*sprite.texture, {glm::mix(sprite.uvMin.x, sprite.uvMax.x, local.x),
                                                  glm::mix(sprite.uvMax.y, sprite.uvMin.y, local.y)});
}

}  // namespace

TEST_F(SpriteTest, AWorldSpriteShowsItsAtlasPictureTheRightWayRoundSeeThroughWhereItIs) {
    engine::Camera& camera = AddCamera();
    engine::SpriteRenderer& revolver = AddSprite("Gun/Icon_Revolver1", {0, 0, 6});
    const Picture picture = Frames(1);
    // Half the sprite's size in world units: one that is pixelsPerUnit wide spans 1 unit, so
    // half.x is 0.5.
    const glm::vec2 half = revolver.sprite->size / engine::SpriteRenderer::pixelsPerUnit * 0.5f;
    // The second function puts a place in the picture on the sprite's plane at z = 6: u 0 is the
    // left edge at -half.x, 0.5 the middle, 1 the right edge. A mirrored or upside-down sprite
    // would show other texels at these points.
    const render_test::TexelMatch match = render_test::ExpectScreenShowsPicture(
        picture, glm::vec3(sky), [&](glm::vec2 uv) { return SpriteTexel(*revolver.sprite, uv); },
        [&](glm::vec2 uv) { return ScreenPoint(camera, {-half.x + 2 * half.x * uv.x, -half.y + 2 * half.y * uv.y, 6}); });
    // Uneven texels are skipped, so without these minimums a comparison that covered almost
    // nothing would still pass.
    EXPECT_GT(match.solid, 40);
    EXPECT_GT(match.clear, 40);
}

TEST_F(SpriteTest, SpritesOfOneAtlasNextInDepthShareADraw) {
    AddCamera();
    AddSprite("Gun/Icon_Revolver1", {0, 0, 6});
    AddSprite("Gun/Icon_SMG2", {0, 1.5f, 8});
    engine::SpriteRenderer& marker = AddSprite("Main/Level_1", {0, -1.5f, 10});
    Frames(1);
    EXPECT_EQ(renderer->LastFrame().drawCalls, 2) << "the level marker, then both guns";
    // The order is now gun at 8, marker at 7, gun at 6: the atlas changes twice, which makes three
    // draws. Before, it was marker at 10, then guns at 8 and 6.
    marker.GetTransform().SetPosition({0, -1.5f, 7});
    Frames(1);
    EXPECT_EQ(renderer->LastFrame().drawCalls, 3) << "far to near comes first: the marker now parts the guns";
}

TEST_F(SpriteTest, TheGreyMaterialShowsASpritesLuminanceAndLetsGoOfItWhenCleared) {
    const nlohmann::json canvas = nlohmann::json::parse(R"(
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Colour", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 460], "sizeDelta": [496, 240] },
                                            { "type": "Image", "sprite": "Gun/Icon_Revolver1" } ] },
        { "name": "Grey", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [496, 240] },
                                          { "type": "Image", "sprite": "Gun/Icon_Revolver1", "material": "Materials/Gray" } ] },
        { "name": "Tinted", "components": [ { "type": "RectTransform", "anchoredPosition": [0, -460], "sizeDelta": [496, 240] },
                                            { "type": "Image", "sprite": "Gun/Icon_Revolver1", "material": "Materials/Gray",
                                              "color": [1, 0.5, 0.5, 1] } ] } ] })");
    // Over black, a blended pixel's luminance is the blend of the luminance.
    AddCamera().clearColor = {0, 0, 0, 1};
    engine::InstantiateNode(world, canvas, nullptr, "grey test");
    Picture picture = Frames(1);
    auto luminance = [](glm::vec3 c) { return glm::dot(c, glm::vec3(0.299f, 0.587f, 0.114f)); };
    int coloured = 0;
    // 460 reference units are 200 pixels on this screen: the three images sit 200 rows apart.
    for (int y = 260; y < 320; ++y)
        for (int x = 220; x < 320; ++x) {
            // The same spot of the picture in each image, as they differ in height on the canvas
            // alone.
            const glm::vec3 colour = picture.At(x, y), grey = picture.At(x, y + 200), tinted = picture.At(x, y + 400);
            if (std::max({colour.r, colour.g, colour.b}) - std::min({colour.r, colour.g, colour.b}) > 0.15f) ++coloured;
            const float l = luminance(colour);
            ASSERT_LT(glm::length(grey - glm::vec3(l)), 0.02f) << x << ", " << y;
            // The tint multiplies the grey result: a luminance of 0.6 gives (0.6, 0.3, 0.3).
            // Tinting before greying would leave the three channels equal.
            ASSERT_LT(glm::length(tinted - glm::vec3(l, l * 0.5f, l * 0.5f)), 0.02f) << x << ", " << y;
        }
    EXPECT_GT(coloured, 100) << "the revolver's wooden grip is in colour, so greying has something to do";

    world.Find("Canvas/Grey")->GetComponent<engine::Image>()->material.clear();  // the level is unlocked
    // The grey image must now match the coloured one above it, so the material has to be looked at
    // again in the frame after it changes.
    picture = Frames(1);
    for (int y = 260; y < 320; ++y)
        for (int x = 220; x < 320; ++x) ASSERT_LT(glm::length(picture.At(x, y + 200) - picture.At(x, y)), 0.01f);
}
