/*
 * Sizes the object's rectangle to its layout group or, without one, to its text, on the axes set
 * to preferred size; switching the component on or off reports a change of the UI tree.
 */
#include "engine/ui/content_size_fitter.h"

#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {

void ContentSizeFitter::OnEnabled() { UiTreeChanged(GetWorld()); }
void ContentSizeFitter::OnDisabled() { UiTreeChanged(GetWorld()); }

void ContentSizeFitter::Fit() {
    auto* group = GetComponent<LayoutGroup>();
    // A disabled group counts as none, so an enabled text can decide the size instead.
    if (group && !group->Enabled()) group = nullptr;
    std::vector<LayoutChild> children;
    if (group) group->GatherChildren(children);
    Fit(group, children);
}

void ContentSizeFitter::Fit(const LayoutGroup* group, std::span<const LayoutChild> children) {
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    glm::vec2 preferred;
    if (group) {
        preferred = group->PreferredSizeOf(children);
    } else if (auto* text = GetComponent<Text>(); text && text->Enabled()) {
        // The height is only a placeholder here: it depends on the width that is about to be set.
        preferred = {text->PreferredWidth(), 0};
        // A text wraps at its width: fit the width first, then the height it takes there.
        if (horizontalFit == FitMode::PreferredSize && rect->Size().x != preferred.x)
            rect->SetSizeWithCurrentAnchors(0, preferred.x);
        preferred.y = text->PreferredHeight();
    } else {
        // With neither group nor text the rectangle keeps its size.
        return;
    }
    // An axis that already has its preferred size is not set again.
    const FitMode modes[2] = {horizontalFit, verticalFit};
    for (int axis = 0; axis < 2; ++axis)
        if (modes[axis] == FitMode::PreferredSize && rect->Size()[axis] != preferred[axis])
            rect->SetSizeWithCurrentAnchors(axis, preferred[axis]);
}

}  // namespace engine
