// engine/ui/ui_events.h — pointer events as the UI toolkit delivers them: to the top-most hit
// target under the pointer, bubbling up its parents to the first component that handles the
// kind of event. Each pointer (finger or mouse button) is followed on its own.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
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

// Which handler interfaces a component implements, as bits: worked out with a cast per kind
// the first time, kept on the component after (every touch asks it of every component up the
// tree under the finger, several times).
template <class H>
constexpr uint16_t HandlerBit() {
    if constexpr (std::is_same_v<H, IPointerDownHandler>) return 1u << 0;
    else if constexpr (std::is_same_v<H, IPointerUpHandler>) return 1u << 1;
    else if constexpr (std::is_same_v<H, IPointerClickHandler>) return 1u << 2;
    else if constexpr (std::is_same_v<H, IPointerEnterHandler>) return 1u << 3;
    else if constexpr (std::is_same_v<H, IPointerExitHandler>) return 1u << 4;
    else if constexpr (std::is_same_v<H, IBeginDragHandler>) return 1u << 5;
    else if constexpr (std::is_same_v<H, IDragHandler>) return 1u << 6;
    else if constexpr (std::is_same_v<H, IEndDragHandler>) return 1u << 7;
    else if constexpr (std::is_same_v<H, ISelectHandler>) return 1u << 8;
    else if constexpr (std::is_same_v<H, IDeselectHandler>) return 1u << 9;
    else return 0;
}
inline uint16_t HandlerBits(const Component& c) {
    constexpr uint16_t Known = 1u << 15;
    uint16_t& bits = c.UiHandlerBits();
    if (!(bits & Known)) {
        bits = Known;
        const auto has = [&c]<class H>(H*) { return dynamic_cast<const H*>(&c) ? HandlerBit<H>() : uint16_t(0); };
        bits |= has(static_cast<IPointerDownHandler*>(nullptr)) | has(static_cast<IPointerUpHandler*>(nullptr)) |
                has(static_cast<IPointerClickHandler*>(nullptr)) | has(static_cast<IPointerEnterHandler*>(nullptr)) |
                has(static_cast<IPointerExitHandler*>(nullptr)) | has(static_cast<IBeginDragHandler*>(nullptr)) |
                has(static_cast<IDragHandler*>(nullptr)) | has(static_cast<IEndDragHandler*>(nullptr)) |
                has(static_cast<ISelectHandler*>(nullptr)) | has(static_cast<IDeselectHandler*>(nullptr));
    }
    return bits;
}
template <class H>
bool Handles(const Component& c) {
    if constexpr (HandlerBit<H>() != 0) {
        return (HandlerBits(c) & HandlerBit<H>()) != 0;
    } else {
        return dynamic_cast<const H*>(&c) != nullptr;
    }
}

// The first object from `start` up its parents with an enabled component of handler type H.
template <class H>
SceneObject* FindHandlerObject(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->Parent())
        for (auto& c : o->Components())
            if (c->IsActiveAndEnabled() && Handles<H>(*c)) return o;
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
        if (c->IsActiveAndEnabled() && Handles<H>(*c)) {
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
