// What an atlas is made of: named sprites, each with its size, its nine-slice border and
// the drawing that fills it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"

namespace atlas {

// Nine-slice edges in pixels, in the order the index stores them: left, bottom, right, top.
struct Border {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;

    bool operator==(const Border&) const = default;
};

inline Border Uniform(int edge) { return {edge, edge, edge, edge}; }

struct SpriteRecipe {
    std::string name;
    int width = 0;
    int height = 0;
    std::optional<Border> border;
    std::string description;  // one line for the README's table
    std::function<void(Canvas&)> draw;
};

struct AtlasRecipe {
    std::string name;     // "Gun": written as Gun.png and Gun.json
    std::string purpose;  // one line for the README
    std::vector<SpriteRecipe> sprites;
};

inline SpriteRecipe Sprite(std::string name, int width, int height, std::string description,
                           std::function<void(Canvas&)> draw, std::optional<Border> border = std::nullopt) {
    return {std::move(name), width, height, border, std::move(description), std::move(draw)};
}

class Font;

// The atlases in the order the game loads them (the decals last: only the renderer asks for them).
std::vector<AtlasRecipe> AllAtlasRecipes(const Font& font);

AtlasRecipe GunAtlas();
AtlasRecipe ShadowAtlas();
AtlasRecipe StageAtlas(const Font& font);
AtlasRecipe CommonAtlas(const Font& font);
AtlasRecipe StoreAtlas(const Font& font);
AtlasRecipe MainAtlas(const Font& font);
AtlasRecipe DecalsAtlas();

}  // namespace atlas
