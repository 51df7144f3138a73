/*
 * Keeps enabled decals in the render world's list and turns a decal's sprite name into a sprite,
 * remembering the last name it looked up.
 */
#include "engine/render/decal.h"

#include "engine/core/log.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_object.h"

namespace engine {

void Decal::OnEnabled() { GetRenderWorld(GetWorld()).decals.Add(this); }

void Decal::OnDisabled() {
    if (auto* look = GetWorld().FindSystem<RenderWorld>()) look->decals.Remove(this);
}

const Sprite* Decal::GetSprite() const {
    if (resolved != sprite) {
        resolved = sprite;
        found = sprite.empty() ? nullptr : FindSprite(sprite);
        if (!found && !sprite.empty()) Log::Error("Decal on '" + Object().Path() + "': no sprite '" + sprite + "'");
    }
    // A sprite without a texture counts as none, so callers may use the texture unchecked.
    return found && found->texture ? found.get() : nullptr;
}

}  // namespace engine
