#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/render_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// A clip is x, y, width, height. The rectangle counts by the upright box around its corners, so a
// rotated mask clips to that box. Clip (0, 0, 100, 100) with a rectangle from (50, 50) to (150,
// 120) gives (50, 50, 50, 50). Where the two do not meet, the size is held at 0 instead of going
// negative.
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

// No clip lets every point through; the edges themselves count as inside.
bool InsideClip(const std::optional<glm::vec4>& clip, glm::vec2 p) {
    return !clip || (p.x >= clip->x && p.y >= clip->y && p.x <= clip->x + clip->z && p.y <= clip->y + clip->w);
}

}  // namespace

// ---- the plan ----

void UiSystem::Plan() {
    if (!treeChanged && plannedHierarchy == SceneObject::UiHierarchyChanges()) return;
    treeChanged = false;
    plannedHierarchy = SceneObject::UiHierarchyChanges();
    ++plans;
    nodes.clear();
    items.clear();
    layoutChildren.clear();
    plannedCanvases.clear();
    alwaysLaid = 0;
    graphics.Compact();
    canvases.Compact();
    canvases.ForEach([&](Canvas& canvas) {
        if (!canvas.Object().Parent() && canvas.IsActiveAndEnabled()) plannedCanvases.push_back(&canvas);
    });
    // Canvases draw in the order of their roots, whatever order they were enabled in.
    std::sort(plannedCanvases.begin(), plannedCanvases.end(),
              [](const Canvas* a, const Canvas* b) { return a->Object().SiblingIndex() < b->Object().SiblingIndex(); });
    for (Canvas* canvas : plannedCanvases) PlanObject(canvas->Object(), -1, *canvas);
}

void UiSystem::PlanObject(SceneObject& object, int parentNode, const Canvas& canvas) {
    if (!object.ActiveInHierarchy()) return;
    Node node;
    node.parent = parentNode;
    node.rect = object.GetComponent<RectTransform>();
    const size_t firstItem = items.size();
    for (const auto& owned : object.Components()) {
        Component* c = owned.get();
        // Most components of a panel are the game's (its scripts, its buttons): none of the UI's kinds.
        if (!c->PartOfUi()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            if (graphics.Contains(g)) items.push_back({g, 0, &canvas});
            continue;
        }
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
            if (!node.group) node.group = group;
        } else if (auto* mask = dynamic_cast<RectMask*>(c)) {
            if (!node.mask) node.mask = mask;
        } else if (auto* layout = dynamic_cast<LayoutGroup*>(c)) {
            if (!node.layout) node.layout = layout;
        } else if (auto* fitter = dynamic_cast<ContentSizeFitter*>(c)) {
            if (!node.fitter) node.fitter = fitter;
        }
    }
    int here = parentNode;
    if (node.rect || node.group || node.mask || node.layout || node.fitter || items.size() > firstItem) {
        here = static_cast<int>(nodes.size());
        if (node.layout) {
            node.childrenBegin = layoutChildren.size();
            for (size_t i = 0; i < object.ChildCount(); ++i) {
                SceneObject* child = object.Child(i);
                if (!child->ActiveInHierarchy()) continue;
                auto* rect = child->GetComponent<RectTransform>();
                if (!rect) continue;
                const auto* element = child->GetComponent<LayoutElement>();
                layoutChildren.push_back({rect, element && element->IsActiveAndEnabled() ? element : nullptr});
            }
            node.childrenEnd = layoutChildren.size();
        }
        if (node.rect)
            if (const SceneObject* up = object.Parent()) {
                node.upCanvas = up->GetComponent<Canvas>();
                const Node* above = parentNode >= 0 ? &nodes[static_cast<size_t>(parentNode)] : nullptr;
                node.aboveIsParent = !node.upCanvas && above && above->rect && &above->rect->Object() == up;
            }
        if (node.layout || node.fitter) ++alwaysLaid;
        nodes.push_back(node);
        for (size_t i = firstItem; i < items.size(); ++i) items[i].node = here;
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) PlanObject(*object.Child(i), here, canvas);
}

// Relies on parents standing before children in `nodes`: the parent's values are already this
// pass's values when a child copies them.
void UiSystem::UpdateNodes() {
    for (Node& n : nodes) {
        if (n.parent >= 0) {
            const Node& p = nodes[static_cast<size_t>(n.parent)];
            n.alpha = p.alpha;
            n.raycasts = p.raycasts;
            n.clip = p.childClip;
        } else {
            n.alpha = 1;
            n.raycasts = true;
            n.clip.reset();
        }
        if (n.group) {
            // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. Raycasts blocked by a
            // group above cannot be turned on again below it.
            n.alpha *= n.group->alpha;
            n.raycasts = n.raycasts && n.group->blocksRaycasts;
        }
        // The mask narrows only `childClip`, so graphics on the mask's own object keep the clip
        // from above. A mask without a rectangle changes nothing.
        n.childClip = n.mask && n.rect ? Intersect(n.clip, *n.rect) : n.clip;
    }
}

