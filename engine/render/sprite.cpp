/*
 * Adds sprite renderers to the render world's list and forwards sprite lookups to one installed
 * function, giving null while none is set; a later SetSpriteFinder replaces the earlier.
 */
#include "engine/render/sprite.h"

#include "engine/render/render_world.h"

namespace engine {
namespace {

SpriteFinder spriteFinder = nullptr;

}  // namespace

void SetSpriteFinder(SpriteFinder finder) { spriteFinder = finder; }

SpritePtr FindSprite(std::string_view atlasAndName) { return spriteFinder ? spriteFinder(atlasAndName) : nullptr; }

void SpriteRenderer::OnEnabled() { GetRenderWorld(GetWorld()).sprites.Add(this); }

void SpriteRenderer::OnDisabled() {
    if (auto* look = GetWorld().FindSystem<RenderWorld>()) look->sprites.Remove(this);
}

}  // namespace engine
