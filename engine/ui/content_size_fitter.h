// engine/ui/content_size_fitter.h — keeps its rectangle as large as its content: the preferred
// size of the layout group on the same object (a scroll view's content as long as all its
// rows, down a column or along a row), or else of its text. Each axis is fitted or left alone.
// The UI system fits it in each frame's layout, before the group places the children, so the
// rows and the content's length agree in the frame they change. Template fields:
// "horizontalFit", "verticalFit" (0 unconstrained, 1 preferred size).
#pragma once

#include <span>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/ui/layout_group.h"

namespace engine {

class ContentSizeFitter final : public Component {
public:
    unsigned SystemParts() const override { return UiPart; }
    enum class FitMode { Unconstrained = 0, PreferredSize = 1 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Fits the rectangle now.
    void Fit();
    // The same, with the object's enabled layout group (or none) and its children already
    // gathered, as the UI system keeps them from frame to frame.
    void Fit(const LayoutGroup* group, std::span<const LayoutChild> children);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine
