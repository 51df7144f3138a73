// engine/render/render_world.h — what a world shows: fog, ambient light, the overlay pass, the
// textures cameras render into, and the lists of what is drawn. Lives in the world, so headless
// runs keep it too; a renderer reads it.
//
// Mesh and sprite renderers, cameras, lights, particle systems, trails, shadows and decals join their list here
// when enabled and leave when disabled or destroyed, so a frame walks what is live instead of
// the world. A list may hold members that are being destroyed this frame: readers check
// IsActiveAndEnabled.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/overlay.h"
#include "engine/render/texture.h"
#include "engine/scene/component_list.h"
#include "engine/scene/world.h"

namespace engine {

class MeshRenderer;
class SpriteRenderer;
class Camera;
class DirectionalLight;
class ParticleSystem;
class TrailRenderer;
class BlobShadow;
class Decal;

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
    // Fog, sky and ambient may change at any time; the next frame draws with them.
    FogSettings fog;
    glm::vec3 ambient{0.35f, 0.35f, 0.38f};
    // With fog on, the screen's sky is the fog's colour at the horizon; a sky of alpha above 0
    // turns it towards this colour overhead (alpha: how far, 1 all the way), so the haze the
    // road fades into meets a sky of its own above the trees.
    glm::vec4 sky{0};
    OverlayList overlay;
    // Whether anything looks at the picture: the null renderer of headless runs says no at
    // the start of each frame, and the UI then lays itself out but builds no overlay.
    bool pictureWanted = true;
    // Frames a second a window aims at (0: as fast as it can); vsync may hold it lower.
    int targetFrameRate = 60;
    long long framesRendered = 0;

    ComponentList<MeshRenderer> meshes;
    ComponentList<SpriteRenderer> sprites;
    ComponentList<Camera> cameras;
    ComponentList<DirectionalLight> lights;
    ComponentList<ParticleSystem> particles;
    ComponentList<TrailRenderer> trails;
    ComponentList<BlobShadow> shadows;
    ComponentList<Decal> decals;

    // The drawable size in pixels: the world's screen size, which the host keeps current.
    glm::vec2 ScreenSize() const { return GetWorld().ScreenSize(); }

    // The texture of that name a camera renders into and the UI shows ("ArmoryGun"), made
    // empty (0 x 0) the first time either side asks, so neither has to come first. It lasts
    // as long as the world.
    TexturePtr RenderTexture(std::string_view name);

    // The overlay is rebuilt every frame; the lists close the holes members left.
    void OnInput(World&) override;

private:
    std::map<std::string, TexturePtr, std::less<>> renderTextures;
};

inline RenderWorld& GetRenderWorld(World& world) { return world.GetSystem<RenderWorld>(); }

}  // namespace engine
