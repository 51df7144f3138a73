/*
 * Maintains the scene tree: ownership, sibling order, component attachment and a cached active
 * flag per object. Each object is owned by its parent's child list or by the world's root list,
 * and moves pass that ownership along. RefreshActive pushes a changed flag down the tree, while
 * SetActive and SetParent compare the flag before and after and run the lifecycle hooks only if it
 * flipped.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/world.h"

namespace engine {

thread_local uint64_t SceneObject::uiHierarchyChanges = 0;

SceneObject::SceneObject(World& w, std::string objectName)
    : world(&w), name(std::move(objectName)), transform(life) {
    // The transform is a member and does not pass through Attach, so the links Attach gives other
    // components are set here.
    transform.object = this;
    transform.objectActive = &activeInHierarchy;
    transform.typeId = typeid(Transform);
}

SceneObject::~SceneObject() {
    // One the world destroyed has ended with its components already; one let go unbuilt has not.
    if (!life->alive) return;
    End();
    for (auto& c : components) c->life->alive = false;
}

void SceneObject::WatchedChanged(void* field, ActiveInput input) {
    // The fields are plain members of the object, at fixed places in it. The object has no
    // base class and nothing virtual of its own, so the places are those offsetof gives.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    size_t offset = 0;
    switch (input) {
        case ActiveInput::Self: offset = offsetof(SceneObject, activeSelf); break;
        case ActiveInput::Building: offset = offsetof(SceneObject, building); break;
        case ActiveInput::Destroying: offset = offsetof(SceneObject, destroying); break;
        case ActiveInput::Parent: offset = offsetof(SceneObject, parent); break;
    }
#pragma GCC diagnostic pop
    // Steps back from the field's address to the object holding it, so `input` must name the very
    // field that was passed.
    SceneObject& object = *reinterpret_cast<SceneObject*>(static_cast<char*>(field) - offset);
    if (input == ActiveInput::Parent) object.transform.up = object.parent ? &object.parent->transform : nullptr;
    object.RefreshActive();
}

void SceneObject::RefreshActive() {
    const SceneObject* up = parent;
    // The parent's cached flag already sums up everything above it, so one step up is enough.
    const bool now = activeSelf && !building && !destroying && (!up || up->activeInHierarchy);
    // Children depend on this object only through this flag, so if it stands still the subtree
    // needs no visit. The flag must be stored before the loop, since each child reads it.
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    for (auto& child : children) child->RefreshActive();
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) return;
    const bool was = ActiveInHierarchy();
    activeSelf = value;
    const bool now = ActiveInHierarchy();
    // Switching an object on under an inactive parent runs no hooks; Activate reaches it when the
    // parent comes on. For a destroying object the hooks still owed belong to RunDestroyHooks.
    if (was == now || destroying) return;
    if (now) {
        ComponentLifecycle::Activate(*this);
    } else {
        ComponentLifecycle::Deactivate(*this);
    }
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent && (newParent == this || newParent->IsDescendantOf(this))) {
        Log::Error("SetParent: '" + Path() + "' cannot become a child of its own descendant");
        return;
    }
    // The world pose has to be read while the old parent chain is still in place.
    const glm::vec3 worldPosition = transform.Position();
    const glm::quat worldRotation = transform.Rotation();
    const glm::vec3 worldScale = transform.LossyScale();
    const bool was = ActiveInHierarchy();
    // Asked before the move, so that leaving a UI tree counts as well as entering one.
    if (InUiTree() || (newParent && newParent->InUiTree())) ++uiHierarchyChanges;

    ++parentChanges;
    // From here until it is handed on below, `self` is the object's only owner.
    std::unique_ptr<SceneObject> self = world->ReleaseFromParent(this);
    if (newParent) {
        parent = newParent;
        newParent->children.push_back(std::move(self));
    } else {
        world->TakeRoot(std::move(self));
    }
    transform.MarkWorldChanged();

    if (worldPositionStays) {
        transform.SetPosition(worldPosition);
        transform.SetRotation(worldRotation);
        const glm::vec3 parentScale = newParent ? newParent->GetTransform().LossyScale() : glm::vec3(1);
        glm::vec3 local = worldScale;
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. On an axis where
        // the parent's scale is 0 the world value is kept, avoiding a division by zero.
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] != 0) local[i] = worldScale[i] / parentScale[i];
        transform.SetLocalScale(local);
    }

    // Hooks come last, so they see the new parent and the final pose.
    const bool now = ActiveInHierarchy();
    if (destroying || was == now) return;
    if (now) {
        ComponentLifecycle::Activate(*this);
    } else {
        ComponentLifecycle::Deactivate(*this);
    }
}

size_t SceneObject::SiblingIndex() const {
    if (parent) {
        for (size_t i = 0; i < parent->children.size(); ++i)
            if (parent->children[i].get() == this) return i;
        return 0;
    }
    for (size_t i = 0; i < world->roots.size(); ++i)
        if (world->roots[i].get() == this) return i;
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
    auto& list = parent ? parent->children : world->roots;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    // Ownership is taken out first, because erasing a filled pointer would delete the object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    // The index counts places after the removal: in A, B, C, moving A to 1 gives B, A, C. Larger
    // values, such as SIZE_MAX, clamp to the end.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    if (InUiTree()) ++uiHierarchyChanges;
}

bool SceneObject::InUiTree() const {
    for (const SceneObject* o = this; o; o = o->parent)
        if (o->shapesUi) return true;
    return false;
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent; o; o = o->parent)
        if (o == ancestor) return true;
    return false;
}

// Walks the path one part at a time, starting from this object; an empty path gives the object
// itself.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* node = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" finds the same object as "a/b".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            node = node->parent;
            if (!node) return nullptr;
            continue;
        }
        const SceneObject* next = nullptr;
        // The first match in sibling order is taken for good: if it lacks the next part, a later
        // sibling of the same name is not tried.
        for (auto& child : node->children)
            if (child->name == part && !child->destroying) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<SceneObject*>(node);
}

std::string SceneObject::Path() const {
    std::string path = name;
    for (const SceneObject* o = parent; o; o = o->parent) path = o->name + "/" + path;
    return path;
}

Component* SceneObject::AddComponentByName(std::string_view typeName) {
    const ComponentType* type = ComponentRegistry::Global().Find(typeName);
    if (!type) {
        Log::Error("AddComponent: no component type named '" + std::string(typeName) + "'");
        return nullptr;
    }
    return Attach(type->create(), type->type);
}

Component* SceneObject::Attach(std::unique_ptr<Component> component, std::type_index type) {
    Component* raw = component.get();
    // These links must be in place before Wake, whose hooks may already use the object.
    raw->object = this;
    raw->objectActive = &activeInHierarchy;
    raw->typeId = type;
    // Room for a few at the first: an object of a template has one to four.
    if (components.capacity() == 0) components.reserve(4);
    components.push_back(std::move(component));
    cachedRect.known = cachedCanvas.known = false;
    shapesUi = shapesUi || raw->ShapesUi();
    // A component added during destruction is owned and marked but never woken, so it gets no
    // OnCreated and later owes no OnDestroyed.
    if (destroying) {
        raw->destroying = true;
        return raw;
    }
    // On an inactive object Wake returns at once, and OnCreated waits until Activate.
    ComponentLifecycle::Wake(*raw);
    return raw;
}

}  // namespace engine
