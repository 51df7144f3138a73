#include "engine/res/templates.h"

#include <algorithm>
#include <set>

#include "engine/platform/log.h"
#include "engine/res/assets.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/json_glm.h"
#include "engine/scene/json_number.h"
#include "engine/scene/layers.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

using namespace std::string_view_literals;

using nlohmann::json;

const std::set<std::string, std::less<>> nodeKeys = {"name",  "active",   "layer",    "position", "rotation",
                                                     "scale", "components", "children", "template", "overrides",
                                                     "comment"};
const std::set<std::string, std::less<>> overrideKeys = {"path",  "name",     "active",    "layer",
                                                         "position", "rotation", "scale", "components"};

[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw AssetError(file + ": " + where + ": " + what);
}

std::string NodeName(const json& node) {
    if (node.is_object() && node.contains("name") && node["name"].is_string()) return node["name"].get<std::string>();
    return "(unnamed)";
}

void CheckKeys(const json& node, const std::set<std::string, std::less<>>& allowed, const std::string& file,
               const std::string& where) {
    if (!node.is_object()) Fail(file, where, "expected an object");
    for (auto& [key, value] : node.items())
        if (!allowed.contains(key)) Fail(file, where, "unknown key '" + key + "'");
}

const json* FindChildNode(const json& node, std::string_view path) {
    const json* current = &node;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const json* next = nullptr;
        if (current->contains("children"))
            for (auto& child : (*current)["children"])
                if (NodeName(child) == part) {
                    next = &child;
                    break;
                }
        if (!next) return nullptr;
        current = next;
    }
    return current;
}

json* FindChildNode(json& node, std::string_view path) {
    return const_cast<json*>(FindChildNode(static_cast<const json&>(node), path));
}

// The first component entry of a type in a node's list; nullptr when it has none.
const json* FindComponentEntry(const json& node, std::string_view type) {
    if (auto list = node.find("components"); list != node.end() && list->is_array())
        for (auto& c : *list)
            if (c.is_object())
                if (auto t = c.find("type"); t != c.end() && t->is_string() && t->get_ref<const std::string&>() == type)
                    return &c;
    return nullptr;
}

void ApplyOverride(json& root, const json& entry, const std::string& file, const std::string& where) {
    CheckKeys(entry, overrideKeys, file, where);
    const std::string path = entry.value("path", "");
    json* target = FindChildNode(root, path);
    if (!target) Fail(file, where, "override path '" + path + "' names no object of the template");
    for (const char* key : {"name", "active", "layer", "position", "rotation", "scale"})
        if (entry.contains(key)) (*target)[key] = entry[key];
    if (!entry.contains("components")) return;
    if (!entry["components"].is_object()) Fail(file, where, "override 'components' must map a type to fields");
    for (auto& [type, fields] : entry["components"].items()) {
        json* component = nullptr;
        if (target->contains("components"))
            for (auto& c : (*target)["components"])
                if (c.value("type", "") == type) {
                    component = &c;
                    break;
                }
        if (!component)
            Fail(file, where, "override names no component '" + type + "' on '" + (path.empty() ? "." : path) + "'");
        if (!fields.is_object()) Fail(file, where, "override of '" + type + "' must be an object of fields");
        for (auto& [field, value] : fields.items()) (*component)[field] = value;
    }
}

// Out of line: see ExpandNode.
[[gnu::noinline]] void ApplyOverrides(json& result, const json& node, const std::string& file) {
    const std::string where = "object '" + NodeName(node) + "'";
    for (auto& entry : node["overrides"]) ApplyOverride(result, entry, file, where);
}

}  // namespace

// A node of a scene file as it will be built: `base` is what its own part, components and
// (when `baseChildren`) children are built from, a loaded template's root or the node itself;
// the node naming a template (`user`) puts its root keys and components on top, and its
// children (`extra`) come after the template's. `overrides` are the node's, each with the
// object of the template it changes.
struct BuildPlan {
    const json* base = nullptr;
    bool baseChildren = true;
    const json* user = nullptr;
    std::vector<BuildPlan> extra;
    std::vector<std::pair<const json*, const json*>> overrides;  // target in base's tree, entry
    std::shared_ptr<const Template> keep;  // the template base lies in
};

