// engine/render/overlay.h — the 2D pass drawn over the 3D view: textured or solid quads in
// screen pixels (origin bottom-left, y up), in the order they were added. The UI toolkit and
// on-screen text fill it every frame; the renderer draws it and it is emptied for the next.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine {

enum class FillMethod { None, Horizontal, Radial };

struct OverlayQuad {
    TexturePtr texture;                       // nullptr: solid colour
    glm::vec2 corners[4];                     // bottom-left, bottom-right, top-right, top-left
    glm::vec2 uvMin{0, 0}, uvMax{1, 1};       // v from the top of the texture
    glm::vec4 color{1, 1, 1, 1};
    bool gray = false;                        // draw the texture's colours as greys
    bool mask = false;                        // single-channel coverage (glyphs)
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;                     // 0..1 of the quad shown
    bool fillFromEnd = false;                 // horizontal: from the right; radial: clockwise
    std::optional<glm::vec4> clip;            // x, y, width, height in pixels
};

struct OverlayList {
    std::vector<OverlayQuad> quads;
    void Clear() { quads.clear(); }
    // An axis-aligned quad.
    OverlayQuad& AddRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color, TexturePtr texture = nullptr);
};

}  // namespace engine
