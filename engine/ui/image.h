// engine/ui/image.h — a sprite from an atlas (or a plain colour) on a UI rectangle: simple,
// sliced along the sprite's border, or filled horizontally or radially. The "Materials/Gray"
// material draws it in greys. Template fields: "sprite" ("Atlas/Name"), "color", "imageType",
// "fillMethod", "fillAmount", "fillOrigin", "fillClockwise", "material", "raycastTarget".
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
    void Resolve();
    SpritePtr sprite;
    std::string resolved;
};

}  // namespace engine
