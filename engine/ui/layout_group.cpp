/*
 * Works out where a column, row or grid puts its children and how much room they need. Children
 * are gathered into LayoutChild entries, either by Arrange and PreferredSize here or by a caller
 * that keeps its own list, and the virtual methods then walk that span. Each group skips entries
 * that are not in the layout, and placing goes through Place. Positions start at the group's
 * top-left corner with y negative downwards.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Asked again at each walk, because a kept list can outlive a change of ignoreLayout or the start
// of a child's destruction.
bool LayoutChild::InLayout() const { return !(element && element->ignoreLayout) && !rect->Object().IsDestroying(); }

glm::vec2 LayoutChild::Size() const {
    glm::vec2 size = rect->Size();
    if (element) {
        // Zero counts as a given size; only a negative value falls back to the rectangle's own,
        // and each axis decides by itself.
        if (element->preferredWidth >= 0) size.x = element->preferredWidth;
        if (element->preferredHeight >= 0) size.y = element->preferredHeight;
    }
    return size;
}

void LayoutElement::OnEnabled() { UiTreeChanged(GetWorld()); }
void LayoutElement::OnDisabled() { UiTreeChanged(GetWorld()); }
void LayoutGroup::OnEnabled() { UiTreeChanged(GetWorld()); }
void LayoutGroup::OnDisabled() { UiTreeChanged(GetWorld()); }

void LayoutGroup::GatherChildren(std::vector<LayoutChild>& out) const {
    const SceneObject& group = Object();
    for (size_t i = 0; i < group.ChildCount(); ++i) {
        SceneObject* child = group.Child(i);
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        const auto* element = child->GetComponent<LayoutElement>();
        // A disabled element counts as none, so the child keeps its own size and stays in the
        // layout.
        out.push_back({rect, element && element->Enabled() ? element : nullptr});
    }
}

void LayoutGroup::Arrange() {
    gathered.clear();
    GatherChildren(gathered);
    ArrangeChildren(gathered);
}

glm::vec2 LayoutGroup::PreferredSize() const {
    // Shares its buffer with Arrange, which is why `gathered` is mutable; the entries hold good
    // only until the next gathering.
    gathered.clear();
    GatherChildren(gathered);
    return PreferredSizeOf(gathered);
}

void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    // Pinned to the parent's top-left, so the group's own size can grow downwards.
    const glm::vec2 corner{0, 1};
    // Moves from the top-left corner to the pivot: topLeft (10, -20), size 100 by 40 and a centred
    // pivot give (60, -40).
    const glm::vec2 position{topLeft.x + child.Pivot().x * size.x, topLeft.y - (1 - child.Pivot().y) * size.y};
    if (child.AnchorMin() == corner && child.AnchorMax() == corner && child.SizeDelta() == size &&
        child.GetAnchoredPosition() == position)
        return;  // in place already: most frames
    // Anchors go first, since SetAnchoredPosition adds the reference point that the current
    // anchors give. Pinned to one point, the size delta is the full size.
    child.SetAnchors(corner, corner);
    child.SetSizeDelta(size);
    child.SetAnchoredPosition(position);
}

void VerticalLayoutGroup::ArrangeChildren(std::span<const LayoutChild> children) {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const float width = self->Size().x - padding.left - padding.right;
    float y = -padding.top;
    for (const LayoutChild& child : children) {
        if (!child.InLayout()) continue;
        glm::vec2 size = child.Size();
        if (childForceExpand) size.x = width;
        Place(*child.rect, {padding.left, y}, size);
        // With top padding 10, spacing 5 and a first child 40 high, the children start at -10 and
        // -55.
        y -= size.y + spacing;
    }
}

glm::vec2 VerticalLayoutGroup::PreferredSizeOf(std::span<const LayoutChild> children) const {
    float height = padding.top + padding.bottom, width = 0;
    int count = 0;
    for (const LayoutChild& child : children) {
        if (!child.InLayout()) continue;
        const glm::vec2 size = child.Size();
        height += size.y;
        width = std::max(width, size.x);
        ++count;
    }
    // Gaps lie only between children: three with spacing 8 add 16, and an empty group needs just
    // its padding.
    if (count > 0) height += spacing * static_cast<float>(count - 1);
    return {width + padding.left + padding.right, height};
}

void HorizontalLayoutGroup::ArrangeChildren(std::span<const LayoutChild> children) {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const float height = self->Size().y - padding.top - padding.bottom;
    float x = padding.left;
    for (const LayoutChild& child : children) {
        if (!child.InLayout()) continue;
        glm::vec2 size = child.Size();
        // Expanding overrides the element's preferred height too, but leaves the width that moves
        // x along.
        if (childForceExpand) size.y = height;
        Place(*child.rect, {x, -padding.top}, size);
        x += size.x + spacing;
    }
}

glm::vec2 HorizontalLayoutGroup::PreferredSizeOf(std::span<const LayoutChild> children) const {
    float width = padding.left + padding.right, height = 0;
    int count = 0;
    for (const LayoutChild& child : children) {
        if (!child.InLayout()) continue;
        const glm::vec2 size = child.Size();
        width += size.x;
        height = std::max(height, size.y);
        ++count;
    }
    if (count > 0) width += spacing * static_cast<float>(count - 1);
    return {width, height + padding.top + padding.bottom};
}

// Gives at least 1, which the divisions by the column count in the two methods below rely on. A
// group with no rectangle takes one cell's width.
int GridLayoutGroup::Columns() const {
    if (constraintCount > 0) return constraintCount;
    auto* self = GetComponent<RectTransform>();
    const float width = self ? self->Size().x - padding.left - padding.right : cellSize.x;
    // The last column has no gap after it, so one gap is added to the width first: 320 wide with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3 columns.
    return std::max(1, static_cast<int>(std::floor((width + gridSpacing.x) / (cellSize.x + gridSpacing.x))));
}

void GridLayoutGroup::ArrangeChildren(std::span<const LayoutChild> children) {
    const int columns = Columns();
    int index = 0;
    for (const LayoutChild& child : children) {
        if (!child.InLayout()) continue;
        // The index counts placed children only, so a skipped child leaves no empty cell. In three
        // columns, index 4 lands in column 1, row 1.
        const int column = index % columns, row = index / columns;
        Place(*child.rect,
              {padding.left + static_cast<float>(column) * (cellSize.x + gridSpacing.x),
               -padding.top - static_cast<float>(row) * (cellSize.y + gridSpacing.y)},
              cellSize);
        ++index;
    }
}

glm::vec2 GridLayoutGroup::PreferredSizeOf(std::span<const LayoutChild> children) const {
    const int columns = Columns();
    const int count = static_cast<int>(std::count_if(children.begin(), children.end(),
                                                     [](const LayoutChild& c) { return c.InLayout(); }));
    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows, and none need 0.
    const int rows = (count + columns - 1) / columns;
    // Each cell is counted with a gap and the last gap taken off again. The width covers all the
    // columns even when the children do not fill one row.
    return {padding.left + padding.right + static_cast<float>(columns) * (cellSize.x + gridSpacing.x) - gridSpacing.x,
            padding.top + padding.bottom + std::max(0, rows) * (cellSize.y + gridSpacing.y) - (rows > 0 ? gridSpacing.y : 0)};
}

}  // namespace engine
