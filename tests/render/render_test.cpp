// The GL renderer drawing the showcase scene offscreen: a picture with fog and text.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/ui/rect_transform.h"
#include "tests/render/render_fixture.h"

namespace {

using RenderTest = render_test::RenderFixture;
using render_test::Picture;

}  // namespace

TEST_F(RenderTest, ShowcaseSceneShowsARoadIntoFogAHouseFiguresAndText) {
    const Picture picture = Render("Showcase", 3);
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    // Not one colour: the picture has many distinct shades.
    std::set<uint32_t> shades;
    for (size_t i = 0; i < picture.rgba.size(); i += 4 * 97)
        shades.insert(picture.rgba[i] << 16 | picture.rgba[i + 1] << 8 | picture.rgba[i + 2]);
    EXPECT_GT(shades.size(), 50u);

    // The road, beside its centre line, grows brighter as it runs into the fog.
    const int x = 200;
    const float near = picture.Brightness(x, 930), middle = picture.Brightness(x, 560), far = picture.Brightness(x, 432);
    EXPECT_LT(near, middle) << near << " " << middle;
    EXPECT_LT(middle, far) << middle << " " << far;
    EXPECT_GT(picture.Brightness(270, 60), near + 0.3f) << "the sky is the fog's colour";

    // The title's light letters are where the text is, and nowhere above or below it.
    auto lightPixels = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int xx = 0; xx < picture.width; ++xx) {
                const glm::vec3 c = picture.At(xx, y);
                if (c.r > 0.95f && c.g > 0.9f && c.b > 0.78f && c.b < 0.9f) ++count;
            }
        return count;
    };
    EXPECT_GT(lightPixels(110, 160), 2000) << "letters across the title's band";
    EXPECT_EQ(lightPixels(20, 90), 0);
    EXPECT_EQ(lightPixels(190, 260), 0);
}

TEST_F(RenderTest, UiShowcaseDrawsSpritesFillsAndGreyedIcons) {
    const Picture picture = Render("UiShowcase", 2);
    ASSERT_EQ(picture.height, 960);

    auto centre = [&](const char* path) {
        auto corners = world.Find(path)->GetComponent<engine::RectTransform>()->WorldCorners();
        const glm::vec2 c = (glm::vec2(corners[0]) + glm::vec2(corners[2])) / 2.0f;
        return glm::ivec2(static_cast<int>(c.x), picture.height - 1 - static_cast<int>(c.y));  // rows from the top
    };
    // The green Play button, left of its label.
    glm::ivec2 play = centre("Canvas/PlayButton");
    const glm::vec3 green = picture.At(play.x - 60, play.y);
    EXPECT_GT(green.g, green.r + 0.2f);
    EXPECT_GT(green.g, green.b + 0.3f);
    // Greyed icons keep no colour: the shotgun's wooden stock shows brown in colour only.
    auto widestColour = [&](const char* path) {
        const glm::ivec2 c = centre(path);
        const glm::vec3 background = picture.At(c.x, c.y + 24);  // the gap below the cell
        float widest = 0;
        for (int dy = -18; dy <= 18; dy += 2)
            for (int dx = -44; dx <= 44; dx += 2) {
                const glm::vec3 p = picture.At(c.x + dx, c.y + dy);
                if (glm::length(p - background) < 0.1f) continue;  // the panel behind
                widest = std::max(widest, std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}));
            }
        return widest;
    };
    EXPECT_LT(widestColour("Canvas/Guns/Shotgun"), 0.08f);
    EXPECT_GT(widestColour("Canvas/Guns/Revolver"), 0.2f);
    // The radial countdown: filled at its right, empty at its left.
    glm::ivec2 dial = centre("Canvas/Countdown");
    const glm::vec3 filled = picture.At(dial.x + 30, dial.y), empty = picture.At(dial.x - 30, dial.y);
    EXPECT_GT(filled.r, 0.8f);
    EXPECT_LT(empty.r, 0.4f);
}
