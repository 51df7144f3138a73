// engine/ui/layout_group.h — layout groups place their active children: in a column, in a
// row, or in a grid of cells, with padding and spacing. A child's LayoutElement gives its
// preferred size (or takes it out of the layout); otherwise its own size is used. Children are
// pinned to the group's top-left (left for rows), in child order.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement final : public Component {
public:
    float preferredWidth = -1;   // -1: not given
    float preferredHeight = -1;
    bool ignoreLayout = false;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    // Stretch children across the group (a column's width, a row's height).
    bool childForceExpand = true;

    // Padding as (left, right, top, bottom), the form templates give it in.
    glm::vec4 GetPadding() const { return {padding.left, padding.right, padding.top, padding.bottom}; }
    void SetPadding(const glm::vec4& p) { padding = {p.x, p.y, p.z, p.w}; }

    virtual void Arrange() = 0;
    // The size the children need along the group's direction (for content that grows).
    virtual glm::vec2 PreferredSize() const = 0;

protected:
    static glm::vec2 ChildSize(const RectTransform& child);
    static void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    void Arrange() override;
    glm::vec2 PreferredSize() const override;
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    void Arrange() override;
    glm::vec2 PreferredSize() const override;
};

class GridLayoutGroup final : public LayoutGroup {
public:
    glm::vec2 cellSize{100, 100};
    glm::vec2 gridSpacing{0, 0};
    int constraintCount = 0;  // columns; 0 fits as many as the width allows

    void Arrange() override;
    glm::vec2 PreferredSize() const override;
    int Columns() const;
};

}  // namespace engine