std::shared_ptr<const Template> Templates::Load(std::string_view path) {
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto file = assets.Locate(path, {".json"});
    origin = file ? file->string() : std::string(path);
    return Load(path, 1);
}

std::shared_ptr<const Template> Templates::Load(std::string_view path, int depth) {
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto source = assets.LoadJson(path);
    if (!source) return nullptr;
    auto file = assets.Locate(path, {".json"});
    auto result = std::make_shared<Template>();
    result->path = std::string(path);
    result->file = file ? file->string() : std::string(path);
    for (const Loading& outer : loading)
        if (outer.path == result->path)
            throw AssetError(result->file + ": the template includes itself through nested templates (" +
                             Chain(result->path) + ")");

    loading.push_back(Loading{result->path, depth, 1, ""});
    struct Done {
        std::vector<Loading>& loading;
        ~Done() { loading.pop_back(); }
    } done{loading};
    result->root = ExpandNode(*source, result->file, depth);
    const Loading& measured = loading.back();
    result->height = measured.deepestObject - depth + 1;
    result->nesting = measured.nesting;
    result->deepestNested = measured.deepestNested;
    cache.emplace(std::string(path), result);
    return result;
}

json Templates::Expand(const json& node, const std::string& file) {
    origin = file;
    return ExpandNode(node, file, 1);
}

void Templates::FailNesting(const std::string& what, const std::string& next) const {
    // A fault of the whole chain: named by the file that was asked for, with the chain.
    throw AssetError(origin + ": " + what + " (" + Chain(next) + ")");
}

std::string Templates::Chain(const std::string& next) const {
    std::vector<std::string> chain;
    for (const Loading& outer : loading) chain.push_back(outer.path);
    // Below a template loaded before, the chain goes on through its deepest nested ones.
    for (std::string path = next; !path.empty() && chain.size() <= static_cast<size_t>(maxTemplateNesting) + 1;) {
        chain.push_back(path);
        auto it = cache.find(path);
        path = it == cache.end() ? std::string() : it->second->deepestNested;
    }
    std::string text;
    for (size_t i = 0; i < chain.size(); ++i) {
        // A long chain shows its ends: where it starts and where it passed the limit.
        if (chain.size() > 8 && i == 3) {
            text += " -> ...";
            i = chain.size() - 4;
            continue;
        }
        text += (i == 0 ? "" : " -> ") + chain[i];
    }
    return text;
}

std::shared_ptr<const Template> Templates::UseTemplate(const std::string& path, int depth, const std::string& file,
                                                       const std::string& where) {
    const std::string nestingLimit = "templates nest deeper than " + std::to_string(maxTemplateNesting);
    std::shared_ptr<const Template> nested;
    if (auto it = cache.find(path); it != cache.end()) {
        nested = it->second;
    } else {
        if (loading.size() >= static_cast<size_t>(maxTemplateNesting)) FailNesting(nestingLimit, path);
        nested = Load(path, depth);
        if (!nested) Fail(file, where, "no template at '" + path + "'");
    }
    // Counted the same whether the nested template was loaded just now or before.
    if (static_cast<int>(loading.size()) + nested->nesting > maxTemplateNesting) FailNesting(nestingLimit, path);
    const int deepest = depth + nested->height - 1;
    if (deepest > maxObjectDepth)
        FailNesting("objects nest deeper than " + std::to_string(maxObjectDepth) + " through templates", path);
    if (!loading.empty()) {
        Loading& outer = loading.back();
        outer.deepestObject = std::max(outer.deepestObject, deepest);
        if (nested->nesting + 1 > outer.nesting) {
            outer.nesting = nested->nesting + 1;
            outer.deepestNested = path;
        }
    }
    return nested;
}

