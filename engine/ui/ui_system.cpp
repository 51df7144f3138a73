#include "engine/ui/ui_system.h"

#include <algorithm>
#include <optional>

#include "engine/input/input.h"
#include "engine/render/render_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

std::optional<glm::vec4> Intersect(const std::optional<glm::vec4>& clip, const RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (auto& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    glm::vec4 mine(lo, hi - lo);
    if (!clip) return mine;
    const glm::vec2 a = glm::max(glm::vec2(*clip), lo);
    const glm::vec2 b = glm::min(glm::vec2(clip->x + clip->z, clip->y + clip->w), hi);
    return glm::vec4(a, glm::max(b - a, glm::vec2(0)));
}

bool InsideClip(const std::optional<glm::vec4>& clip, glm::vec2 p) {
    return !clip || (p.x >= clip->x && p.y >= clip->y && p.x <= clip->x + clip->z && p.y <= clip->y + clip->w);
}

// Walks a canvas's active tree in drawing order, carrying alpha, clipping and hit-testing.
template <class Visit>
void Walk(SceneObject& object, float alpha, bool raycasts, std::optional<glm::vec4> clip, Visit& visit) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* group = object.GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled()) {
        alpha *= group->alpha;
        raycasts = raycasts && group->blocksRaycasts;
    }
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->IsActiveAndEnabled()) visit(*g, alpha, raycasts, clip);
    if (auto* mask = object.GetComponent<RectMask>(); mask && mask->IsActiveAndEnabled())
        if (auto* rect = object.GetComponent<RectTransform>()) clip = Intersect(clip, *rect);
    for (size_t i = 0; i < object.ChildCount(); ++i) Walk(*object.Child(i), alpha, raycasts, clip, visit);
}

void LayoutTree(SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* rect = object.GetComponent<RectTransform>()) rect->FollowParent();
    for (LayoutGroup* group : object.GetComponents<LayoutGroup>())
        if (group->IsActiveAndEnabled()) group->Arrange();
    for (size_t i = 0; i < object.ChildCount(); ++i) LayoutTree(*object.Child(i));
}

std::vector<Canvas*> Canvases(World& world) {
    std::vector<Canvas*> found;
    for (size_t i = 0; i < world.RootCount(); ++i) {
        SceneObject* root = world.Root(i);
        if (!root->ActiveInHierarchy()) continue;
        if (auto* canvas = root->GetComponent<Canvas>(); canvas && canvas->IsActiveAndEnabled()) found.push_back(canvas);
    }
    return found;
}

}  // namespace

void UiSystem::Layout(World& world) {
    const glm::vec2 screen = world.ScreenSize();
    for (Canvas* canvas : Canvases(world)) {
        canvas->Fit(screen);
        LayoutTree(canvas->Object());
    }
}

SceneObject* UiSystem::Raycast(World& world, glm::vec2 point) {
    SceneObject* hit = nullptr;
    for (Canvas* canvas : Canvases(world)) {
        if (!canvas->raycasts) continue;
        auto visit = [&](Graphic& g, float, bool raycasts, const std::optional<glm::vec4>& clip) {
            if (!raycasts || !g.raycastTarget) return;
            RectTransform* rect = g.Rect();
            if (rect && InsideClip(clip, point) && rect->Contains(point)) hit = &g.Object();  // later wins
        };
        Walk(canvas->Object(), 1, true, std::nullopt, visit);
    }
    return hit;
}

void UiSystem::OnInput(World& world) {
    Input& input = world.GetSystem<Input>();
    input.PrepareFrame(world);
    Layout(world);
    // Copy: handlers may create or destroy UI, even start other input.
    const std::vector<PointerEvent> events = input.FrameEvents();
    for (const PointerEvent& e : events) Route(world, static_cast<int>(e.kind), e.pointerId, e.position, e.delta);
}

const PointerEventData* UiSystem::Pointer(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}

void UiSystem::UpdateEnter(PointerEventData& data, SceneObject* over) {
    SceneObject* was = data.pointerEnter.Get();
    if (was == over) return;
    // Exits go to what the pointer left (and its parents it is not over any more).
    for (SceneObject* o = was; o; o = o->Parent()) {
        if (over && (over == o || over->IsDescendantOf(o))) break;
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    for (SceneObject* o = over; o; o = o->Parent()) {
        if (was && (was == o || was->IsDescendantOf(o))) break;
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
    data.pointerEnter = Ref<SceneObject>(over);
}

void UiSystem::Route(World& world, int kind, int pointerId, glm::vec2 position, glm::vec2 delta) {
    const auto eventKind = static_cast<PointerEvent::Kind>(kind);
    if (eventKind == PointerEvent::Kind::Down) {
        PointerEventData& data = pointers[pointerId];
        data = PointerEventData{};
        data.pointerId = pointerId;
        data.position = data.pressPosition = position;
        SceneObject* hit = Raycast(world, position);
        UpdateEnter(data, hit);
        SceneObject* press = FindHandlerObject<IPointerDownHandler>(hit);
        if (press) {
            Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        } else {
            press = FindHandlerObject<IPointerClickHandler>(hit);
        }
        data.pointerPress = Ref<SceneObject>(press);
        data.pointerDrag = Ref<SceneObject>(FindHandlerObject<IDragHandler>(hit));
        data.eligibleForClick = true;
        return;
    }
    auto found = pointers.find(pointerId);
    if (found == pointers.end()) return;
    PointerEventData& data = found->second;
    data.position = position;
    data.delta = delta;
    if (eventKind == PointerEvent::Kind::Move) {
        UpdateEnter(data, Raycast(world, position));
        SceneObject* drag = data.pointerDrag.Get();
        if (drag && !data.dragging && glm::distance(position, data.pressPosition) >= dragThreshold) {
            data.dragging = true;
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            // A drag taken by something else ends the press: no click.
            if (SceneObject* press = data.pointerPress.Get(); press && press != drag) {
                Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                data.pointerPress.Reset();
                data.eligibleForClick = false;
            }
        }
        if (data.dragging)
            if (SceneObject* d = data.pointerDrag.Get())
                Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
        return;
    }
    // Up.
    SceneObject* hit = Raycast(world, position);
    if (SceneObject* press = data.pointerPress.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        if (data.eligibleForClick && FindHandlerObject<IPointerClickHandler>(hit) == press)
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging)
        if (SceneObject* d = data.pointerDrag.Get())
            Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // A lifted finger, or a released button, is over nothing any more.
    UpdateEnter(data, nullptr);
    pointers.erase(pointerId);
}

void UiSystem::OnBeforeRender(World& world) {
    Layout(world);
    RenderWorld& look = GetRenderWorld(world);
    for (Canvas* canvas : Canvases(world)) {
        auto visit = [&](Graphic& g, float alpha, bool, const std::optional<glm::vec4>& clip) {
            UiDrawContext context{&look.overlay, alpha, clip};
            g.Draw(context);
        };
        Walk(canvas->Object(), 1, true, std::nullopt, visit);
    }
}

}  // namespace engine
