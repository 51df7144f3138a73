// engine/ui/graphic.h — what a UI object draws: images and texts. A graphic is a hit target
// for pointers when raycastTarget is on.
#pragma once

#include <optional>
#include <string>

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
};

class Graphic : public Component {
public:
    glm::vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;
    // A button's state colour, multiplied in when drawn (kept apart from the colour the game sets).
    glm::vec4 tint{1, 1, 1, 1};

    glm::vec4 GetColor() const { return color; }
    void SetColor(const glm::vec4& c) { color = c; }
    RectTransform* Rect() const;
    virtual void Draw(const UiDrawContext& context) = 0;
};

// Fades the graphics below it, and can take its part of the screen out of hit testing.
class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
};

// Clips what is drawn below it to its rectangle (a scroll view's viewport).
class RectMask final : public Component {};

}  // namespace engine
