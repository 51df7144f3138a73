// engine/ui/render_texture_image.h — shows on a UI rectangle what a camera draws into a render
// texture: the armory's turning gun inside its panel. The camera names the same texture in
// its targetTexture; either may come first. Where the camera cleared to a see-through colour
// the panel behind shows. Template fields: "texture" (the render texture's name), "color",
// "preserveAspect" (fit the picture inside the rectangle rather than stretch it),
// "raycastTarget".
#pragma once

#include <string>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class RenderTextureImage final : public Graphic {
public:
    std::string texture;
    bool preserveAspect = false;

    // The render texture it shows, or nullptr when no name is set.
    TexturePtr GetTexture();
    void Draw(const UiDrawContext& context) override;

private:
    TexturePtr resolved;
    std::string resolvedName;
};

}  // namespace engine