// Only the walk down the children recurses, and it keeps its frame small: the rest of a node's
// work is done in functions of their own, because the sanitizer builds give every temporary a
// slot of its own and a frame holding all of them would need several kilobytes a level.
json Templates::ExpandNode(const json& node, const std::string& file, int depth) {
    json result = ExpandOwnPart(node, file, depth);
    if (node.contains("children")) {
        json& list = result["children"];
        if (!list.is_array()) list = json::array();
        for (auto& child : node["children"]) list.push_back(ExpandNode(child, file, depth + 1));
    }
    if (node.contains("overrides")) ApplyOverrides(result, node, file);
    return result;
}

std::unique_ptr<BuildPlan> Templates::Plan(const json& node, const std::string& file, int depth) {
    // The checks and their order are those of ExpandNode: own part, children, overrides.
    const std::string where = "object '" + NodeName(node) + "'";
    auto plan = std::make_unique<BuildPlan>();
    plan->keep = CheckOwnPart(node, file, depth, where);
    if (plan->keep) {
        plan->base = &plan->keep->root;
        plan->user = &node;
    } else {
        plan->base = &node;
        plan->baseChildren = false;  // its children are planned below
    }
    if (auto children = node.find("children"); children != node.end())
        for (auto& child : *children) {
            std::unique_ptr<BuildPlan> planned = Plan(child, file, depth + 1);
            if (!planned) return nullptr;
            plan->extra.push_back(std::move(*planned));
        }
    if (auto overrides = node.find("overrides"); overrides != node.end()) {
        for (auto& entry : *overrides) {
            CheckKeys(entry, overrideKeys, file, where);
            // A rename changes what later paths name; a path may reach the node's own
            // children. Those are expanded as written.
            if (entry.contains("name")) return nullptr;
            const json* target = FindChildNode(*plan->base, entry.value("path", ""));
            if (!target) return nullptr;
            if (auto components = entry.find("components"); components != entry.end()) {
                if (!components->is_object()) return nullptr;
                for (auto& [type, fields] : components->items())
                    if (!fields.is_object() || !FindComponentEntry(*target, type)) return nullptr;
            }
            plan->overrides.emplace_back(target, &entry);
        }
    }
    return plan;
}

json Templates::ExpandOwnPart(const json& node, const std::string& file, int depth) {
    const std::string where = "object '" + NodeName(node) + "'";
    const std::shared_ptr<const Template> used = CheckOwnPart(node, file, depth, where);
    json result;
    if (used) {
        result = used->root;
        for (const char* key : {"name", "active", "layer", "position", "rotation", "scale"})
            if (node.contains(key)) result[key] = node[key];
    } else {
        result = json::object();
        for (auto& [key, value] : node.items())
            if (key != "children" && key != "overrides" && key != "comment") result[key] = value;
        result.erase("components");
    }
    if (node.contains("components")) {
        json& list = result["components"];
        if (!list.is_array()) list = json::array();
        for (auto& c : node["components"]) list.push_back(c);
    }
    return result;
}

std::shared_ptr<const Template> Templates::CheckOwnPart(const json& node, const std::string& file, int depth,
                                                        const std::string& where) {
    if (depth > maxObjectDepth) {
        const std::string limit = "objects nest deeper than " + std::to_string(maxObjectDepth);
        if (loading.empty()) Fail(file, where, limit);
        FailNesting(limit + " through templates", "");
    }
    if (!loading.empty()) loading.back().deepestObject = std::max(loading.back().deepestObject, depth);
    CheckKeys(node, nodeKeys, file, where);
    if (node.contains("children") && !node["children"].is_array()) Fail(file, where, "'children' must be an array");
    if (node.contains("overrides")) {
        if (!node.contains("template")) Fail(file, where, "'overrides' apply only to a node with a 'template'");
        if (!node["overrides"].is_array()) Fail(file, where, "'overrides' must be an array");
    }

    std::shared_ptr<const Template> used;
    if (node.contains("template")) {
        if (!node["template"].is_string()) Fail(file, where, "'template' must be a resource path");
        used = UseTemplate(node["template"].get<std::string>(), depth, file, where);
    }
    if (node.contains("components") && !node["components"].is_array())
        Fail(file, where, "'components' must be an array");
    return used;
}

