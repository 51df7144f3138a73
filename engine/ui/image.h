// engine/ui/image.h — a sprite from an atlas (or a plain colour) on a UI rectangle: simple,
// sliced along the sprite's border, or filled horizontally or radially. The "Materials/Gray"
// material draws it in greys. Template fields: "sprite" ("Atlas/Name"), "color", "imageType",
// "fillMethod", "fillAmount", "fillOrigin", "fillClockwise", "material", "raycastTarget".
// A filled image shows `fillAmount` of itself: from the left (fillOrigin 0) or the right (1)
// when horizontal; radially from the top, clockwise or not. Its quads are kept from frame to
// frame until the sprite, type, fill, rectangle or place changes.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite_atlas.h"

namespace engine {

class Image final : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class Fill { Horizontal = 0, Radial360 = 4 };

    Type type = Type::Simple;
    Fill fillMethod = Fill::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;        // horizontal: 0 from the left, 1 from the right
    bool fillClockwise = true; // radial: from the top, clockwise

    const SpritePtr& GetSprite() const { return sprite; }
    void SetSprite(SpritePtr value) { sprite = std::move(value); }
    // "Atlas/Name": looked up in the loaded atlases when drawn.
    std::string spriteName;
    std::string material;  // "" or "Materials/Gray"
    bool IsGray() const { return material == "Materials/Gray"; }

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    void Draw(const UiDrawContext& context) override;

private:
    // What the kept quads were made from.
    struct Shape {
        const Sprite* sprite = nullptr;
        Type type = Type::Simple;
        Fill fillMethod = Fill::Horizontal;
        float fillAmount = 1;
        int fillOrigin = 0;
        bool fillClockwise = true;
        bool gray = false;
        glm::vec2 min{0}, size{0};
        uint32_t world = 0;
        bool operator==(const Shape&) const = default;
    };
    void Resolve();
    void Build(const glm::vec2& min, const glm::vec2& size);
    SpritePtr sprite;
    std::string resolved;
    Shape built;
};

}  // namespace engine
