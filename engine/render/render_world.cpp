/*
 * Hands out named render textures and, on input, empties the overlay and compacts the component
 * lists.
 */
#include "engine/render/render_world.h"

#include "engine/render/blob_shadow.h"
#include "engine/render/decal.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite.h"

namespace engine {

TexturePtr RenderWorld::RenderTexture(std::string_view name) {
    auto it = renderTextures.find(name);
    if (it != renderTextures.end()) return it->second;
    auto texture = std::make_shared<Texture>();
    // Stays 0 x 0 until Camera::TargetTexture gives it a size; both sides hold the same object, so
    // the UI sees that change.
    texture->width = texture->height = 0;
    texture->renderTarget = true;
    texture->name = std::string(name);
    renderTextures.emplace(std::string(name), texture);
    return texture;
}

void RenderWorld::OnInput(World&) {
    overlay.Clear();
    meshes.Compact();
    sprites.Compact();
    cameras.Compact();
    lights.Compact();
    particles.Compact();
    trails.Compact();
    shadows.Compact();
    decals.Compact();
}

}  // namespace engine