// Builds object trees with their hooks held back until the tree is complete.
class ObjectBuilder {
public:
    ObjectBuilder(World& w, std::string f) : world(w), file(std::move(f)) {}

    SceneObject* Build(const json& node, SceneObject* parent, const std::string* name = nullptr,
                       const InstanceRoot* root = nullptr) {
        return BuildTop(root ? root->name : name ? *name : ObjectName(node), parent, [&](SceneObject& top) {
            FillOwnPart(top, node);
            if (root) {
                top.activeSelf = root->active;
                top.GetTransform().SetLocalPosition(root->position);
            }
            FillChildren(top, node);
        });
    }

    // A planned node: the same tree as the node's expansion would build.
    SceneObject* Build(const BuildPlan& plan, SceneObject* parent) {
        return BuildTop(PlanName(plan), parent, [&](SceneObject& top) { FillPlan(top, plan); });
    }

    SceneObject* Copy(const SceneObject& source, SceneObject* parent) {
        SceneObject* top = world.CreateObject(source.Name(), parent);
        top->building = true;
        copyRoot = top;
        CopyMap map;
        std::vector<std::pair<const Component*, Component*>> pairs;
        CopyTree(source, *top, map, pairs);
        if (!parent) {
            top->GetTransform().SetLocalPosition(source.GetTransform().Position());
            top->GetTransform().SetLocalRotation(source.GetTransform().Rotation());
        }
        for (auto& [from, to] : pairs) {
            const ComponentType* type = ComponentRegistry::Global().Find(from->TypeId());
            for (auto& field : type->fields) field.copy(*from, *to, map);
        }
        return Finish(top);
    }

private:
    // Makes the top object, fills it and resolves its references, with its hooks held back; a
    // fault leaves nothing of the tree behind.
    template <class FillTop>
    SceneObject* BuildTop(const std::string& name, SceneObject* parent, FillTop fill) {
        SceneObject* top = world.CreateObject(name, parent);
        top->building = true;
        try {
            fill(*top);
            for (auto& resolve : deferred) resolve();
        } catch (const AssetError&) {
            Discard(top);
            throw;
        } catch (const std::exception& e) {
            Discard(top);
            throw AssetError(file + ": " + e.what());
        }
        return Finish(top);
    }

    SceneObject* Finish(SceneObject* top) {
        top->building = false;
        if (top->ActiveInHierarchy()) ComponentLifecycle::Activate(*top);
        return top;
    }

    void Discard(SceneObject* top) {
        // Nothing in the tree was created yet, so no hook is owed.
        std::unique_ptr<SceneObject> owned = world.ReleaseFromParent(top);
        owned.reset();
    }

    // Recurses down the children with a small frame; see Templates::ExpandNode.
    void Fill(SceneObject& object, const json& node) {
        FillOwnPart(object, node);
        FillChildren(object, node);
    }

    static std::string PlanName(const BuildPlan& plan) {
        // The naming node's name replaces the template's, whatever it holds.
        if (plan.user && plan.user->contains("name")) return ObjectName(*plan.user);
        return ObjectName(*plan.base);
    }

    void FillPlan(SceneObject& object, const BuildPlan& plan) {
        overrides = plan.overrides.empty() ? nullptr : &plan.overrides;
        FillOwnPart(object, *plan.base, plan.user);
        if (plan.baseChildren) FillChildren(object, *plan.base);
        overrides = nullptr;
        for (const BuildPlan& child : plan.extra) FillPlan(*world.CreateObject(PlanName(child), &object), child);
    }

    bool Targeted(const json& node) const {
        if (!overrides) return false;
        for (const auto& [target, entry] : *overrides)
            if (target == &node) return true;
        return false;
    }

