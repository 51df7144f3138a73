// engine/scene/component_registry.h — type name → factory and settable fields, so templates
// can attach components by name and set their template fields ("WeaponID", "maxCount"), and
// so a live object can be copied with its components.
//
//   ComponentRegistry::Global().Register<Spawner>("Spawner")
//       .Field("interval", &Spawner::interval)
//       .Field("template", &Spawner::templatePath);
//
// A field holds a number, bool, text, GLM vector, enum, vector of these, or a reference
// (Ref<SceneObject>, Ref<SomeComponent>). Numbers are checked against the field's type: an int
// or enum field takes only a whole number it can hold (3.0 reads as 3; 2.5 and 2147483648 are
// errors). In a template a reference is a slash path from the
// object that holds the component ("" is that object, ".." its parent; a leading "/" starts at
// the scene root), so a template's paths still hold when it is nested in another.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/json_glm.h"
#include "engine/core/json_number.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

// What setting a field from a template needs: where relative references start (the object
// holding the component), and the list of references to resolve once the whole tree exists.
struct FieldLoadContext {
    SceneObject* root = nullptr;
    std::vector<std::function<void()>>* deferred = nullptr;
};

// Source → copy, for every object of a copied tree; references inside the tree follow the copy.
struct CopyMap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

// Resolves a template reference path to an object; nullptr when nothing is there.
SceneObject* ResolveReferencePath(SceneObject* root, const std::string& path);

template <class T>
inline constexpr bool isRef = false;
template <class T>
inline constexpr bool isRef<Ref<T>> = true;

// Field types whose value a template's copies can share: read from the JSON once, then set on
// each copy as it is. A reference is resolved per copy, and other codecs (a clip) may do more
// per object than convert, so they read their JSON each time.
template <class M>
inline constexpr bool fieldReadOnce = std::is_arithmetic_v<M> || std::is_enum_v<M> || std::is_same_v<M, std::string>;
template <glm::length_t L, class E, glm::qualifier Q>
inline constexpr bool fieldReadOnce<glm::vec<L, E, Q>> = true;
template <class E, glm::qualifier Q>
inline constexpr bool fieldReadOnce<glm::qua<E, Q>> = true;
template <class M>
inline constexpr bool fieldReadOnce<std::vector<M>> = fieldReadOnce<M>;

