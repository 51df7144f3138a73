// engine/scene/scene_object.h — a named node of the scene: active flag, layer, parent,
// ordered children (the last draws on top), a transform and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class World;
class RectTransform;
class Canvas;

class SceneObject {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& GetWorld() const { return *world; }
    const std::shared_ptr<LifeToken>& Life() const { return life; }
    // How many objects have ended (been destroyed) on this thread so far: a handle to one
    // checked since this last moved still names a live object, without asking its token.
    static uint64_t EndedCount() { return endedCount; }

    const std::string& Name() const { return name; }
    void SetName(std::string_view value) { name.assign(value); }
    int Layer() const { return layer; }
    void SetLayer(int value) { layer = value; }

    bool ActiveSelf() const { return activeSelf; }
    // Active itself and every parent active (none still being built or already dying). Kept
    // up to date as those change: every component asks it of its object several times a frame.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Asks the cache for the flag ahead of a walk over many objects' components.
    void PrefetchActive() const { __builtin_prefetch(&activeInHierarchy); }
    void SetActive(bool value);

    // Marked by World::Destroy; it goes at the end of the frame.
    bool IsDestroying() const { return destroying; }

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }

    // ---- hierarchy ----
    SceneObject* Parent() const { return parent; }
    // nullptr makes it a root object. Keeps the world pose unless told otherwise.
    void SetParent(SceneObject* newParent, bool worldPositionStays = true);
    size_t ChildCount() const { return children.size(); }
    SceneObject* Child(size_t index) const { return index < children.size() ? children[index].get() : nullptr; }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsDescendantOf(const SceneObject* ancestor) const;
    // Slash path below this object ("Bullet/Text"); inactive children are found too.
    SceneObject* Find(std::string_view path) const;
    // The component T of the object at that path; nullptr when either is missing.
    template <class T>
    T* Find(std::string_view path) const {
        SceneObject* found = Find(path);
        return found ? found->GetComponent<T>() : nullptr;
    }
    // Slash path from the root of the scene down to this object.
    std::string Path() const;

    // Counts the changes of parent and of sibling order on this thread, in any world, that
    // touch a UI tree (an object with a rectangle or canvas, or under one, moved or moved
    // under): what keeps UI objects in hierarchy order (the drawing order) makes it again when
    // this moves. A 3D object taken from a pool or a sound put last does not count.
    static uint64_t UiHierarchyChanges() { return uiHierarchyChanges; }
    // Counts every change of parent on this thread: what walks a tree while hooks run asks
    // whether an object may have come into it meanwhile.
    static uint64_t ParentChanges() { return parentChanges; }

    // ---- components ----
    template <class T>
    T* AddComponent() {
        auto component = std::make_unique<T>();
        T* raw = component.get();
        Attach(std::move(component), typeid(T));
        return raw;
    }
    // Attaches a component of a registered type; nullptr (and an error) for an unknown name.
    Component* AddComponentByName(std::string_view typeName);
    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<T, Transform>) {
            return const_cast<Transform*>(&transform);
        } else if constexpr (std::is_same_v<T, RectTransform>) {
            return Cached<T>(cachedRect);
        } else if constexpr (std::is_same_v<T, Canvas>) {
            return Cached<T>(cachedCanvas);
        } else {
            return FindComponent<T>();
        }
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : components)
            if (!c->destroying)
                if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        return found;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (auto& child : children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent)
            if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Attaches an already-made component (used by templates and by AddComponent).
    Component* Attach(std::unique_ptr<Component> component, std::type_index type);

private:
    friend class World;
    friend class ComponentLifecycle;
    friend class ObjectBuilder;

    SceneObject(World& world, std::string name);

    template <class T>
    T* FindComponent() const {
        for (auto& c : components)
            if (!c->destroying)
                if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        return nullptr;
    }
    // The UI asks for an object's RectTransform and Canvas thousands of times a frame: each is
    // looked up once and kept until a component is attached or the one kept is destroyed.
    struct CachedComponent {
        Ref<Component> found;
        bool known = false;
    };
    template <class T>
    T* Cached(CachedComponent& cache) const {
        if (!cache.known || (cache.found.Token() && !cache.found.Get())) {
            cache.found = Ref<Component>(FindComponent<T>());
            cache.known = true;
        }
        Component* c = cache.found.Get();
        if (c && c->destroying) return FindComponent<T>();
        return static_cast<T*>(c);
    }

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : components)
            if (!c->destroying)
                if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        for (auto& child : children) child->template CollectInChildren<T>(found, includeInactive);
    }

    World* world;
    std::shared_ptr<LifeToken> life = MakeLifeToken();
    std::string name;
    int layer = 0;
    // The four fields ActiveInHierarchy is made from: writing one works the flag out again for
    // this object and, where it changed, for the objects below. A new parent is told to the
    // transform too.
    enum class ActiveInput { Self, Building, Destroying, Parent };
    template <class T, ActiveInput Input>
    class Watched {
    public:
        Watched(T v) : value(v) {}
        Watched(const Watched&) = delete;
        Watched& operator=(const Watched& other) { return *this = other.value; }
        Watched& operator=(T v) {
            if (value != v) {
                value = v;
                WatchedChanged(this, Input);
            }
            return *this;
        }
        operator T() const { return value; }
        T operator->() const { return value; }

    private:
        T value;
    };
    Watched<bool, ActiveInput::Self> activeSelf = true;
    // Being filled from a template; no hooks run until it is done.
    Watched<bool, ActiveInput::Building> building = false;
    Watched<bool, ActiveInput::Destroying> destroying = false;
    bool survivesLoad = false;
    Watched<SceneObject*, ActiveInput::Parent> parent = nullptr;
    bool activeInHierarchy = true;
    bool shapesUi = false;  // a component of its own shapes a UI tree
    // A watched field changed; `field` is where it lies in its object.
    static void WatchedChanged(void* field, ActiveInput input);
    // Works the flag out from this object's fields and its parent's flag; on a change, the
    // children's too. Every child's flag is up to date with its parent's, so where one does
    // not change, nothing below it does either.
    void RefreshActive();
    static inline thread_local uint64_t endedCount = 0;
    // Marks its handles empty.
    void End() {
        if (life->alive) ++endedCount;
        life->alive = false;
    }
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    mutable CachedComponent cachedRect, cachedCanvas;
    Transform transform;

    // Whether it, or an object above it, carries a component that shapes a UI tree.
    bool InUiTree() const;

    static thread_local uint64_t uiHierarchyChanges;
    static inline thread_local uint64_t parentChanges = 0;
};

template <class T>
T* Component::GetComponent() const {
    return object->GetComponent<T>();
}
template <class T>
T* Component::AddComponent() {
    return object->AddComponent<T>();
}

}  // namespace engine
