#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

std::vector<RectTransform*> LaidOut(const SceneObject& group) {
    std::vector<RectTransform*> children;
    for (size_t i = 0; i < group.ChildCount(); ++i) {
        SceneObject* child = group.Child(i);
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        if (auto* element = child->GetComponent<LayoutElement>(); element && element->ignoreLayout) continue;
        children.push_back(rect);
    }
    return children;
}

}  // namespace

glm::vec2 LayoutGroup::ChildSize(const RectTransform& child) {
    glm::vec2 size = child.Size();
    if (auto* element = child.GetComponent<LayoutElement>()) {
        if (element->preferredWidth >= 0) size.x = element->preferredWidth;
        if (element->preferredHeight >= 0) size.y = element->preferredHeight;
    }
    return size;
}

void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    // Pinned to the parent's top-left, so the group's own size can grow downwards.
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    child.SetAnchoredPosition({topLeft.x + child.pivot.x * size.x, topLeft.y - (1 - child.pivot.y) * size.y});
}

void VerticalLayoutGroup::Arrange() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const float width = self->Size().x - padding.left - padding.right;
    float y = -padding.top;
    for (RectTransform* child : LaidOut(Object())) {
        glm::vec2 size = ChildSize(*child);
        if (childForceExpand) size.x = width;
        Place(*child, {padding.left, y}, size);
        y -= size.y + spacing;
    }
}

glm::vec2 VerticalLayoutGroup::PreferredSize() const {
    float height = padding.top + padding.bottom, width = 0;
    const auto children = LaidOut(Object());
    for (RectTransform* child : children) {
        const glm::vec2 size = ChildSize(*child);
        height += size.y;
        width = std::max(width, size.x);
    }
    if (!children.empty()) height += spacing * static_cast<float>(children.size() - 1);
    return {width + padding.left + padding.right, height};
}

void HorizontalLayoutGroup::Arrange() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const float height = self->Size().y - padding.top - padding.bottom;
    float x = padding.left;
    for (RectTransform* child : LaidOut(Object())) {
        glm::vec2 size = ChildSize(*child);
        if (childForceExpand) size.y = height;
        Place(*child, {x, -padding.top}, size);
        x += size.x + spacing;
    }
}

glm::vec2 HorizontalLayoutGroup::PreferredSize() const {
    float width = padding.left + padding.right, height = 0;
    const auto children = LaidOut(Object());
    for (RectTransform* child : children) {
        const glm::vec2 size = ChildSize(*child);
        width += size.x;
        height = std::max(height, size.y);
    }
    if (!children.empty()) width += spacing * static_cast<float>(children.size() - 1);
    return {width, height + padding.top + padding.bottom};
}

int GridLayoutGroup::Columns() const {
    if (constraintCount > 0) return constraintCount;
    auto* self = GetComponent<RectTransform>();
    const float width = self ? self->Size().x - padding.left - padding.right : cellSize.x;
    return std::max(1, static_cast<int>(std::floor((width + gridSpacing.x) / (cellSize.x + gridSpacing.x))));
}

void GridLayoutGroup::Arrange() {
    const int columns = Columns();
    int index = 0;
    for (RectTransform* child : LaidOut(Object())) {
        const int column = index % columns, row = index / columns;
        Place(*child,
              {padding.left + static_cast<float>(column) * (cellSize.x + gridSpacing.x),
               -padding.top - static_cast<float>(row) * (cellSize.y + gridSpacing.y)},
              cellSize);
        ++index;
    }
}

glm::vec2 GridLayoutGroup::PreferredSize() const {
    const int columns = Columns();
    const int count = static_cast<int>(LaidOut(Object()).size());
    const int rows = (count + columns - 1) / columns;
    return {padding.left + padding.right + static_cast<float>(columns) * (cellSize.x + gridSpacing.x) - gridSpacing.x,
            padding.top + padding.bottom + std::max(0, rows) * (cellSize.y + gridSpacing.y) - (rows > 0 ? gridSpacing.y : 0)};
}

}  // namespace engine
