/*
 * Turns a recipe into one packed RGBA image plus the rectangle of each sprite in it. The recipe is
 * checked before anything is drawn; then the packer places padded cells, each sprite is drawn on a
 * canvas of its own and copied in with its rim repeated, and the layout is checked at the end.
 * Recipe, cells, positions and rectangles share one order, so index i means the same sprite in all
 * of them.
 */
#include "atlas_image.h"

#include <set>
#include <stdexcept>

#include "packer.h"

namespace atlas {
namespace {

// Stops at the first fault. Names must be unique because the index is searched by name. Opposite
// borders may use up the whole sprite but not more.
void CheckRecipe(const AtlasRecipe& recipe) {
    std::set<std::string> names;
    for (const SpriteRecipe& sprite : recipe.sprites) {
        const std::string at = recipe.name + "/" + sprite.name + ": ";
        if (sprite.name.empty()) throw std::runtime_error(recipe.name + ": a sprite has no name");
        if (!names.insert(sprite.name).second) throw std::runtime_error(at + "the name is used twice");
        if (sprite.width <= 0 || sprite.height <= 0) throw std::runtime_error(at + "empty size");
        if (!sprite.draw) throw std::runtime_error(at + "nothing draws it");
        if (const auto& b = sprite.border) {
            if (b->left < 0 || b->right < 0 || b->top < 0 || b->bottom < 0 ||
                b->left + b->right > sprite.width || b->top + b->bottom > sprite.height)
                throw std::runtime_error(at + "the nine-slice border does not fit the sprite");
        }
    }
}

// Copies a sprite into the atlas at (x, y) and repeats its outermost pixels one further.
void Blit(std::vector<std::uint8_t>& atlas, int atlasWidth, const std::vector<std::uint8_t>& sprite, int w,
          int h, int x, int y) {
    // Runs one pixel past each side, clamped back to the sprite: for w = 3, sx = -1 reads column 0
    // and sx = 3 reads column 2. This needs a free pixel all round, which the padding supplies.
    for (int sy = -1; sy <= h; ++sy) {
        const int fromY = std::clamp(sy, 0, h - 1);
        for (int sx = -1; sx <= w; ++sx) {
            const int fromX = std::clamp(sx, 0, w - 1);
            const std::size_t from = (static_cast<std::size_t>(fromY) * w + fromX) * 4;
            const std::size_t to = (static_cast<std::size_t>(y + sy) * atlasWidth + (x + sx)) * 4;
            for (int c = 0; c < 4; ++c) atlas[to + c] = sprite[from + c];
        }
    }
}

void CheckPacking(const AtlasImage& image) {
    for (std::size_t i = 0; i < image.sprites.size(); ++i) {
        const SpriteRect& a = image.sprites[i];
        if (a.x < kPadding || a.y < kPadding || a.x + a.w + kPadding > image.width ||
            a.y + a.h + kPadding > image.height)
            throw std::runtime_error(image.name + "/" + a.name + ": packed outside the image");
        for (std::size_t j = i + 1; j < image.sprites.size(); ++j) {
            const SpriteRect& b = image.sprites[j];
            // Both sprites bring their own padding, so 4 pixels must lie between them on at least
            // one axis: a sprite at x = 2 with width 128 ends at 130, and one beside it may start
            // at 134.
            const bool apart = a.x + a.w + 2 * kPadding <= b.x || b.x + b.w + 2 * kPadding <= a.x ||
                               a.y + a.h + 2 * kPadding <= b.y || b.y + b.h + 2 * kPadding <= a.y;
            if (!apart) throw std::runtime_error(image.name + ": " + a.name + " and " + b.name + " overlap");
        }
    }
}

}  // namespace

AtlasImage DrawAtlas(const AtlasRecipe& recipe) {
    CheckRecipe(recipe);
    std::vector<Size> cells;
    for (const SpriteRecipe& sprite : recipe.sprites)
        cells.push_back({sprite.width + 2 * kPadding, sprite.height + 2 * kPadding});
    const Packing packing = PackPowerOfTwo(cells);

    AtlasImage image;
    image.name = recipe.name;
    image.width = packing.width;
    image.height = packing.height;
    image.rgba.assign(static_cast<std::size_t>(packing.width) * packing.height * 4, 0);
    for (std::size_t i = 0; i < recipe.sprites.size(); ++i) {
        const SpriteRecipe& sprite = recipe.sprites[i];
        // Positions are those of the padded cell, so a cell at 0 puts its sprite at 2.
        const int x = packing.positions[i].x + kPadding;
        const int y = packing.positions[i].y + kPadding;
        image.sprites.push_back({sprite.name, x, y, sprite.width, sprite.height, sprite.border});
        Canvas canvas(sprite.width, sprite.height);
        sprite.draw(canvas);
        Blit(image.rgba, image.width, canvas.ToBytes(), sprite.width, sprite.height, x, y);
    }
    CheckPacking(image);
    // The transparent gaps take their neighbours' colours too (alpha stays zero).
    BleedIntoTransparent(image.rgba, image.width, image.height, 1);
    return image;
}

}  // namespace atlas
