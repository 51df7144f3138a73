// engine/render/decal.h — a sprite lying on the ground: a splash of blood, an oil stain, a
// crack in the asphalt. It covers the object's local x–z plane, `size` metres (times the
// object's scale) with the sprite's middle at the object's position, and blends over what is
// below it with soft edges. Lit as the ground is (ambient and the sun from above), in fog.
// The renderer draws a frame's decals right after the opaque meshes, a draw per atlas.
//
// "sprite" names an atlas's sprite ("Decals/Blood_Splat1"), found once through the sprite
// finder the UI toolkit installs; a name that finds nothing is logged once and draws nothing.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace engine {

class Decal final : public Component {
public:
    std::string sprite;           // "Atlas/Name"
    glm::vec2 size{1, 1};         // metres along the object's x and z
    glm::vec4 color{1, 1, 1, 1};  // tints the sprite; alpha fades it

    // The sprite, looked up the first time it is asked for after the name changed.
    const Sprite* GetSprite() const;

protected:
    void OnEnabled() override;  // joins the render world's list of decals
    void OnDisabled() override;

private:
    mutable std::string resolved;
    mutable SpritePtr found;
};

}  // namespace engine
