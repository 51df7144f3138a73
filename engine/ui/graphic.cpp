/*
 * Keeps the UI system's list of graphics in step with enabling and disabling, and hands a
 * graphic's kept quads to the overlay. Graphics, canvas groups and masks all report a changed UI
 * tree as they come and go. A graphic type fills `quads`, then calls Emit with the colour for this
 * draw.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

RectTransform* Graphic::Rect() const { return GetComponent<RectTransform>(); }

glm::vec2 Graphic::SizeIn(const UiDrawContext& context, const RectTransform& rect) {
    return context.rect == &rect ? context.rectSize : rect.Size();
}

glm::vec2 Graphic::RectMinIn(const UiDrawContext& context, const RectTransform& rect) {
    return context.rect == &rect ? -rect.Pivot() * context.rectSize : rect.RectMin();
}

void Graphic::OnEnabled() {
    UiSystem& ui = GetUi(GetWorld());
    ui.graphics.Add(this);
    ui.TreeChanged();
}

void Graphic::OnDisabled() {
    // With no UI system there is no list to leave.
    if (UiSystem* ui = GetWorld().FindSystem<UiSystem>()) {
        ui->graphics.Remove(this);
        ui->TreeChanged();
    }
}

void Graphic::Emit(const UiDrawContext& context, const glm::vec4& drawColor) const {
    if (drawColor.a <= 0) return;
    std::vector<OverlayQuad>& out = context.overlay->quads;
    for (const OverlayQuad& q : quads) {
        out.push_back(q);
        OverlayQuad& added = out.back();
        // Only the copy is multiplied, so a new colour or clip needs no new quads.
        added.color = q.color * drawColor;
        added.clip = context.clip;
    }
}

void CanvasGroup::OnEnabled() { UiTreeChanged(GetWorld()); }
void CanvasGroup::OnDisabled() { UiTreeChanged(GetWorld()); }
void RectMask::OnEnabled() { UiTreeChanged(GetWorld()); }
void RectMask::OnDisabled() { UiTreeChanged(GetWorld()); }

}  // namespace engine