    void FillChildren(SceneObject& object, const json& node) {
        if (auto children = node.find("children"); children != node.end())
            for (auto& childNode : *children) Fill(CreateChild(childNode, object), childNode);
    }

    [[gnu::noinline]] SceneObject& CreateChild(const json& node, SceneObject& parent) {
        return *world.CreateObject(ObjectName(node), &parent);
    }

    static std::string ObjectName(const json& node) {
        if (node.is_object())
            if (auto name = node.find("name"); name != node.end() && name->is_string()) return name->get<std::string>();
        return "Object";
    }

    // Where an error is, for its message only: working out the path is not free.
    static std::string Where(const SceneObject& object) { return "object '" + object.Path() + "'"; }

    // The node's pose and components; a template's root also takes the naming node's root
    // keys and components, and a node an override names its changes, as expanding would.
    [[gnu::noinline]] void FillOwnPart(SceneObject& object, const json& node, const json* user = nullptr) {
        const bool targeted = Targeted(node);
        if (!user && !targeted) {
            FillPose(object, node);
            if (auto components = node.find("components"); components != node.end())
                for (auto& entry : *components) AddComponent(object, entry);
            return;
        }
        json pose = json::object();
        const auto take = [&pose](const json& from) {
            for (const char* key : {"active", "layer", "position", "rotation", "scale"})
                if (auto it = from.find(key); it != from.end()) pose[key] = *it;
        };
        take(node);
        if (user) take(*user);
        if (targeted)
            for (const auto& [target, entry] : *overrides)
                if (target == &node) take(*entry);
        FillPose(object, pose);
        if (auto components = node.find("components"); components != node.end())
            for (auto& entry : *components) {
                json merged;
                if (targeted)
                    for (const auto& [target, change] : *overrides) {
                        if (target != &node || !change->contains("components")) continue;
                        for (auto& [type, fields] : (*change)["components"].items()) {
                            if (FindComponentEntry(node, type) != &entry) continue;
                            if (merged.is_null()) merged = entry;
                            for (auto& [field, value] : fields.items()) merged[field] = value;
                        }
                    }
                AddComponent(object, merged.is_null() ? entry : merged);
            }
        if (user)
            if (auto components = user->find("components"); components != user->end())
                for (auto& entry : *components) AddComponent(object, entry);
    }

    void FillPose(SceneObject& object, const json& node) {
        for (auto& [key, value] : node.items()) {
            // Views: their lengths are compared first, and most keys here are none of these.
            const std::string_view k = key;
            try {
                Transform& t = object.GetTransform();
                if (k == "active"sv) object.activeSelf = value.get<bool>();
                else if (k == "layer"sv) object.layer = Layers::FromJson(value);
                else if (k == "position"sv) t.SetLocalPosition(value.get<glm::vec3>());
                else if (k == "rotation"sv) t.SetLocalEulerAngles(value.get<glm::vec3>());
                else if (k == "scale"sv) t.SetLocalScale(value.get<glm::vec3>());
            } catch (const json::exception& e) {
                Fail(file, Where(object), "field '" + key + "': " + JsonErrorReason(e));
            }
        }
    }

