// engine/render/sprite.h — a named rectangle of a texture (from a sprite atlas), and the
// component that shows one in the 3D world.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace engine {

struct Sprite {
    std::string name;
    TexturePtr texture;
    glm::vec2 size{0};             // pixels
    glm::vec2 uvMin{0}, uvMax{1};  // v from the top
    glm::vec4 border{0};           // left, bottom, right, top, pixels
};

using SpritePtr = std::shared_ptr<const Sprite>;

// Finds a sprite by "Atlas/Name" for what the world draws from atlases (decals). The atlases are
// the UI toolkit's, which installs its lookup when its components are registered; until then,
// and for a name it does not know, nothing is found.
using SpriteFinder = SpritePtr (*)(std::string_view atlasAndName);
void SetSpriteFinder(SpriteFinder finder);
SpritePtr FindSprite(std::string_view atlasAndName);

// A sprite standing in the world, facing -z like a quad, 100 pixels to a unit, unlit, in fog.
// Seen from either side; see-through where the sprite is. Sprites of one atlas share a draw.
class SpriteRenderer final : public Component {
public:
    SpritePtr sprite;
    glm::vec4 color{1, 1, 1, 1};
    static constexpr float pixelsPerUnit = 100;

protected:
    void OnEnabled() override;  // joins the render world's list of sprites
    void OnDisabled() override;
};

}  // namespace engine
