// engine/ui/ui_events.h — pointer events as the UI toolkit delivers them: to the top-most hit
// target under the pointer, bubbling up its parents to the first component that handles the
// kind of event. Each pointer (finger or mouse button) is followed on its own.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Camera;

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0};       // screen pixels, origin bottom-left
    glm::vec2 delta{0};
    glm::vec2 pressPosition{0};
    // The camera of the canvas the press hit: none for the screen-space canvases of this game.
    Camera* pressEventCamera = nullptr;
    Ref<SceneObject> pointerPress;  // what took the press
    Ref<SceneObject> pointerDrag;   // what takes the drag
    Ref<SceneObject> pointerEnter;  // what the pointer is over
    bool dragging = false;
    bool eligibleForClick = false;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

// The selected control changes: a press on a button selects it, a press anywhere else lets
// it go. A selected button shows its selected colour.
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// The first object from `start` up its parents with an enabled component of handler type H.
template <class H>
SceneObject* FindHandlerObject(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->Parent())
        for (auto& c : o->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    return nullptr;
}

// Calls `call` on every enabled component of type H on the object; false when there is none.
template <class H, class Call>
bool Execute(SceneObject* object, Call call) {
    if (!object) return false;
    // Found first, called after (a call may add or remove components); kept on the stack for
    // the few handlers an object has, as every touch of a battle comes through here.
    constexpr size_t Kept = 8;
    std::array<Ref<Component>, Kept> first;
    std::vector<Ref<Component>> more;
    size_t found = 0;
    for (auto& c : object->Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) {
            if (found < Kept) {
                first[found] = Ref<Component>(c.get());
            } else {
                more.emplace_back(c.get());
            }
            ++found;
        }
    const auto visit = [&call](const Ref<Component>& t) {
        if (Component* c = t.Get(); c && c->IsActiveAndEnabled()) call(*dynamic_cast<H*>(c));
    };
    for (size_t i = 0; i < found && i < Kept; ++i) visit(first[i]);
    for (auto& t : more) visit(t);
    return found > 0;
}

}  // namespace engine
