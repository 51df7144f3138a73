// engine/render/render_world.h — what a world shows, apart from its objects: fog, ambient
// light, the clear colour and the overlay pass. Lives in the world, so headless runs keep it
// too; a renderer reads it.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/overlay.h"
#include "engine/scene/world.h"

namespace engine {

struct FogSettings {
    bool enabled = false;
    // Linear fog: none before `start`, full at `end` (distances from the camera).
    float start = 5;
    float end = 80;
    glm::vec4 color{0.62f, 0.66f, 0.70f, 1};
};

class RenderWorld final : public WorldSystem {
public:
    static constexpr SystemSlot Slot = SystemSlot::RenderWorld;
    FogSettings fog;
    glm::vec3 ambient{0.35f, 0.35f, 0.38f};
    OverlayList overlay;
    // Frames a second a window aims at (0: as fast as it can); vsync may hold it lower.
    int targetFrameRate = 60;
    long long framesRendered = 0;

    // The drawable size in pixels: the world's screen size, which the host keeps current.
    glm::vec2 ScreenSize() const { return GetWorld().ScreenSize(); }

    // The overlay is rebuilt every frame.
    void OnInput(World&) override { overlay.Clear(); }
};

inline RenderWorld& GetRenderWorld(World& world) { return world.GetSystem<RenderWorld>(); }

}  // namespace engine
