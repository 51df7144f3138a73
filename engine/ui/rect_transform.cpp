/*
 * Converts between anchored positions and the transform's local position, and works out sizes up
 * the parent chain. An anchored position waits in pendingAnchored until OnCreated places it; from
 * then on the transform holds the position and lastReference remembers the anchor point it was
 * measured from. When that point moves, FollowParent shifts the transform by the same amount, so
 * the anchored position stays as it was.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {

thread_local uint64_t RectTransform::layoutChanges = 0;

glm::vec2 RectTransform::ParentSize() const {
    SceneObject* parent = Object().Parent();
    if (!parent) return {0, 0};
    // The canvas is asked first, so it wins when the parent carries both. With neither, the size
    // is zero and a child's size is just its size delta.
    if (auto* canvas = parent->GetComponent<Canvas>()) return canvas->Size();
    if (auto* rect = parent->GetComponent<RectTransform>()) return rect->Size();
    return {0, 0};
}

glm::vec2 RectTransform::Size() const { return SizeIn(ParentSize()); }

glm::vec2 RectTransform::AnchorReference() const {
    // Under a canvas the origin counts as its centre, whatever pivot the canvas object's own
    // rectangle has.
    glm::vec2 parentPivot(0.5f);
    if (SceneObject* parent = Object().Parent())
        if (!parent->GetComponent<Canvas>())
            if (auto* rect = parent->GetComponent<RectTransform>()) parentPivot = rect->Pivot();
    return AnchorReferenceIn(ParentSize(), parentPivot);
}

glm::vec2 RectTransform::AnchorReferenceIn(glm::vec2 parentSize, glm::vec2 parentPivot) const {
    const glm::vec2 parentMin = -parentPivot * parentSize;
    // For a 200 by 100 parent with a centred pivot, parentMin is (-100, -50); both anchors at (0,
    // 1) give (-100, 50), its top-left corner.
    return parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
}

glm::vec2 RectTransform::GetAnchoredPosition() const {
    if (!placed) return pendingAnchored;
    // Measured from the remembered reference, not the current one, so the answer holds even before
    // FollowParent has caught up with a resized parent.
    return glm::vec2(GetTransform().LocalPosition()) - lastReference;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
    if (!placed) {
        pendingAnchored = position;
        return;
    }
    Transform& t = GetTransform();
    const glm::vec2 local = AnchorReference() + position;
    lastReference = AnchorReference();
    lastParent = Object().Parent();
    t.SetLocalPosition({local.x, local.y, t.LocalPosition().z});
}

glm::vec3 RectTransform::GetAnchoredPosition3D() const {
    const glm::vec2 a = GetAnchoredPosition();
    return {a.x, a.y, GetTransform().LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& position) {
    SetAnchoredPosition({position.x, position.y});
    // Read after the call above, which may just have moved x and y.
    glm::vec3 local = GetTransform().LocalPosition();
    local.z = position.z;
    GetTransform().SetLocalPosition(local);
}

void RectTransform::OnCreated() {
    // Must be set before SetAnchoredPosition, which would otherwise only store the position again.
    placed = true;
    lastParent = Object().Parent();
    lastReference = AnchorReference();
    SetAnchoredPosition(pendingAnchored);
}

void RectTransform::OnEnabled() { UiTreeChanged(GetWorld()); }
void RectTransform::OnDisabled() { UiTreeChanged(GetWorld()); }

void RectTransform::FollowParent() {
    if (placed) FollowReference(AnchorReference());
}

void RectTransform::FollowParent(glm::vec2 parentSize, glm::vec2 parentPivot) {
    if (placed) FollowReference(AnchorReferenceIn(parentSize, parentPivot));
}

void RectTransform::FollowReference(glm::vec2 reference) {
    // Under a new parent the old reference means nothing, so the local position stands and the
    // anchored position is measured anew.
    if (Object().Parent() != lastParent) {
        lastParent = Object().Parent();
        lastReference = reference;
        return;
    }
    if (reference == lastReference) return;
    Transform& t = GetTransform();
    glm::vec3 local = t.LocalPosition();
    // Pinned to the right edge of a centred parent that widens from 200 to 300, the reference goes
    // from 100 to 150 and x moves by 50.
    local.x += reference.x - lastReference.x;
    local.y += reference.y - lastReference.y;
    t.SetLocalPosition(local);
    lastReference = reference;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const glm::vec2 parent = ParentSize();
    glm::vec2 delta = sizeDelta;
    // Solves SizeIn for the delta: size 120 in a parent of 200 with anchors 0.25 and 0.75 gives
    // 120 - 100 = 20.
    delta[axis] = size - parent[axis] * (anchorMax[axis] - anchorMin[axis]);
    SetSizeDelta(delta);
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const glm::vec2 min = RectMin(), max = min + Size();
    const Transform& t = GetTransform();
    return {t.TransformPoint({min.x, min.y, 0}), t.TransformPoint({min.x, max.y, 0}), t.TransformPoint({max.x, max.y, 0}),
            t.TransformPoint({max.x, min.y, 0})};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
    // A screen point has no depth, so it takes that of the transform.
    return glm::vec2(GetTransform().InverseTransformPoint({screenPoint.x, screenPoint.y, GetTransform().Position().z}));
}

bool RectTransform::Contains(glm::vec2 screenPoint) const { return Contains(screenPoint, Size()); }

bool RectTransform::Contains(glm::vec2 screenPoint, glm::vec2 size) const {
    const glm::vec2 local = ScreenToLocal(screenPoint);
    const glm::vec2 min = -pivot * size, max = min + size;
    // Edges count as inside, so two rectangles sharing an edge both contain a point on it.
    return local.x >= min.x && local.x <= max.x && local.y >= min.y && local.y <= max.y;
}

}  // namespace engine
