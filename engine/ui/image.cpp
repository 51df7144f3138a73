/*
 * Turns a sprite or a plain colour into overlay quads and keeps them between draws. Draw resolves
 * the sprite name, gathers what the quads depend on into a Shape, and calls Build only when that
 * differs from the last one or the vertices are marked dirty. Colour and alpha stay out of the
 * Shape because Emit applies them to each copy.
 */
#include "engine/ui/image.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Image::Resolve() {
    if (spriteName == resolved) return;
    resolved = spriteName;
    // An empty name leaves a sprite given to SetSprite in place.
    if (!spriteName.empty()) sprite = SpriteAtlases::Lookup(spriteName);
}

void Image::SetNativeSize() {
    Resolve();
    RectTransform* rect = Rect();
    if (!sprite || !rect) return;
    // With both anchors at one point the parent's size adds nothing, so the size delta is the
    // whole size.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta(sprite->size);
}

void Image::Draw(const UiDrawContext& context) {
    Resolve();
    RectTransform* rect = Rect();
    if (!rect) return;
    const glm::vec4 drawColor = DrawColor(context);
    if (drawColor.a <= 0) return;
    // The world version belongs here because the corners are kept in screen space: a moved
    // transform makes them stale.
    const Shape shape{sprite.get(), type,   fillMethod, fillAmount,       fillOrigin, fillClockwise, IsGray(),
                      RectMinIn(context, *rect), SizeIn(context, *rect), GetTransform().WorldVersion()};
    if (verticesDirty || shape != built) {
        Build(shape.min, shape.size);
        built = shape;
        verticesDirty = false;
    }
    Emit(context, drawColor);
}

void Image::Build(const glm::vec2& min, const glm::vec2& size) {
    quads.clear();
    const Transform& t = GetTransform();
    auto toScreen = [&](glm::vec2 local) { return glm::vec2(t.TransformPoint({local.x, local.y, 0})); };
    auto emit = [&](glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB) -> OverlayQuad& {
        OverlayQuad& q = quads.emplace_back();
        q.texture = sprite ? sprite->texture : nullptr;
        q.corners[0] = toScreen(a);
        q.corners[1] = toScreen({b.x, a.y});
        q.corners[2] = toScreen(b);
        q.corners[3] = toScreen({a.x, b.y});
        q.uvMin = uvA;
        q.uvMax = uvB;
        q.gray = IsGray();
        return q;
    };
    const glm::vec2 uvMin = sprite ? sprite->uvMin : glm::vec2(0), uvMax = sprite ? sprite->uvMax : glm::vec2(1);

    if (type == Type::Sliced && sprite && sprite->border != glm::vec4(0)) {
        // Nine pieces: the corners keep their size, the edges and middle stretch. The border is in
        // sprite pixels; a rectangle smaller than both borders squeezes them.
        const glm::vec4 b = sprite->border;
        const glm::vec2 pxToUv = (uvMax - uvMin) / sprite->size;
        float sx = 1, sy = 1;
        // Borders of 20 and 40 in a width of 30 give sx 0.5: they shrink to 10 and 20, and the
        // middle column has no width left.
        if (b.x + b.z > size.x && b.x + b.z > 0) sx = size.x / (b.x + b.z);
        if (b.y + b.w > size.y && b.y + b.w > 0) sy = size.y / (b.y + b.w);
        const float xs[4] = {min.x, min.x + b.x * sx, min.x + size.x - b.z * sx, min.x + size.x};
        const float ys[4] = {min.y, min.y + b.y * sy, min.y + size.y - b.w * sy, min.y + size.y};
        // v runs down the image: the sprite's bottom row is at uvMax.y.
        const float us[4] = {uvMin.x, uvMin.x + b.x * pxToUv.x, uvMax.x - b.z * pxToUv.x, uvMax.x};
        const float vs[4] = {uvMax.y, uvMax.y - b.y * pxToUv.y, uvMin.y + b.w * pxToUv.y, uvMin.y};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                // ys climbs while vs falls, so vs[j + 1] is the smaller v and goes in as uvMin.
                emit({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]});
            }
        return;
    }
    OverlayQuad& q = emit(min, min + size, uvMin, uvMax);
    // The quad keeps its full rectangle and texture span; the fill fields travel with it to the
    // overlay.
    if (type == Type::Filled) {
        q.fill = fillMethod == Fill::Radial360 ? FillMethod::Radial : FillMethod::Horizontal;
        q.fillAmount = fillAmount;
        // The overlay turns a radial fill clockwise unless told to start from the end.
        q.fillFromEnd = fillMethod == Fill::Radial360 ? !fillClockwise : fillOrigin == 1;
    }
}

}  // namespace engine
