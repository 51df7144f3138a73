/*
 * Keeps one process-wide list of component types, searched linearly by name or by C++ type, and
 * turns reference paths into objects. Add creates entries, and both lookups hand out pointers to
 * those same entries, or null for an unknown key.
 */
#include "engine/scene/component_registry.h"

#include "engine/scene/world.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType* ComponentRegistry::Add(const std::string& name, std::type_index type,
                                      std::function<std::unique_ptr<Component>()> create) {
    for (auto& t : types) {
        if (t->name == name) {
            // The same name with the same type returns the existing entry and ignores the new
            // factory.
            if (t->type != type) throw std::logic_error("component type name registered twice: " + name);
            return t.get();
        }
    }
    auto entry = std::make_unique<ComponentType>();
    entry->name = name;
    entry->type = type;
    entry->create = std::move(create);
    // Entries are held by pointer, so growing the list leaves pointers already handed out valid.
    types.push_back(std::move(entry));
    return types.back().get();
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (auto& t : types)
        if (t->name == name) return t.get();
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    for (auto& t : types)
        if (t->type == type) return t.get();
    return nullptr;
}

SceneObject* ResolveReferencePath(SceneObject* root, const std::string& path) {
    if (!root) return nullptr;
    if (path.empty() || path == ".") return root;
    if (path.front() == '/') return root->GetWorld().Find(std::string_view(path).substr(1));
    return root->Find(path);
}

}  // namespace engine
