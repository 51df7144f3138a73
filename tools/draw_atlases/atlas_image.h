// An atlas drawn in memory: its sprites packed into one image and the index describing them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sprite_recipe.h"

namespace atlas {

// Transparent pixels around every sprite; the one next to the sprite repeats its edge so
// bilinear filtering at the rim never samples a neighbour.
inline constexpr int kPadding = 2;

struct SpriteRect {
    std::string name;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    std::optional<Border> border;

    bool operator==(const SpriteRect&) const = default;
};

struct AtlasImage {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<SpriteRect> sprites;  // in recipe order
    std::vector<std::uint8_t> rgba;   // width * height * 4, straight alpha
};

// Checks the recipe (unique names, sane sizes and borders), draws every sprite and packs
// them; throws std::runtime_error naming what is wrong.
AtlasImage DrawAtlas(const AtlasRecipe& recipe);

}  // namespace atlas
