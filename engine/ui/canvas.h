// engine/ui/canvas.h — the root of a screen's user interface ("Canvas"). It scales from the
// 1242 x 2208 reference resolution to the screen: its transform sits at the screen's centre
// with the scale factor, so a UI object's world position is its position in screen pixels
// (origin bottom-left) and its rectangle is in reference units. A canvas at the root of the
// scene joins the UI system's list while enabled and is drawn in root order.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class Canvas final : public Component {
public:
    unsigned SystemParts() const override { return UiPart; }
    bool ShapesUi() const override { return true; }
    glm::vec2 referenceResolution{1242, 2208};
    // 0 keeps the width's scale, 1 the height's; between, a blend of the two (in log space).
    float matchWidthOrHeight = 0.5f;
    // Turns hit testing off for the whole canvas.
    bool raycasts = true;

    float ScaleFactor() const { return scale; }
    // The canvas's size in reference units.
    glm::vec2 Size() const { return size; }
    glm::vec2 ScreenSize() const { return screen; }
    // Fits the canvas to a screen; the UI system does this every frame.
    void Fit(glm::vec2 screenPixels);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    glm::vec2 screen{0}, size{0};
    float scale = 1;
    // What the scale was worked out for.
    glm::vec2 fittedReference{0};
    float fittedMatch = 0;
    bool fitted = false;
};

}  // namespace engine
