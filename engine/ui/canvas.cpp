#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/render/render_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::OnCreated() {
    GetUi(GetWorld());  // a world with a canvas gets the UI toolkit's turn in its frames
    Fit(GetWorld().ScreenSize());
}

void Canvas::OnEnabled() {
    UiSystem& ui = GetUi(GetWorld());
    ui.canvases.Add(this);
    ui.TreeChanged();
}

void Canvas::OnDisabled() {
    if (UiSystem* ui = GetWorld().FindSystem<UiSystem>()) {
        ui->canvases.Remove(this);
        ui->TreeChanged();
    }
}

void Canvas::Fit(glm::vec2 screenPixels) {
    const glm::vec2 pixels = glm::max(screenPixels, glm::vec2(1));
    // The scale is worked out again only for a new screen or new settings: most frames have neither.
    if (!fitted || pixels != screen || referenceResolution != fittedReference || matchWidthOrHeight != fittedMatch) {
        screen = pixels;
        const float byWidth = std::log2(screen.x / referenceResolution.x);
        const float byHeight = std::log2(screen.y / referenceResolution.y);
        scale = std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
        size = screen / scale;
        fittedReference = referenceResolution;
        fittedMatch = matchWidthOrHeight;
        fitted = true;
    }
    Transform& t = GetTransform();
    t.SetLocalPosition({screen.x / 2, screen.y / 2, 0});
    t.SetLocalScale({scale, scale, 1});
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
}

}  // namespace engine
