// engine/ui/rect_transform.h — a UI object's rectangle relative to its parent's: anchors (the
// share of the parent's rectangle it is pinned to, min and max), a pivot (the share of its own
// rectangle its position refers to), the anchored position (pivot relative to the anchors'
// reference point) and the size delta (size beyond what the anchors span). Local scale and
// rotation are the transform's. Template fields: "anchorMin", "anchorMax", "pivot",
// "anchoredPosition", "sizeDelta".
//
// Anchors, pivot and size delta are set through their setters, which tell the UI system that
// the layout must be looked at again: a frame in which none was set lays out nothing.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class RectTransform final : public Component {
public:
    unsigned SystemParts() const override { return UiPart; }

    glm::vec2 AnchorMin() const { return anchorMin; }
    glm::vec2 AnchorMax() const { return anchorMax; }
    glm::vec2 Pivot() const { return pivot; }
    glm::vec2 SizeDelta() const { return sizeDelta; }
    void SetAnchorMin(const glm::vec2& value) { Set(anchorMin, value); }
    void SetAnchorMax(const glm::vec2& value) { Set(anchorMax, value); }
    // Both anchors at once (a stretched rectangle, or both pinned to one point).
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
        Set(anchorMin, min);
        Set(anchorMax, max);
    }
    void SetPivot(const glm::vec2& value) { Set(pivot, value); }
    void SetSizeDelta(const glm::vec2& value) { Set(sizeDelta, value); }
    // Counts every change of any rectangle's anchors, pivot or size delta on this thread: a UI
    // system that saw the same count last time, on a screen of the same size, has nothing to lay out.
    static uint64_t LayoutChanges() { return layoutChanges; }

    glm::vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& position);
    glm::vec3 GetAnchoredPosition3D() const;
    void SetAnchoredPosition3D(const glm::vec3& position);

    // Its size in its parent's units (reference units under a canvas).
    glm::vec2 Size() const;
    // Its rectangle in its own local space: min corner and size.
    glm::vec2 RectMin() const { return -pivot * Size(); }
    // Makes its size `size` along an axis (0 x, 1 y) whatever its anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Its four corners in world space (screen pixels under a canvas): bottom-left,
    // top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // Whether a screen point falls inside its rectangle (turned and scaled as it is).
    bool Contains(glm::vec2 screenPoint) const;
    // The same for a rectangle of a size already known (as the last layout pass left it).
    bool Contains(glm::vec2 screenPoint, glm::vec2 size) const;
    // A screen point in its local space.
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;

    // The parent's size, and the anchors' reference point in the parent's local space.
    glm::vec2 ParentSize() const;
    glm::vec2 AnchorReference() const;
    // Keeps the anchored position when the parent's size changed (the UI system calls it).
    void FollowParent();
    // The same, with the parent's size and pivot already known (a layout pass, parents first).
    void FollowParent(glm::vec2 parentSize, glm::vec2 parentPivot);
    // Its size in a parent of that size.
    glm::vec2 SizeIn(glm::vec2 parentSize) const { return parentSize * (anchorMax - anchorMin) + sizeDelta; }
    bool ShapesUi() const override { return true; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Set(glm::vec2& field, const glm::vec2& value) {
        if (field == value) return;
        field = value;
        ++layoutChanges;
    }
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100, 100};
    static thread_local uint64_t layoutChanges;

    glm::vec2 AnchorReferenceIn(glm::vec2 parentSize, glm::vec2 parentPivot) const;
    void FollowReference(glm::vec2 reference);
    glm::vec2 pendingAnchored{0, 0};  // from a template or a copy, placed when created
    glm::vec2 lastReference{0, 0};
    const SceneObject* lastParent = nullptr;  // a new parent keeps the local position, as set
    bool placed = false;
};

}  // namespace engine
