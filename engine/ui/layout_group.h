// engine/ui/layout_group.h — layout groups place their active children: in a column, in a
// row, or in a grid of cells, with padding and spacing. A child's LayoutElement gives its
// preferred size (or takes it out of the layout); otherwise its own size is used. Children are
// pinned to the group's top-left (left for rows), in child order. The UI system arranges every
// group each frame before drawing; a child already in its place is not touched.
#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement final : public Component {
public:
    unsigned SystemParts() const override { return UiPart; }
    float preferredWidth = -1;   // -1: not given
    float preferredHeight = -1;
    bool ignoreLayout = false;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

// A child a layout group may place: its rectangle and its layout element, if it has one.
struct LayoutChild {
    RectTransform* rect = nullptr;
    const LayoutElement* element = nullptr;
    // Whether the group places it now (not taken out of the layout, not being destroyed).
    bool InLayout() const;
    // The size the group gives it: the element's preferred size where given, else its own.
    glm::vec2 Size() const;
};

class LayoutGroup : public Component {
public:
    unsigned SystemParts() const override { return UiPart; }
    Padding padding;
    float spacing = 0;
    // Stretch children across the group (a column's width, a row's height).
    bool childForceExpand = true;

    // Padding as (left, right, top, bottom), the form templates give it in.
    glm::vec4 GetPadding() const { return {padding.left, padding.right, padding.top, padding.bottom}; }
    void SetPadding(const glm::vec4& p) { padding = {p.x, p.y, p.z, p.w}; }

    // Places the children now.
    void Arrange();
    // The size the children need (for content that grows: see ContentSizeFitter).
    glm::vec2 PreferredSize() const;

    // The same for children already gathered (the UI system keeps them from frame to frame).
    virtual void ArrangeChildren(std::span<const LayoutChild> children) = 0;
    virtual glm::vec2 PreferredSizeOf(std::span<const LayoutChild> children) const = 0;
    // Its active children with a rectangle, in child order.
    void GatherChildren(std::vector<LayoutChild>& out) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    // Pins a child to the group's top-left with its top-left corner at `topLeft`.
    static void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);

private:
    mutable std::vector<LayoutChild> gathered;
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    void ArrangeChildren(std::span<const LayoutChild> children) override;
    glm::vec2 PreferredSizeOf(std::span<const LayoutChild> children) const override;
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    void ArrangeChildren(std::span<const LayoutChild> children) override;
    glm::vec2 PreferredSizeOf(std::span<const LayoutChild> children) const override;
};

class GridLayoutGroup final : public LayoutGroup {
public:
    glm::vec2 cellSize{100, 100};
    glm::vec2 gridSpacing{0, 0};
    int constraintCount = 0;  // columns; 0 fits as many as the width allows

    void ArrangeChildren(std::span<const LayoutChild> children) override;
    glm::vec2 PreferredSizeOf(std::span<const LayoutChild> children) const override;
    int Columns() const;
};

}  // namespace engine
