#include "engine/scene/lifecycle.h"

#include <memory>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

void ComponentLifecycle::Wake(Component& c) {
    SceneObject& object = c.Object();
    if (c.destroying || !object.ActiveInHierarchy()) return;
    if (!c.created) {
        c.created = true;
        object.GetWorld().Register(&c);
        c.OnCreated();
    }
    if (c.enabled && !c.liveEnabled && !c.destroying && object.ActiveInHierarchy()) {
        c.liveEnabled = true;
        object.GetWorld().Unpark(&c);
        c.OnEnabled();
    }
}

namespace {

// The children of an object as they were when its (de)activation began: hooks may add, move or
// destroy children meanwhile. One list per depth of the walk, kept from call to call, so
// switching objects on and off in a steady frame allocates nothing.
//
// The list holds plain pointers: touching each child's token to make a handle is what a pooled
// zombie's hundred parts would cost every time it is shown. An object is freed only after it
// has ended (SceneObject::EndedCount moves first), so while that count stands still every
// pointer is good; once it has moved, a child is trusted only if it is still among its parent's
// children, which is what the walk asks of it anyway.
class ChildrenSnapshot {
public:
    explicit ChildrenSnapshot(const SceneObject& parent)
        : list(Borrow()), parent(parent), endedAtStart(SceneObject::EndedCount()) {
        for (size_t i = 0; i < parent.ChildCount(); ++i) list.push_back(parent.Child(i));
    }
    ~ChildrenSnapshot() {
        list.clear();
        --depth;
    }
    ChildrenSnapshot(const ChildrenSnapshot&) = delete;
    ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;

    size_t Size() const { return list.size(); }
    // The child at `i` if it is still a child of the parent, else nullptr.
    SceneObject* At(size_t i) const {
        SceneObject* child = list[i];
        if (SceneObject::EndedCount() == endedAtStart) return child->Parent() == &parent ? child : nullptr;
        for (size_t k = 0; k < parent.ChildCount(); ++k)
            if (parent.Child(k) == child) return child;
        return nullptr;
    }

private:
    static std::vector<SceneObject*>& Borrow() {
        // Lists by pointer: growing the outer list must not move the ones in use further up.
        if (levels.size() <= depth) levels.push_back(std::make_unique<std::vector<SceneObject*>>());
        return *levels[depth++];
    }
    static inline thread_local std::vector<std::unique_ptr<std::vector<SceneObject*>>> levels;
    static inline thread_local size_t depth = 0;

    std::vector<SceneObject*>& list;
    const SceneObject& parent;
    uint64_t endedAtStart;
};

}  // namespace

void ComponentLifecycle::Activate(SceneObject& object) {
    // Hooks may add components or children, or switch this object off again.
    for (size_t i = 0; i < object.components.size(); ++i) {
        if (!object.ActiveInHierarchy()) return;
        Wake(*object.components[i]);
    }
    ChildrenSnapshot kids(object);
    for (size_t i = 0; i < kids.Size(); ++i) {
        SceneObject* child = kids.At(i);
        if (!child || !child->activeSelf) continue;
        if (!object.ActiveInHierarchy()) return;
        Activate(*child);
    }
}

void ComponentLifecycle::Deactivate(SceneObject& object) {
    World& world = object.GetWorld();
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component& c = *object.components[i];
        if (c.hasRoutines) world.GetRoutines().StopOwner(&c);
        if (c.liveEnabled) {
            c.liveEnabled = false;
            world.WakeFrameHook(&c);
            c.OnDisabled();
        }
    }
    ChildrenSnapshot kids(object);
    for (size_t i = 0; i < kids.Size(); ++i) {
        SceneObject* child = kids.At(i);
        if (child && child->activeSelf && !child->ActiveInHierarchy()) Deactivate(*child);
    }
}

bool ComponentLifecycle::RunDestroyHooks(Component& c) {
    bool ran = false;
    c.destroying = true;
    if (c.liveEnabled) {
        c.liveEnabled = false;
        c.OnDisabled();
        ran = true;
    }
    if (c.created && !c.destroyHookDone) {
        c.destroyHookDone = true;
        c.OnDestroyed();
        ran = true;
    }
    return ran;
}

bool ComponentLifecycle::RunDestroyHooks(SceneObject& object) {
    bool ran = false;
    object.destroying = true;
    // Disable the whole tree first, then destroy it, as a scene unload does. The lists' room is
    // kept from call to call (a hook that destroys at once comes back here with fresh ones).
    static thread_local std::vector<SceneObject*> keptOrder, keptStack;
    std::vector<SceneObject*> order = std::move(keptOrder);
    std::vector<SceneObject*> stack = std::move(keptStack);
    order.clear();
    stack.assign(1, &object);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroying = true;
        order.push_back(o);
        for (size_t i = o->children.size(); i-- > 0;) stack.push_back(o->children[i].get());
    }
    for (SceneObject* o : order)
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component& c = *o->components[i];
            c.destroying = true;
            if (c.liveEnabled) {
                c.liveEnabled = false;
                c.OnDisabled();
                ran = true;
            }
        }
    for (SceneObject* o : order)
        for (size_t i = 0; i < o->components.size(); ++i) ran |= RunDestroyHooks(*o->components[i]);
    keptOrder = std::move(order);
    keptStack = std::move(stack);
    return ran;
}

}  // namespace engine
