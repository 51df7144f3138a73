// The render tests' fixture: a world drawn by the GL renderer into SDL's offscreen window at
// 540 x 960, and the picture read back. Scenes come from the shipped assets or are built in
// the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/host/desktop_window.h"
#include "engine/register_engine.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_components.h"
#include "engine/render/render_world.h"
#include "engine/render/texture.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace render_test {

struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Rows from the top.
    glm::vec3 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
    }
    // Rows from the bottom, as screen points are.
    glm::vec3 AtScreen(glm::vec2 p) const { return At(static_cast<int>(p.x), height - 1 - static_cast<int>(p.y)); }
    float Brightness(int x, int y) const { return glm::dot(At(x, y), glm::vec3(0.299f, 0.587f, 0.114f)); }
    // Pixels within `tolerance` of a colour, in a box of rows from the top (whole picture by default).
    int Count(const glm::vec3& colour, float tolerance, glm::ivec4 box = {0, 0, 1 << 30, 1 << 30}) const {
        int count = 0;
        for (int y = std::max(0, box.y); y < std::min(height, box.w); ++y)
            for (int x = std::max(0, box.x); x < std::min(width, box.z); ++x)
                if (glm::length(At(x, y) - colour) < tolerance) ++count;
        return count;
    }
};

// A texel of an RGBA texture at uv (v from the top of the image), and whether the texels around
// it match it (away from edges, where filtering blends).
struct Texel {
    glm::vec4 rgba;
    bool even;
};

inline Texel TexelAt(const engine::Texture& t, glm::vec2 uv) {
    t.LoadPixels();
    const int x = static_cast<int>(uv.x * t.width), y = static_cast<int>(uv.y * t.height);
    auto at = [&](int px, int py) {
        px = std::clamp(px, 0, t.width - 1);
        py = std::clamp(py, 0, t.height - 1);
        const size_t i = (static_cast<size_t>(py) * t.width + px) * 4;
        return glm::vec4(t.pixels[i], t.pixels[i + 1], t.pixels[i + 2], t.pixels[i + 3]) / 255.0f;
    };
    Texel texel{at(x, y), true};
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (glm::length(at(x + dx, y + dy) - texel.rgba) > 0.04f) texel.even = false;
    return texel;
}

// Walks a grid over a picture drawn on screen (u, v from its bottom-left, 0..1 each way):
// where the picture is opaque the screen shows its colour, where it is clear the sky. Returns
// how many opaque and clear places were compared (away from edges, where filtering blends).
struct TexelMatch {
    int solid = 0, clear = 0;
};
template <class TexelOf, class ScreenOf>
TexelMatch ExpectScreenShowsPicture(const Picture& picture, glm::vec3 sky, TexelOf texelOf, ScreenOf screenOf) {
    TexelMatch match;
    for (float v = 0.02f; v < 1; v += 0.03f)
        for (float u = 0.01f; u < 1; u += 0.02f) {
            const Texel texel = texelOf(glm::vec2(u, v));
            if (!texel.even) continue;
            const glm::vec3 shown = picture.AtScreen(screenOf(glm::vec2(u, v)));
            if (texel.rgba.a > 0.99f) {
                EXPECT_LT(glm::length(shown - glm::vec3(texel.rgba)), 0.06f) << u << ", " << v;
                ++match.solid;
            } else if (texel.rgba.a < 0.01f) {
                EXPECT_LT(glm::length(shown - sky), 0.02f) << u << ", " << v;
                ++match.clear;
            }
        }
    return match;
}

class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() {
        engine::RegisterEngineComponents();
        engine::DesktopWindow::Options options;
        options.offscreen = true;
        options.vsync = false;
        window = std::make_unique<engine::DesktopWindow>(options);
        renderer = &world.InstallSystem(std::make_unique<engine::GlRenderer>(window->IsGles()));
        world.SetScreenSize({540, 960});
    }
    ~RenderFixture() override {
        world.DestroyEverything();
        world.RemoveSystem<engine::GlRenderer>();  // before its GL context goes with the window
    }

    // Runs frames and reads the last one back. With DER_TEST_PICTURES set to a folder, every
    // picture read is also written there as <test>-<n>.png, to look at.
    Picture Frames(int frames) {
        for (int i = 0; i < frames; ++i) world.RunFrame(1.0 / 60);
        Picture picture;
        EXPECT_TRUE(renderer->ReadPixels(picture.rgba, picture.width, picture.height));
        if (const char* folder = std::getenv("DER_TEST_PICTURES")) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(test->test_suite_name()) + "." + test->name();
            std::replace(name.begin(), name.end(), '/', '_');
            engine::WritePng(std::filesystem::path(folder) / (name + "-" + std::to_string(++pictures) + ".png"),
                             picture.width, picture.height, picture.rgba);
        }
        return picture;
    }
    Picture Render(const char* scene, int frames) {
        EXPECT_TRUE(scenes.LoadSceneNow(scene));
        return Frames(frames);
    }

    // A camera at `at` looking along +z (turned by `euler` degrees), with no fog in the world.
    engine::Camera& AddCamera(glm::vec3 at = {0, 0, 0}, glm::vec3 euler = {0, 0, 0}) {
        engine::SceneObject* o = world.CreateObject("Camera");
        o->GetTransform().SetPosition(at);
        o->GetTransform().SetEulerAngles(euler);
        auto* camera = o->AddComponent<engine::Camera>();
        camera->clearColor = sky;
        return *camera;
    }
    engine::MeshRenderer& AddMesh(const char* name, const char* mesh, glm::vec3 at, glm::vec3 scale,
                                  glm::vec4 colour, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = world.CreateObject(name, parent);
        o->GetTransform().SetLocalPosition(at);
        o->GetTransform().SetLocalScale(scale);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->color = colour;
        r->unlit = true;  // flat colours the tests can compare exactly
        return *r;
    }
    glm::vec2 ScreenPoint(const engine::Camera& camera, glm::vec3 p) const {
        return glm::vec2(camera.WorldToScreenPoint(p, {540, 960}));
    }

    const glm::vec4 sky{0.2f, 0.3f, 0.4f, 1};
    std::unique_ptr<engine::DesktopWindow> window;
    engine::Assets assets{DER_ASSETS_DIR};
    engine::Templates templates{assets};
    engine::World world;
    engine::SceneManager scenes{world, assets, templates};
    engine::GlRenderer* renderer = nullptr;
    int pictures = 0;
};

}  // namespace render_test
