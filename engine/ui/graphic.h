// engine/ui/graphic.h — what a UI object draws: images and texts. A graphic is a hit target
// for pointers when raycastTarget is on. It joins the UI system's list while enabled; a
// graphic type that overrides OnEnabled or OnDisabled calls Graphic's too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/overlay.h"
#include "engine/scene/component.h"

namespace engine {

class RectTransform;

// What a graphic needs to draw: where, with which alpha, clipped to what.
struct UiDrawContext {
    OverlayList* overlay = nullptr;
    float alpha = 1;                  // product of the canvas groups above
    std::optional<glm::vec4> clip;    // screen pixels: x, y, width, height
    // The graphic's rectangle and its size as the frame's layout just left it, so a graphic
    // need not work the size out up the tree again; null: ask the rectangle.
    const RectTransform* rect = nullptr;
    glm::vec2 rectSize{0};
};

class Graphic : public Component {
public:
    unsigned SystemParts() const override { return UiPart; }
    glm::vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;
    // A button's state colour, multiplied in when drawn (kept apart from the colour the game sets).
    glm::vec4 tint{1, 1, 1, 1};

    glm::vec4 GetColor() const { return color; }
    void SetColor(const glm::vec4& c) { color = c; }
    RectTransform* Rect() const;
    // The rectangle's size and min corner in its own space, as the context knows them or else
    // as the rectangle works them out.
    static glm::vec2 SizeIn(const UiDrawContext& context, const RectTransform& rect);
    static glm::vec2 RectMinIn(const UiDrawContext& context, const RectTransform& rect);
    // Makes its quads again at the next draw, for a change it cannot see by itself (a text
    // mesh modifier whose effect moves on).
    void SetVerticesDirty() { verticesDirty = true; }
    virtual void Draw(const UiDrawContext& context) = 0;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

    // Colour, tint and the context's alpha together: what `Emit` multiplies each quad by.
    glm::vec4 DrawColor(const UiDrawContext& context) const {
        glm::vec4 c = color * tint;
        c.a *= context.alpha;
        return c;
    }
    // Adds the kept quads to the overlay, each quad's colour multiplied by `drawColor` and
    // clipped as the context says.
    void Emit(const UiDrawContext& context, const glm::vec4& drawColor) const;

    // The graphic's quads in screen pixels, kept from draw to draw; a quad's colour is a
    // multiplier of the graphic's (white for most).
    std::vector<OverlayQuad> quads;
    bool verticesDirty = true;
};

// Fades the graphics below it, and can take its part of the screen out of hit testing. Its
// alpha multiplies the alpha of every graphic on its object and below, and nested groups
// multiply together.
class CanvasGroup final : public Component {
public:
    unsigned SystemParts() const override { return UiPart; }
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

// Clips what is drawn below it to its rectangle (a scroll view's viewport).
class RectMask final : public Component {
public:
    unsigned SystemParts() const override { return UiPart; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine
