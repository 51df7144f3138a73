// engine/render/renderer.h — draws a world's frame. The GL renderer draws into the current GL
// context; the null renderer of headless runs only counts frames, and tells the world that
// nothing looks at the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/world.h"

namespace engine {

class Renderer : public WorldSystem {
public:
    static constexpr SystemSlot Slot = SystemSlot::Renderer;
    // Reads the last drawn frame as RGBA rows from the top; false when there is no picture.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

class NullRenderer final : public Renderer {
public:
    void OnInput(World& world) override;
    void OnRender(World& world) override;
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

}  // namespace engine
