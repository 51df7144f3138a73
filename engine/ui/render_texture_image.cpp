/*
 * Queues one textured quad per draw for a render texture looked up by name. Draw gets the picture
 * from GetTexture, stops early when nothing would show, may shrink the rectangle to the picture's
 * aspect, then transforms the corners and appends the quad to the context's overlay.
 */
#include "engine/ui/render_texture_image.h"

#include <algorithm>

#include "engine/render/render_world.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

TexturePtr RenderTextureImage::GetTexture() {
    if (texture.empty()) return nullptr;
    // A null result is not kept: the world is asked again on each call until it returns a texture,
    // and once more when the name changes.
    if (!resolved || resolvedName != texture) {
        resolvedName = texture;
        resolved = GetRenderWorld(GetWorld()).RenderTexture(texture);
    }
    return resolved;
}

void RenderTextureImage::Draw(const UiDrawContext& context) {
    TexturePtr picture = GetTexture();
    RectTransform* rect = Rect();
    // Nothing to show until a camera has given the texture a size.
    if (!picture || !rect || picture->width <= 0 || picture->height <= 0) return;
    glm::vec4 tint = color * this->tint;
    tint.a *= context.alpha;
    if (tint.a <= 0) return;
    glm::vec2 min = RectMinIn(context, *rect), size = SizeIn(context, *rect);
    if (preserveAspect && size.x > 0 && size.y > 0) {
        const float aspect = static_cast<float>(picture->width) / static_cast<float>(picture->height);
        // A 400 by 100 rectangle with a 2:1 picture has ratio 4, above 2, so the picture becomes
        // 200 by 100 and min moves right by 100.
        const glm::vec2 fitted =
            size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y) : glm::vec2(size.x, size.x / aspect);
        min += (size - fitted) * 0.5f;
        size = fitted;
    }
    const Transform& t = GetTransform();
    auto toScreen = [&](glm::vec2 local) { return glm::vec2(t.TransformPoint({local.x, local.y, 0})); };
    OverlayQuad q;
    q.texture = std::move(picture);
    q.corners[0] = toScreen(min);
    q.corners[1] = toScreen({min.x + size.x, min.y});
    q.corners[2] = toScreen(min + size);
    q.corners[3] = toScreen({min.x, min.y + size.y});
    // A camera's picture has its rows from the bottom, the other way from an image's.
    q.uvMin = {0, 1};
    q.uvMax = {1, 0};
    q.color = tint;
    q.clip = context.clip;
    context.overlay->quads.push_back(std::move(q));
}

}  // namespace engine