    void AddComponent(SceneObject& object, const json& entry) {
        const auto typeField = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || typeField == entry.end() || !typeField->is_string())
            Fail(file, Where(object), "a component needs a \"type\"");
        const std::string& typeName = typeField->get_ref<const std::string&>();
        const ComponentType* type = ComponentRegistry::Global().Find(typeName);
        if (!type) Fail(file, Where(object), "unknown component type '" + typeName + "'");
        Component* component = object.Attach(type->create(), type->type);
        FieldLoadContext ctx{&object, &deferred};
        for (auto& [key, value] : entry.items()) {
            const std::string_view k = key;
            if (k == "type"sv || k == "comment"sv) continue;
            try {
                if (k == "enabled"sv) {
                    component->enabled = value.get<bool>();
                    continue;
                }
                const FieldInfo* field = type->FindField(key);
                if (!field) Fail(file, Where(object), "component '" + typeName + "' has no field '" + key + "'");
                field->load(*component, value, ctx);
            } catch (const json::exception& e) {
                Fail(file, Where(object), "field '" + key + "' of " + typeName + ": " + JsonErrorReason(e));
            }
        }
    }

    void CopyTree(const SceneObject& from, SceneObject& to, CopyMap& map,
                  std::vector<std::pair<const Component*, Component*>>& pairs) {
        map.objects[&from] = &to;
        to.activeSelf = from.activeSelf;
        to.layer = from.layer;
        const Transform& ft = from.GetTransform();
        Transform& tt = to.GetTransform();
        tt.SetLocalPosition(ft.LocalPosition());
        tt.SetLocalRotation(ft.LocalRotation());
        tt.SetLocalScale(ft.LocalScale());
        for (auto& c : from.components) {
            if (c->destroying) continue;
            const ComponentType* type = ComponentRegistry::Global().Find(c->TypeId());
            if (!type) {
                Log::Error("Instantiate: '" + from.Path() + "' has a component of an unregistered type (" +
                           c->TypeName() + "); the copy goes without it");
                continue;
            }
            Component* copy = to.Attach(type->create(), type->type);
            copy->enabled = c->enabled;
            map.components[c.get()] = copy;
            pairs.emplace_back(c.get(), copy);
        }
        // A copy made inside its own source (an underline under the text it copies) grows the
        // tree being copied: walk the children as they were, and never into the copy itself.
        std::vector<const SceneObject*> kids;
        kids.reserve(from.children.size());
        for (auto& child : from.children)
            if (!child->destroying && child.get() != copyRoot) kids.push_back(child.get());
        for (const SceneObject* child : kids) {
            SceneObject* copy = world.CreateObject(child->name, &to);
            CopyTree(*child, *copy, map, pairs);
        }
    }

    World& world;
    std::string file;
    std::vector<std::function<void()>> deferred;
    // The overrides of the plan being built, which name objects of its template.
    const std::vector<std::pair<const json*, const json*>>* overrides = nullptr;
    const SceneObject* copyRoot = nullptr;  // the copy being made, when copying an object
};

SceneObject* Templates::Build(World& world, const json& node, const std::string& file) {
    origin = file;
    if (std::unique_ptr<BuildPlan> plan = Plan(node, file, 1)) {
        ObjectBuilder builder(world, file);
        return builder.Build(*plan, nullptr);
    }
    const json expanded = ExpandNode(node, file, 1);
    return InstantiateNode(world, expanded, nullptr, file);
}

SceneObject* InstantiateNode(World& world, const json& node, SceneObject* parent, const std::string& file) {
    ObjectBuilder builder(world, file);
    return builder.Build(node, parent);
}

SceneObject* Instantiate(World& world, const Template& source, SceneObject* parent) {
    ObjectBuilder builder(world, source.file);
    // A template without a name is named after its file; the template itself is not copied.
    if (source.root.is_object() && !source.root.contains("name")) {
        const size_t slash = source.path.rfind('/');
        const std::string name = slash == std::string::npos ? source.path : source.path.substr(slash + 1);
        return builder.Build(source.root, parent, &name);
    }
    return builder.Build(source.root, parent);
}

SceneObject* Instantiate(World& world, const Template& source, SceneObject* parent, const InstanceRoot& root) {
    ObjectBuilder builder(world, source.file);
    return builder.Build(source.root, parent, nullptr, &root);
}

SceneObject* Instantiate(World& world, const SceneObject& source, SceneObject* parent) {
    ObjectBuilder builder(world, source.Name());
    return builder.Copy(source, parent);
}

}  // namespace engine

namespace engine {

SceneObject* InstantiateResource(World& world, std::string_view path, SceneObject* parent) {
    Templates* templates = Templates::Current();
    if (!templates) return nullptr;
    auto source = templates->Load(path);
    return source ? Instantiate(world, *source, parent) : nullptr;
}

}  // namespace engine