template <class M, class = void>
struct FieldCodec {
    static void Load(M& member, const nlohmann::json& value, FieldLoadContext&) { member = value.get<M>(); }
    static nlohmann::json Save(const M& member) { return member; }
    static void Copy(const M& from, M& to, const CopyMap&) { to = from; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<isJsonNumberType<M>>> {
    static void Load(M& member, const nlohmann::json& value, FieldLoadContext&) { member = ReadJsonNumber<M>(value); }
    static nlohmann::json Save(const M& member) { return member; }
    static void Copy(const M& from, M& to, const CopyMap&) { to = from; }
};

template <class M>
struct FieldCodec<std::vector<M>> {
    static void Load(std::vector<M>& member, const nlohmann::json& value, FieldLoadContext& ctx) {
        if (!value.is_array()) throw nlohmann::json::type_error::create(302, "expected an array", &value);
        member.clear();
        member.resize(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            try {
                FieldCodec<M>::Load(member[i], value[i], ctx);
            } catch (const nlohmann::json::exception& e) {
                throw nlohmann::json::type_error::create(
                    302, "element " + std::to_string(i) + ": " + JsonErrorReason(e), &value);
            }
        }
    }
    static nlohmann::json Save(const std::vector<M>& member) {
        nlohmann::json out = nlohmann::json::array();
        for (auto& m : member) out.push_back(FieldCodec<M>::Save(m));
        return out;
    }
    static void Copy(const std::vector<M>& from, std::vector<M>& to, const CopyMap& map) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldCodec<M>::Copy(from[i], to[i], map);
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static void Load(Ref<T>& member, const nlohmann::json& value, FieldLoadContext& ctx) {
        if (value.is_null()) {
            member.Reset();
            return;
        }
        Defer(member, value.get<std::string>(), ctx);
    }
    // Resolves `path` into `member` once the tree being built exists.
    static void Defer(Ref<T>& member, std::string path, FieldLoadContext& ctx) {
        SceneObject* root = ctx.root;
        Ref<T>* target = &member;
        ctx.deferred->push_back([target, root, path = std::move(path)] {
            SceneObject* found = ResolveReferencePath(root, path);
            if constexpr (std::is_same_v<T, SceneObject>) {
                *target = Ref<T>(found);
            } else if constexpr (std::is_same_v<T, Transform>) {
                *target = Ref<T>(found ? &found->GetTransform() : nullptr);
            } else {
                *target = Ref<T>(found ? found->GetComponent<T>() : nullptr);
            }
        });
    }
    static nlohmann::json Save(const Ref<T>& member) {
        T* target = member.Get();
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return target->Path();
        } else {
            return target->Object().Path();
        }
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CopyMap& map) {
        T* target = from.Get();
        to = from;
        if (!target) return;
        if constexpr (std::is_same_v<T, SceneObject>) {
            if (auto it = map.objects.find(target); it != map.objects.end()) to = Ref<T>(it->second);
        } else if constexpr (std::is_same_v<T, Transform>) {
            if (auto it = map.objects.find(&target->Object()); it != map.objects.end())
                to = Ref<T>(&it->second->GetTransform());
        } else {
            if (auto it = map.components.find(target); it != map.components.end())
                to = Ref<T>(dynamic_cast<T*>(it->second));
        }
    }
};

// A field's value as a template holds it, read once, set on a component of each copy.
using FieldSetter = std::function<void(Component&, FieldLoadContext&)>;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, FieldLoadContext&)> load;
    // Reads a value as `load` does, throwing as it does, into what sets it without reading the
    // JSON again; empty for a field read from its JSON each time.
    std::function<FieldSetter(const nlohmann::json&)> prepare;
    std::function<nlohmann::json(const Component&)> save;
    std::function<void(const Component&, Component&, const CopyMap&)> copy;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view fieldName) const {
        for (auto& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
};

class ComponentRegistry {
public:
    static ComponentRegistry& Global();

    template <class T>
    class Builder {
    public:
        explicit Builder(ComponentType* t) : type(t) {}
        template <class M, class Owner>
        Builder& Field(std::string name, M Owner::*member) {
            static_assert(std::is_base_of_v<Owner, T>);
            for (auto& f : type->fields)
                if (f.name == name) return *this;  // registering twice keeps the first
            FieldInfo info;
            info.name = std::move(name);
            info.load = [member](Component& c, const nlohmann::json& value, FieldLoadContext& ctx) {
                FieldCodec<M>::Load(static_cast<T&>(c).*member, value, ctx);
            };
            if constexpr (fieldReadOnce<M>) {
                info.prepare = [member](const nlohmann::json& value) -> FieldSetter {
                    M read{};
                    FieldLoadContext none;
                    FieldCodec<M>::Load(read, value, none);
                    return [member, read = std::move(read)](Component& c, FieldLoadContext&) {
                        static_cast<T&>(c).*member = read;
                    };
                };
            } else if constexpr (isRef<M>) {
                info.prepare = [member](const nlohmann::json& value) -> FieldSetter {
                    if (value.is_null())
                        return [member](Component& c, FieldLoadContext&) { (static_cast<T&>(c).*member).Reset(); };
                    return [member, path = value.get<std::string>()](Component& c, FieldLoadContext& ctx) {
                        FieldCodec<M>::Defer(static_cast<T&>(c).*member, path, ctx);
                    };
                };
            }
            info.save = [member](const Component& c) {
                return FieldCodec<M>::Save(static_cast<const T&>(c).*member);
            };
            info.copy = [member](const Component& from, Component& to, const CopyMap& map) {
                FieldCodec<M>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, map);
            };
            type->fields.push_back(std::move(info));
            return *this;
        }

        // A number field that takes only values from `lowest` to `highest`: what a template may
        // set without making the game unplayable (a pool's size).
        template <class M, class Owner>
            requires(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>)
        Builder& Field(std::string name, M Owner::*member, M lowest, M highest) {
            Field(name, member);
            for (auto& f : type->fields)
                if (f.name == name) {
                    const auto read = [lowest, highest](const nlohmann::json& value) {
                        const M number = ReadJsonNumber<M>(value);
                        if (number < lowest || number > highest)
                            throw nlohmann::json::out_of_range::create(
                                406, value.dump() + " is out of range (" + std::to_string(lowest) + " to " +
                                         std::to_string(highest) + ")", &value);
                        return number;
                    };
                    f.load = [member, read](Component& c, const nlohmann::json& value, FieldLoadContext&) {
                        static_cast<T&>(c).*member = read(value);
                    };
                    f.prepare = [member, read](const nlohmann::json& value) -> FieldSetter {
                        return [member, number = read(value)](Component& c, FieldLoadContext&) {
                            static_cast<T&>(c).*member = number;
                        };
                    };
                }
            return *this;
        }

        // A field read and written through operations of the component (what it must do when
        // set, or what a copy must read, is more than the member holds).
        template <class V>
        Builder& Property(std::string name, V (T::*get)() const, void (T::*set)(const V&)) {
            static_assert(!isRef<V>, "a reference is set once the tree exists: register it as a Field");
            for (auto& f : type->fields)
                if (f.name == name) return *this;
            FieldInfo info;
            info.name = std::move(name);
            info.load = [set](Component& c, const nlohmann::json& value, FieldLoadContext& ctx) {
                V read{};
                FieldCodec<V>::Load(read, value, ctx);  // checked as a member field is
                (static_cast<T&>(c).*set)(read);
            };
            if constexpr (fieldReadOnce<V>)
                info.prepare = [set](const nlohmann::json& value) -> FieldSetter {
                    V read{};
                    FieldLoadContext none;
                    FieldCodec<V>::Load(read, value, none);
                    return [set, read = std::move(read)](Component& c, FieldLoadContext&) { (static_cast<T&>(c).*set)(read); };
                };
            info.save = [get](const Component& c) { return nlohmann::json((static_cast<const T&>(c).*get)()); };
            info.copy = [get, set](const Component& from, Component& to, const CopyMap&) {
                (static_cast<T&>(to).*set)((static_cast<const T&>(from).*get)());
            };
            type->fields.push_back(std::move(info));
            return *this;
        }

    private:
        ComponentType* type;
    };

    // Registers T under `name` (again: the same entry comes back to add fields to).
    template <class T>
    Builder<T> Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentType* entry = Add(name, typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
        return Builder<T>(entry);
    }
    // A derived type inherits the fields its base registered.
    template <class T, class Base>
    Builder<T> RegisterDerived(std::string name) {
        Builder<T> builder = Register<T>(name);
        if (const ComponentType* base = Find(typeid(Base))) {
            ComponentType* entry = const_cast<ComponentType*>(Find(typeid(T)));
            for (auto& f : base->fields)
                if (!entry->FindField(f.name)) entry->fields.push_back(f);
        }
        return builder;
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;

private:
    ComponentType* Add(const std::string& name, std::type_index type,
                       std::function<std::unique_ptr<Component>()> create);
    std::vector<std::unique_ptr<ComponentType>> types;
};

}  // namespace engine
