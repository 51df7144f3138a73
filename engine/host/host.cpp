/*
 * Fits a portrait picture into the drawable and passes both to the world.
 */
#include "engine/host/host.h"

#include <cmath>

#include "engine/scene/world.h"

namespace engine {

namespace {

// The portrait aspects the game's screens are laid out for: a 16:9 phone to a 21:9 one.
constexpr float WidestPortrait = 9.0f / 16.0f;
constexpr float NarrowestPortrait = 9.0f / 21.0f;

}  // namespace

Picture FitPortrait(glm::vec2 drawable) {
    Picture picture{{0, 0}, drawable};
    // An empty drawable is returned as it is, which also keeps a zero height out of the division
    // below.
    if (drawable.x <= 0 || drawable.y <= 0) return picture;
    const float aspect = drawable.x / drawable.y;
    if (aspect > WidestPortrait) {
        // 1920 x 1080 has aspect 1.78: the width becomes 607.5, rounded to 608, and the origin's x
        // (1920 - 608) / 2 = 656.
        picture.size = {std::round(drawable.y * WidestPortrait), drawable.y};
        picture.origin = {std::floor((drawable.x - picture.size.x) / 2), 0};
    } else if (aspect < NarrowestPortrait) {
        // 1080 x 3000 has aspect 0.36: the height becomes 2520 and the origin's y 240.
        picture.size = {drawable.x, std::round(drawable.x / NarrowestPortrait)};
        picture.origin = {0, std::floor((drawable.y - picture.size.y) / 2)};
    }
    return picture;
}

void Host::FollowDrawable(World& world) const {
    const glm::vec2 drawable(DrawableSize());
    const Picture picture = FitPortrait(drawable);
    world.SetPicture(drawable, picture.origin, picture.size);
}

}  // namespace engine
