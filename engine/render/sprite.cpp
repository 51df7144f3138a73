/*
 * Puts a sprite renderer on the render world's list while enabled and takes it off when disabled.
 */
#include "engine/render/sprite.h"

#include "engine/render/render_world.h"

namespace engine {

void SpriteRenderer::OnEnabled() { GetRenderWorld(GetWorld()).sprites.Add(this); }

void SpriteRenderer::OnDisabled() {
    if (auto* look = GetWorld().FindSystem<RenderWorld>()) look->sprites.Remove(this);
}

}  // namespace engine