void UiSystem::OnComponentDestroyed(Component& component) {
    // A scene's unload destroys thousands of meshes and colliders: they are none of the UI's.
    if (!component.PartOfUi()) return;
    // A component in the plan always leaves it through its disabled hook; this also catches
    // one destroyed before it was ever enabled.
    if (auto* g = dynamic_cast<Graphic*>(&component)) graphics.Remove(g);
    if (auto* c = dynamic_cast<Canvas*>(&component)) canvases.Remove(c);
    treeChanged = true;
}

// ---- layout ----

void UiSystem::Layout(World& world) {
    const uint64_t planned = plans;
    Plan();
    const glm::vec2 screen = world.ScreenSize();
    laidScreen = screen;
    bool resized = false;
    for (Canvas* canvas : plannedCanvases) {
        const glm::vec2 was = canvas->Size();
        canvas->Fit(screen);
        resized = resized || canvas->Size() != was;
    }
    // Nothing set since the last pass, in the same plan on a screen of the same size: every
    // rectangle is where that pass left it. Fitters and groups look at more than rectangles
    // (text, their children's places), so a plan with any of them lays out every time.
    const uint64_t changes = RectTransform::LayoutChanges();
    if (planned == plans && !resized && changes == laidChanges && alwaysLaid == 0) return;
    laidChanges = changes;
    laidPlan = plans;
    // Parents come before their children, so a rectangle follows a parent already in place,
    // taking its parent's size from the canvas it sits right under or from the planned node
    // above it. A rectangle under neither has a parent with no rectangle: no size, pivot in the middle.
    for (Node& n : nodes) {
        if (!n.rect) continue;
        RectTransform& rect = *n.rect;
        Node::Inputs inputs{rect.AnchorMin(), rect.AnchorMax(), rect.Pivot(), rect.SizeDelta(), glm::vec2(0), glm::vec2(0.5f)};
        if (n.upCanvas) {
            inputs.parentSize = n.upCanvas->Size();
        } else if (n.aboveIsParent) {
            const Node& above = nodes[static_cast<size_t>(n.parent)];
            inputs.parentSize = above.size;
            inputs.parentPivot = above.laid.pivot;
        }
        // A plain rectangle laid out from the same fields in a parent of the same size is in
        // place already. Fitters and groups look at more than that (their text, their children).
        if (n.hasLaid && !n.fitter && !n.layout && inputs == n.laid) continue;
        rect.FollowParent(inputs.parentSize, inputs.parentPivot);
        if (n.fitter || n.layout) {
            const std::span<const LayoutChild> children(layoutChildren.data() + n.childrenBegin,
                                                        n.childrenEnd - n.childrenBegin);
            if (n.fitter) n.fitter->Fit(n.layout, children);
            if (n.layout) n.layout->ArrangeChildren(children);
            // A fitter may have resized the rectangle.
            inputs.sizeDelta = rect.SizeDelta();
            inputs.anchorMin = rect.AnchorMin();
            inputs.anchorMax = rect.AnchorMax();
        }
        n.size = rect.SizeIn(inputs.parentSize);
        n.laid = inputs;
        n.hasLaid = true;
    }
}

// ---- hit testing and pointer routing ----

SceneObject* UiSystem::Raycast(World&, glm::vec2 point) {
    Plan();
    // The sizes the last layout pass left hold while no rectangle was set since, in that plan.
    const bool sized = laidPlan == plans && laidChanges == RectTransform::LayoutChanges();
    // The last drawn target under the point is the one on top. Only a target under the point
    // asks the groups and masks above it, so a tap costs the few rectangles it could hit.
    for (size_t i = items.size(); i-- > 0;) {
        const Item& item = items[i];
        Graphic& g = *item.graphic;
        if (!g.raycastTarget || !item.canvas->raycasts || !g.IsActiveAndEnabled()) continue;
        const Node& node = nodes[static_cast<size_t>(item.node)];
        RectTransform* rect = node.rect ? node.rect : g.Rect();
        if (!rect) continue;
        const bool inside = sized && node.rect && node.hasLaid ? rect->Contains(point, node.size) : rect->Contains(point);
        if (inside && Reaches(item.node, point)) return &g.Object();
    }
    return nullptr;
}

