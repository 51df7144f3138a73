/*
 * Appends axis-aligned rectangles to the overlay's list of quads.
 */
#include "engine/render/overlay.h"

namespace engine {

OverlayQuad& OverlayList::AddRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color, TexturePtr texture) {
    OverlayQuad q;
    q.texture = std::move(texture);
    q.corners[0] = min;
    q.corners[1] = {max.x, min.y};
    q.corners[2] = max;
    q.corners[3] = {min.x, max.y};
    q.color = color;
    quads.push_back(std::move(q));
    // Valid only until quads grows again, so callers set further fields at once.
    return quads.back();
}

}  // namespace engine
