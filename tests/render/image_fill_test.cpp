// Filled images drawn by the GL renderer: the fill amount cuts the quad, horizontally from
// either end and radially from the top either way round (the game's bars and countdowns).
#include <gtest/gtest.h>

#include <vector>

#include "engine/host/desktop_window.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

using engine::Image;

struct Fill {
    const char* what;
    Image::Fill method;
    float amount;
    int origin;      // horizontal: 0 from the left, 1 from the right
    bool clockwise;  // radial
    // Points in the image's own square, 0..1 from its bottom-left, and whether each is drawn.
    std::vector<std::pair<glm::vec2, bool>> samples;
};

}  // namespace

TEST(ImageFillTest, TheFillAmountCutsTheQuad) {
    const std::vector<Fill> fills = {
        {"a bar filled 30% from the left", Image::Fill::Horizontal, 0.3f, 0, true,
         {{{0.05f, 0.5f}, true}, {{0.25f, 0.5f}, true}, {{0.35f, 0.5f}, false}, {{0.95f, 0.5f}, false}}},
        {"a bar filled 30% from the right", Image::Fill::Horizontal, 0.3f, 1, true,
         {{{0.05f, 0.5f}, false}, {{0.65f, 0.5f}, false}, {{0.75f, 0.5f}, true}, {{0.95f, 0.5f}, true}}},
        {"an empty bar", Image::Fill::Horizontal, 0, 0, true, {{{0.05f, 0.5f}, false}, {{0.5f, 0.5f}, false}}},
        {"a quarter turn clockwise from the top", Image::Fill::Radial360, 0.25f, 0, true,
         {{{0.6f, 0.9f}, true}, {{0.9f, 0.6f}, true}, {{0.4f, 0.9f}, false}, {{0.9f, 0.4f}, false}, {{0.2f, 0.2f}, false}}},
        {"a quarter turn the other way", Image::Fill::Radial360, 0.25f, 0, false,
         {{{0.4f, 0.9f}, true}, {{0.1f, 0.6f}, true}, {{0.6f, 0.9f}, false}, {{0.8f, 0.2f}, false}}},
        {"three quarters clockwise", Image::Fill::Radial360, 0.75f, 0, true,
         {{{0.9f, 0.6f}, true}, {{0.5f, 0.1f}, true}, {{0.1f, 0.4f}, true}, {{0.1f, 0.6f}, false}, {{0.4f, 0.9f}, false}}},
        {"a full dial", Image::Fill::Radial360, 1, 0, true, {{{0.1f, 0.9f}, true}, {{0.9f, 0.1f}, true}}},
    };

    engine::DesktopWindow::Options options;
    options.offscreen = true;
    options.vsync = false;
    engine::DesktopWindow window(options);
    engine::World world;
    auto& renderer = world.InstallSystem(std::make_unique<engine::GlRenderer>(window.IsGles()));
    world.SetScreenSize({540, 960});
    engine::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* dial = world.CreateObject("Dial", canvas);
    auto* rect = dial->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({800, 800});  // white on the black of a scene without a camera
    auto* image = dial->AddComponent<Image>();
    image->type = Image::Type::Filled;

    for (const Fill& fill : fills) {
        image->fillMethod = fill.method;
        image->fillAmount = fill.amount;
        image->fillOrigin = fill.origin;
        image->fillClockwise = fill.clockwise;
        world.RunFrame(1.0 / 60);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer.ReadPixels(rgba, w, h));
        const auto corners = rect->WorldCorners();
        const glm::vec2 min(corners[0]), size = glm::vec2(corners[2]) - min;
        for (const auto& [at, drawn] : fill.samples) {
            const glm::vec2 p = min + at * size;  // from the bottom-left; the pixels' rows run from the top
            const size_t i = (static_cast<size_t>(h - 1 - static_cast<int>(p.y)) * w + static_cast<int>(p.x)) * 4;
            EXPECT_EQ(rgba[i] > 128, drawn) << fill.what << " at (" << at.x << ", " << at.y << ")";
        }
    }
    world.RemoveSystem<engine::GlRenderer>();  // before its GL context goes with the window
}