bool UiSystem::Reaches(int node, glm::vec2 point) {
    masksAbove.clear();
    for (int at = node; at >= 0;) {
        const Node& n = nodes[static_cast<size_t>(at)];
        if (n.group && !n.group->blocksRaycasts) return false;
        at = n.parent;
        // A mask clips what is below it, not its own graphics.
        if (at >= 0) {
            const Node& up = nodes[static_cast<size_t>(at)];
            if (up.mask && up.rect) masksAbove.push_back(up.rect);
        }
    }
    // Clipped as drawn: the masks' rectangles intersected from the top down.
    std::optional<glm::vec4> clip;
    for (size_t i = masksAbove.size(); i-- > 0;) clip = Intersect(clip, *masksAbove[i]);
    return InsideClip(clip, point);
}

void UiSystem::OnInput(World& world) {
    Input& input = world.GetSystem<Input>();
    input.PrepareFrame(world);
    // The layout of the last frame's drawing holds unless the tree or the screen changed since
    // (a scene loaded, a panel opened): then first-frame hooks and hits see it laid out. Hits
    // land where things are now, after whatever code moved since the last frame drew.
    const bool stale = treeChanged || plannedHierarchy != SceneObject::UiHierarchyChanges() || world.ScreenSize() != laidScreen;
    if (stale || !input.FrameEvents().empty()) Layout(world);
    if (!input.FrameEvents().empty()) {
        // A copy: handlers may create or destroy UI, even start other input.
        routing = input.FrameEvents();
        for (const PointerEvent& e : routing) Route(world, e);
    }
    navigation.Update(world, *this, input);
}

const PointerEventData* UiSystem::Pointer(int pointerId) const {
    for (const Finger& f : pointers)
        if (f.down && f.id == pointerId) return &f.data;
    return nullptr;
}

PointerEventData* UiSystem::FingerDown(int pointerId) {
    for (Finger& f : pointers)
        if (f.down && f.id == pointerId) return &f.data;
    return nullptr;
}

// `selected` changes before the hooks run, so a hook that asks Selected() gets the new control.
// Passing nullptr only deselects.
void UiSystem::SetSelected(SceneObject* object) {
    SceneObject* was = selected.Get();
    if (was == object) return;
    selected = Ref<SceneObject>(object);
    Execute<IDeselectHandler>(was, [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

// Both walks go upwards and stop at the first object that holds the old and the new target. Moving
// from button A to button B in one panel sends A an exit and B an enter, and the panel gets
// neither.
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
    // Set last: during the calls above `pointerEnter` still names the old target.
    data.pointerEnter = Ref<SceneObject>(over);
}

void UiSystem::Route(World& world, const PointerEvent& event) {
    const int pointerId = event.pointerId;
    const glm::vec2 position = event.position;
    if (event.kind == PointerEvent::Kind::Down) {
        PointerEventData* place = FingerDown(pointerId);
        if (!place) {
            auto free = std::find_if(pointers.begin(), pointers.end(), [](const Finger& f) { return !f.down; });
            if (free == pointers.end()) free = pointers.insert(pointers.end(), Finger{});
            free->id = pointerId;
            free->down = true;
            place = &free->data;
        }
        PointerEventData& data = *place;
        data = PointerEventData{};
        data.pointerId = pointerId;
        data.position = data.pressPosition = position;
        SceneObject* hit = Raycast(world, position);
        UpdateEnter(data, hit);
        // A press on something that cannot be selected lets the selected control go.
        if (FindHandlerObject<ISelectHandler>(hit) != selected.Get()) SetSelected(nullptr);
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
    PointerEventData* found = FingerDown(pointerId);
    if (!found) return;
    PointerEventData& data = *found;
    data.position = position;
    data.delta = event.delta;
    if (event.kind == PointerEvent::Kind::Move) {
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
    // Found again: a handler may have pressed another finger, moving the list.
    for (Finger& f : pointers)
        if (f.down && f.id == pointerId) {
            f.down = false;
            f.data = PointerEventData{};
        }
}

// ---- drawing ----

void UiSystem::OnBeforeRender(World& world) {
    Layout(world);
    if (items.empty()) return;
    RenderWorld& look = GetRenderWorld(world);
    if (!look.pictureWanted) return;
    UpdateNodes();
    UiDrawContext context{&look.overlay, 1, std::nullopt};
    // The sizes the layout left hold while nothing sets a rectangle (a graphic drawing could).
    const uint64_t laidOut = RectTransform::LayoutChanges();
    for (const Item& item : items) {
        Graphic& g = *item.graphic;
        // Something destroyed this frame is still in the plan until the frame ends.
        if (!g.IsActiveAndEnabled()) continue;
        const Node& node = nodes[static_cast<size_t>(item.node)];
        context.alpha = node.alpha;
        context.clip = node.clip;
        const bool sized = node.rect && node.hasLaid && RectTransform::LayoutChanges() == laidOut;
        context.rect = sized ? node.rect : nullptr;
        context.rectSize = node.size;
        g.Draw(context);
    }
    navigation.Draw(look.overlay, world.ScreenSize());
}

}  // namespace engine
