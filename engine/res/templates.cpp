#include "engine/res/templates.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <span>

#include "engine/core/json_glm.h"
#include "engine/core/json_number.h"
#include "engine/core/log.h"
#include "engine/res/assets.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/layers.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

using namespace std::string_view_literals;

using nlohmann::json;

const std::set<std::string, std::less<>> overrideKeys = {"path",  "name",     "active",    "layer",
                                                         "position", "rotation", "scale", "components"};

// A fault in a file's own JSON, found while checking or expanding it: told with the JSON pointer
// of `at` once the boundary that knows the file's root catches it. Until then (or should the
// value not be found) it reads as "<file>: <where>: <what>".
class NodeFault : public AssetError {
public:
    NodeFault(const json& at, std::string file, std::string detail)
        : AssetError(file + ": " + detail), at(&at), file(std::move(file)), detail(std::move(detail)) {}
    const json* at;
    std::string file;
    std::string detail;  // "object 'Gun': unknown key 'nmae'"
};

[[noreturn]] void FailAt(const json& at, const std::string& file, const std::string& where, const std::string& what) {
    throw NodeFault(at, file, where + ": " + what);
}

size_t CountOf(const json& node, const char* key) {
    auto list = node.find(key);
    return list != node.end() && list->is_array() ? list->size() : 0;
}

// A fault of a chain of nested templates (a loop, nesting past a limit): its message names the
// chain already, so the templates it passes through leave it as it is.
class ChainFault : public AssetError {
public:
    using AssetError::AssetError;
};

// A JSON pointer token: "~" and "/" are escaped as the pointer syntax asks.
std::string Escape(std::string_view token) {
    std::string out;
    for (char c : token) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// The JSON pointer of the value at address `target` inside `root`; nothing when it is not there.
// Only faults come here: it searches the whole value.
bool FindPointer(const json& root, const json* target, std::string& pointer) {
    if (&root == target) return true;
    const size_t length = pointer.size();
    if (root.is_object()) {
        for (auto it = root.begin(); it != root.end(); ++it) {
            pointer += "/" + Escape(it.key());
            if (FindPointer(it.value(), target, pointer)) return true;
            pointer.resize(length);
        }
    } else if (root.is_array()) {
        for (size_t i = 0; i < root.size(); ++i) {
            pointer += "/" + std::to_string(i);
            if (FindPointer(root[i], target, pointer)) return true;
            pointer.resize(length);
        }
    }
    return false;
}

// The fault told with its place: "<file>: <pointer>: <detail>", the pointer counted from `root`,
// which stands at `prefix` in the file.
AssetError Told(const NodeFault& fault, const json& root, std::string_view prefix) {
    std::string pointer(prefix);
    if (!FindPointer(root, fault.at, pointer)) return fault;
    if (pointer.empty()) return fault;  // the file's root: the detail says which object
    return AssetError(fault.file + ": " + pointer + ": " + fault.detail);
}

// Also called on nodes not yet checked, even ones that are not objects, so it answers with a
// placeholder instead of throwing. ObjectBuilder compares against that same text to choose
// "Object" as the name, so the two must change together.
std::string NodeName(const json& node) {
    if (node.is_object() && node.contains("name") && node["name"].is_string()) return node["name"].get<std::string>();
    return "(unnamed)";
}

}  // namespace

// Which object a fault is found on ("object 'Gun'"), worked out only when one is told.
struct TemplateWhere {
    const json& node;
    std::string Text() const { return "object '" + NodeName(node) + "'"; }
};

namespace {

[[noreturn]] void FailAt(const json& at, const std::string& file, const TemplateWhere& where, const std::string& what) {
    FailAt(at, file, where.Text(), what);
}

void CheckKeys(const json& node, const std::set<std::string, std::less<>>& allowed, const std::string& file,
               const TemplateWhere& where) {
    if (!node.is_object()) FailAt(node, file, where, "expected an object, found " + DescribeJsonValue(node));
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!allowed.contains(it.key())) FailAt(it.value(), file, where, "unknown key '" + it.key() + "'");
}

// An override's "path", checked to be a text.
std::string_view OverridePath(const json& entry, const std::string& file, const TemplateWhere& where) {
    auto path = entry.find("path");
    if (path == entry.end()) return {};
    if (!path->is_string()) FailAt(*path, file, where, "an override's 'path' must be a text, not " + DescribeJsonValue(*path));
    return path->get_ref<const std::string&>();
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

void ApplyOverride(json& root, const json& entry, const std::string& file, const TemplateWhere& where) {
    CheckKeys(entry, overrideKeys, file, where);
    const std::string path(OverridePath(entry, file, where));
    json* target = FindChildNode(root, path);
    if (!target) FailAt(entry, file, where, "override path '" + path + "' names no object of the template");
    for (const char* key : {"name", "active", "layer", "position", "rotation", "scale"})
        if (entry.contains(key)) (*target)[key] = entry[key];
    if (!entry.contains("components")) return;
    const json& changes = entry["components"];
    if (!changes.is_object()) FailAt(changes, file, where, "override 'components' must map a type to fields");
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const std::string& type = it.key();
        json* component = const_cast<json*>(FindComponentEntry(*target, type));
        if (!component)
            FailAt(it.value(), file, where,
                   "override names no component '" + type + "' on '" + (path.empty() ? "." : path) + "'");
        if (!it.value().is_object()) FailAt(it.value(), file, where, "override of '" + type + "' must be an object of fields");
        for (auto& [field, value] : it.value().items()) (*component)[field] = value;
    }
}

// Out of line: see ExpandNode.
[[gnu::noinline]] void ApplyOverrides(json& result, const json& node, const std::string& file) {
    const TemplateWhere where{node};
    for (auto& entry : node["overrides"]) ApplyOverride(result, entry, file, where);
}

// A node's own part, its children not yet added: the template it names (already expanded) with
// the node's name, flags and pose put over it, or the node's own keys; then its components.
json OwnPart(const json& node, const Template* used) {
    json result;
    if (used) {
        result = used->root.Get();
        for (const char* key : {"name", "active", "layer", "position", "rotation", "scale"})
            if (node.contains(key)) result[key] = node[key];
    } else {
        result = json::object();
        // The components follow, as a list of their own.
        for (auto& [key, value] : node.items())
            if (key != "children" && key != "overrides" && key != "comment" && key != "components") result[key] = value;
    }
    if (node.contains("components")) {
        json& list = result["components"];
        if (!list.is_array()) list = json::array();
        for (auto& c : node["components"]) list.push_back(c);
    }
    return result;
}

}  // namespace

// A template's tree in the order a copy builds it (each object before its children, the
// children in order), with what each copy needs found once: the names, the pose values, the
// component types and the fields their values go to. A field's value is JSON, pointing into
// the template's root or its file and those of the templates it names, which live as long as
// the template and with it its prototype; from the prototype's second copy on, a value its
// field can keep ready is read once into a setter the later copies share.
struct TemplatePrototype {
    struct Field {
        const FieldInfo* info = nullptr;  // nullptr: the component's "enabled", set to `enabled`
        const std::string* key = nullptr;
        const json* value = nullptr;
        bool enabled = false;
        // The value read once, at the prototype's second copy, where its field can take it so
        // (else `value` is read for each copy): most prototypes are copied once.
        mutable FieldSetter set;
        mutable bool setTried = false;
    };
    struct Part {
        const ComponentType* type = nullptr;
        const std::string* typeName = nullptr;  // as the node names it
        std::vector<Field> fields;  // in the order the node lists them
    };
    struct Node {
        std::string name;
        bool named = false;  // "Object" when not: its node has no name
        size_t parent = 0;  // its place in `nodes`; the root's is 0 too, and never read
        bool hasActive = false, active = false;
        const json* layer = nullptr;  // read as it is built: a layer name is looked up then
        bool hasPosition = false, hasRotation = false, hasScale = false;
        glm::vec3 position{0}, scale{1};
        glm::quat rotation{1, 0, 0, 0};  // its Euler angles turned once, as SetLocalEulerAngles turns them
        // Shared by the copies of a template's nodes in the prototypes of templates that name it,
        // until one changes them (Parts).
        std::shared_ptr<std::vector<Part>> parts;
        size_t PartCount() const { return parts ? parts->size() : 0; }
    };
    std::vector<Node> nodes;
    mutable int copies = 0;  // built from it so far
};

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
    origin = std::string(path);
    if (!assets.LoadJson(path, origin)) return nullptr;
    return Load(path, 1);
}

std::shared_ptr<const Template> Templates::Load(std::string_view path, int depth) {
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto result = std::make_shared<Template>();
    auto source = assets.LoadJson(path, result->file);
    if (!source) return nullptr;
    result->path = std::string(path);
    for (const Loading& outer : loading)
        if (outer.path == result->path)
            throw ChainFault(result->file + ": the template includes itself through nested templates (" +
                             Chain(result->path) + ")");

    loading.push_back(Loading{result->path, depth, 1, "", {}, {}});
    struct Done {
        std::vector<Loading>& loading;
        ~Done() { loading.pop_back(); }
    } done{loading};
    auto composed = std::make_shared<TemplatePrototype>();
    bool flat = false;
    try {
        flat = Compose(*source, result->file, depth, *composed, 0);
        if (!flat) {
            // Checked and counted again as it is expanded.
            loading.back() = Loading{result->path, depth, 1, "", {}, {}};
            result->root = ExpandNode(*source, result->file, depth);
        }
    } catch (const NodeFault& fault) {
        throw Told(fault, *source, "");
    }
    if (flat) {
        const TemplatePrototype::Node& top = composed->nodes.front();
        result->root.made = false;
        result->root.owner = result.get();
        if (top.named) result->root.name = top.name;
        result->rootComponents = static_cast<int>(top.PartCount());
        result->prototype = std::move(composed);
        result->prototypeTried = true;
    } else {
        result->rootComponents = static_cast<int>(CountOf(result->root.Get(), "components"));
    }
    Loading& measured = loading.back();
    result->height = measured.deepestObject - depth + 1;
    result->nesting = measured.nesting;
    result->deepestNested = measured.deepestNested;
    result->objects = static_cast<int>(measured.made.objects);
    result->components = static_cast<int>(measured.made.components);
    result->source = std::move(source);
    result->uses = std::move(measured.uses);
    cache.emplace(std::string(path), result);
    return result;
}

const Template* Template::Uses(std::string_view usedPath) const {
    for (const auto& used : uses)
        if (used->path == usedPath) return used.get();
    return nullptr;
}

json Templates::Expand(const json& node, const std::string& file) {
    origin = file;
    top = {};
    try {
        return ExpandNode(node, file, 1);
    } catch (const NodeFault& fault) {
        throw Told(fault, node, "");
    }
}

void Templates::Count(const json& node, long long own, const Template* used, const std::string& file,
                      const TemplateWhere& where) {
    Made& made = loading.empty() ? top : loading.back().made;
    const long long onRoot = own + (used ? used->rootComponents : 0);
    if (onRoot > maxComponentsPerObject)
        FailAt(node, file, where,
               "has " + std::to_string(onRoot) + " components; one object may have " +
                   std::to_string(maxComponentsPerObject));
    made.objects += used ? used->objects : 1;
    made.components += own + (used ? used->components : 0);
    if (made.objects > maxObjectsPerFile)
        FailAt(node, file, where, "the file makes more than the " + std::to_string(maxObjectsPerFile) +
                                      " objects one scene or template may make");
    if (made.components > maxComponentsPerFile)
        FailAt(node, file, where, "the file makes more than the " + std::to_string(maxComponentsPerFile) +
                                      " components one scene or template may make");
}

void Templates::FailNesting(const std::string& what, const std::string& next) const {
    // A fault of the whole chain: named by the file that was asked for, with the chain.
    throw ChainFault(origin + ": " + what + " (" + Chain(next) + ")");
}

// Lists the templates being loaded, then `next`, then what the cache knows to be nested below it.
// An empty `next` adds nothing and leaves just the stack.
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
            // The loop's increment follows, so output resumes at the third entry from the end: of
            // 10 entries, 0, 1 and 2 are shown, then 7, 8 and 9.
            i = chain.size() - 4;
            continue;
        }
        text += (i == 0 ? "" : " -> ") + chain[i];
    }
    return text;
}

std::shared_ptr<const Template> Templates::UseTemplate(const json& named, int depth, const std::string& file,
                                                       const TemplateWhere& where) {
    const std::string& path = named.get_ref<const std::string&>();
    const auto nestingLimit = [] { return "templates nest deeper than " + std::to_string(maxTemplateNesting); };
    std::shared_ptr<const Template> nested;
    if (auto it = cache.find(path); it != cache.end()) {
        nested = it->second;
    } else {
        if (loading.size() >= static_cast<size_t>(maxTemplateNesting)) FailNesting(nestingLimit(), path);
        try {
            nested = Load(path, depth);
        } catch (const ChainFault&) {
            throw;
        } catch (const AssetError& fault) {
            // Told from the file that uses it down, as a fault found while building is.
            throw AssetError(file + ": in template " + fault.what());
        }
        if (!nested) FailAt(named, file, where, "no template at '" + path + "'");
    }
    // Counted the same whether the nested template was loaded just now or before.
    if (static_cast<int>(loading.size()) + nested->nesting > maxTemplateNesting) FailNesting(nestingLimit(), path);
    const int deepest = depth + nested->height - 1;
    if (deepest > maxObjectDepth)
        FailNesting("objects nest deeper than " + std::to_string(maxObjectDepth) + " through templates", path);
    if (!loading.empty()) {
        Loading& outer = loading.back();
        if (std::find(outer.uses.begin(), outer.uses.end(), nested) == outer.uses.end()) outer.uses.push_back(nested);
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
    // Must come first: it checks the node's shape, which the lines below rely on, and brings in
    // the template's root. The template's children therefore stand before the node's own.
    json result = ExpandOwnPart(node, file, depth);
    if (node.contains("children")) {
        json& list = result["children"];
        if (!list.is_array()) list = json::array();
        for (auto& child : node["children"]) list.push_back(ExpandNode(child, file, depth + 1));
    }
    // Last, so that paths can reach objects from the template, from templates nested in it and
    // from the node's own children, and so that an override wins over the node's fields.
    if (node.contains("overrides")) ApplyOverrides(result, node, file);
    return result;
}

std::unique_ptr<BuildPlan> Templates::Plan(const json& node, const std::string& file, int depth) {
    // The checks and their order are those of ExpandNode: own part, children, overrides.
    const TemplateWhere where{node};
    auto plan = std::make_unique<BuildPlan>();
    plan->keep = CheckOwnPart(node, file, depth, where);
    if (plan->keep) {
        plan->base = &plan->keep->root.Get();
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
            const json* target = FindChildNode(*plan->base, OverridePath(entry, file, where));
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
    const TemplateWhere where{node};
    const std::shared_ptr<const Template> used = CheckOwnPart(node, file, depth, where);
    return OwnPart(node, used.get());
}

// Where a node's pose keys are (nullptr: not there).
struct PoseKeys {
    const json* active = nullptr;
    const json* layer = nullptr;
    const json* position = nullptr;
    const json* rotation = nullptr;
    const json* scale = nullptr;
};

// Where a node's keys are, found in one walk over them.
struct Templates::NodeKeys {
    PoseKeys pose;
    const json* name = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;
    const json* named = nullptr;  // "template"
    const json* overrides = nullptr;
};

std::shared_ptr<const Template> Templates::CheckOwnPart(const json& node, const std::string& file, int depth,
                                                        const TemplateWhere& where, NodeKeys* found) {
    if (depth > maxObjectDepth) {
        const std::string limit = "objects nest deeper than " + std::to_string(maxObjectDepth);
        if (loading.empty()) FailAt(node, file, where, limit);
        FailNesting(limit + " through templates", "");
    }
    if (!loading.empty()) loading.back().deepestObject = std::max(loading.back().deepestObject, depth);
    // The keys a node may have, walked as CheckKeys walks them: the first unknown one is the fault.
    if (!node.is_object()) FailAt(node, file, where, "expected an object, found " + DescribeJsonValue(node));
    NodeKeys local;
    NodeKeys& keys = found ? *found : local;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const json* value = &it.value();
        if (key == "name"sv) keys.name = value;
        else if (key == "active"sv) keys.pose.active = value;
        else if (key == "layer"sv) keys.pose.layer = value;
        else if (key == "position"sv) keys.pose.position = value;
        else if (key == "rotation"sv) keys.pose.rotation = value;
        else if (key == "scale"sv) keys.pose.scale = value;
        else if (key == "components"sv) keys.components = value;
        else if (key == "children"sv) keys.children = value;
        else if (key == "template"sv) keys.named = value;
        else if (key == "overrides"sv) keys.overrides = value;
        else if (key != "comment"sv) FailAt(*value, file, where, "unknown key '" + key + "'");
    }
    if (keys.name && !keys.name->is_string())
        FailAt(*keys.name, file, where, "'name' must be a text, not " + DescribeJsonValue(*keys.name));
    if (keys.children && !keys.children->is_array()) FailAt(*keys.children, file, where, "'children' must be an array");
    if (keys.overrides) {
        if (!keys.named) FailAt(*keys.overrides, file, where, "'overrides' apply only to a node with a 'template'");
        if (!keys.overrides->is_array()) FailAt(*keys.overrides, file, where, "'overrides' must be an array");
    }

    std::shared_ptr<const Template> used;
    if (keys.named) {
        if (!keys.named->is_string()) FailAt(*keys.named, file, where, "'template' must be a resource path");
        used = UseTemplate(*keys.named, depth, file, where);
    }
    long long own = 0;
    if (keys.components) {
        if (!keys.components->is_array()) FailAt(*keys.components, file, where, "'components' must be an array");
        own = static_cast<long long>(keys.components->size());
    }
    Count(node, own, used.get(), file, where);
    return used;
}

namespace {

// A fault found while building an object from its node: which object (child positions from the
// top of the tree down), which part of its node (a key, or a field of its component number
// `component`; "" for the whole component), and what is wrong. The boundary that knows the
// files the tree was written in tells where (FaultPlace); until then it reads as
// "<file>: <detail>".
class BuildFault : public AssetError {
public:
    BuildFault(const std::string& file, std::vector<size_t> at, std::string key, int component, std::string detail)
        : AssetError(file + ": " + detail),
          at(std::move(at)),
          key(std::move(key)),
          component(component),
          detail(std::move(detail)) {}
    std::vector<size_t> at;
    std::string key;
    int component;       // -1: a key of the node itself
    std::string detail;  // "object 'Zombie1/Body': field 'speed' of ZombieMove: ..."
};

const json* ChildAt(const json& node, size_t i) {
    auto list = node.find("children");
    return list != node.end() && list->is_array() && i < list->size() ? &(*list)[i] : nullptr;
}

// Works out where the part of a node a BuildFault names was written: a node's keys are its own
// unless an override of the node above changed them; a node naming a template has the
// template's components and children first, then its own. Only faults come here.
class FaultPlace {
public:
    // The template a node of the file being built names (its uses name the ones below).
    using Lookup = std::function<const Template*(std::string_view)>;
    FaultPlace(const BuildFault& fault, Lookup lookup) : fault(fault), lookup(std::move(lookup)) {}

    // `source` is a node as written at `at` in its file, `expanded` what it became; `within` the
    // template that file is (nullptr: the file being built). False when the place is not found.
    bool Find(const json& source, std::string at, const json& expanded, std::span<const size_t> down,
              const Template* within) {
        if (!source.is_object() || !expanded.is_object()) return false;
        const Template* used = nullptr;
        if (auto named = source.find("template"); named != source.end()) {
            if (!named->is_string()) return false;
            const std::string& path = named->get_ref<const std::string&>();
            used = within ? within->Uses(path) : lookup ? lookup(path) : nullptr;
            if (!used || !used->source) return false;
        }
        const json* target = &expanded;
        for (size_t i : down)
            if (!(target = ChildAt(*target, i))) return false;
        if (auto overrides = source.find("overrides"); overrides != source.end() && overrides->is_array())
            for (size_t j = overrides->size(); j-- > 0;)
                if (auto written = Overridden((*overrides)[j], expanded, *target)) {
                    pointer = at + "/overrides/" + std::to_string(j) + *written;
                    return true;
                }
        const auto intoTemplate = [&] {
            templates.push_back(used);
            return Find(*used->source, "", used->root.Get(), down, used);
        };
        if (down.empty()) {
            if (fault.component < 0) {
                if (used && !source.contains(fault.key)) return intoTemplate();
                pointer = at + "/" + Escape(fault.key);
                return true;
            }
            const size_t inherited = used ? CountOf(used->root.Get(), "components") : 0;
            if (static_cast<size_t>(fault.component) < inherited) return intoTemplate();
            pointer = at + "/components/" + std::to_string(static_cast<size_t>(fault.component) - inherited) +
                      (fault.key.empty() ? "" : "/" + Escape(fault.key));
            return true;
        }
        const size_t inherited = used ? CountOf(used->root.Get(), "children") : 0;
        if (down[0] < inherited) return intoTemplate();
        const json* child = ChildAt(source, down[0] - inherited);
        const json* expandedChild = ChildAt(expanded, down[0]);
        if (!child || !expandedChild) return false;
        return Find(*child, at + "/children/" + std::to_string(down[0] - inherited), *expandedChild, down.subspan(1),
                    within);
    }

    std::vector<const Template*> templates;  // the templates the place lies in, outermost first
    std::string pointer;                     // its JSON pointer in the last of them (or the file)

private:
    // What an override entry wrote of the faulty part of `target` (a pointer tail), if it did.
    std::optional<std::string> Overridden(const json& entry, const json& expanded, const json& target) const {
        if (!entry.is_object()) return std::nullopt;
        std::string_view path;
        if (auto p = entry.find("path"); p != entry.end()) {
            if (!p->is_string()) return std::nullopt;
            path = p->get_ref<const std::string&>();
        }
        if (FindChildNode(expanded, path) != &target) return std::nullopt;
        if (fault.component < 0) {
            if (entry.contains(fault.key)) return "/" + Escape(fault.key);
            return std::nullopt;
        }
        auto changes = entry.find("components");
        auto list = target.find("components");
        if (fault.key.empty() || changes == entry.end() || !changes->is_object() || list == target.end() ||
            !list->is_array() || static_cast<size_t>(fault.component) >= list->size())
            return std::nullopt;
        const json* component = &(*list)[static_cast<size_t>(fault.component)];
        for (auto it = changes->begin(); it != changes->end(); ++it)
            if (it.value().is_object() && it.value().contains(fault.key) && FindComponentEntry(target, it.key()) == component)
                return "/components/" + Escape(it.key()) + "/" + Escape(fault.key);
        return std::nullopt;
    }

    const BuildFault& fault;
    Lookup lookup;
};

// The fault in the words of the files it lies in: "<file>: in template <T>: <pointer>: <detail>".
AssetError Told(const BuildFault& fault, const std::string& file, const json& source, std::string_view at,
                const json& expanded, const Template* within, FaultPlace::Lookup lookup) {
    FaultPlace place(fault, std::move(lookup));
    if (!place.Find(source, std::string(at), expanded, fault.at, within)) return fault;
    std::string text = file;
    for (const Template* t : place.templates) text += ": in template " + t->file;
    if (!place.pointer.empty()) text += ": " + place.pointer;
    return AssetError(text + ": " + fault.detail);
}

}  // namespace


namespace {

// A node's pose keys (or an override's) onto a prototype node, as expanding puts them on its
// object; false when one is not as a copy takes it.
bool TakePose(const PoseKeys& from, TemplatePrototype::Node& made) {
    try {
        if (from.active) {
            if (!from.active->is_boolean()) return false;
            made.hasActive = true;
            made.active = from.active->get<bool>();
        }
        if (from.layer) made.layer = from.layer;
        if (from.position) {
            made.position = from.position->get<glm::vec3>();
            made.hasPosition = true;
        }
        if (from.rotation) {
            made.rotation = Transform::QuatFromEuler(from.rotation->get<glm::vec3>());
            made.hasRotation = true;
        }
        if (from.scale) {
            made.scale = from.scale->get<glm::vec3>();
            made.hasScale = true;
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool TakePose(const json& from, TemplatePrototype::Node& made) {
    const auto at = [&from](const char* key) {
        auto it = from.find(key);
        return it == from.end() ? nullptr : &*it;
    };
    return TakePose(PoseKeys{at("active"), at("layer"), at("position"), at("rotation"), at("scale")}, made);
}

// A component's field set to `value`, as the JSON of its entry would have it: added after the
// others (`last`: its entry lists keys in order) or in key order, taking the place of the one of
// that key; false when it is not one a copy takes.
bool TakeField(TemplatePrototype::Part& part, const std::string& key, const json& value, bool last) {
    if (key == "type"sv) return false;  // a component changed into another: expanded as written
    if (key == "comment"sv) return true;
    TemplatePrototype::Field field;
    field.key = &key;
    if (key == "enabled"sv) {
        if (!value.is_boolean()) return false;
        field.enabled = value.get<bool>();
    } else {
        field.info = part.type->FindField(key);
        if (!field.info) return false;
        field.value = &value;
    }
    if (last) {
        part.fields.push_back(std::move(field));
        return true;
    }
    auto place = std::find_if(part.fields.begin(), part.fields.end(),
                              [&key](const TemplatePrototype::Field& f) { return !(*f.key < key); });
    if (place != part.fields.end() && *place->key == key) *place = std::move(field);
    else part.fields.insert(place, std::move(field));
    return true;
}

// A node's components, to change: its own from now on when it shared them.
std::vector<TemplatePrototype::Part>& Parts(TemplatePrototype::Node& node) {
    if (!node.parts) node.parts = std::make_shared<std::vector<TemplatePrototype::Part>>();
    else if (node.parts.use_count() > 1) node.parts = std::make_shared<std::vector<TemplatePrototype::Part>>(*node.parts);
    return *node.parts;
}

bool TakeComponents(const json* components, TemplatePrototype::Node& made) {
    if (!components) return true;
    if (!components->is_array()) return false;
    std::vector<TemplatePrototype::Part>& parts = Parts(made);
    parts.reserve(parts.size() + components->size());
    for (const json& entry : *components) {
        if (!entry.is_object()) return false;
        auto typeField = entry.find("type");
        if (typeField == entry.end() || !typeField->is_string()) return false;
        TemplatePrototype::Part part;
        part.typeName = &typeField->get_ref<const std::string&>();
        part.type = ComponentRegistry::Global().Find(*part.typeName);
        if (!part.type) return false;
        part.fields.reserve(entry.size());
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "type"sv && !TakeField(part, it.key(), it.value(), true)) return false;
        parts.push_back(std::move(part));
    }
    return true;
}

// Flattens `node` and its children into `out`; false when anything in them is not as a copy
// takes it, and copies are then built from the JSON, which reports the fault as it always has.
bool Flatten(const json& node, size_t parent, TemplatePrototype& out) {
    if (!node.is_object()) return false;
    const size_t place = out.nodes.size();
    out.nodes.emplace_back();
    {
        TemplatePrototype::Node& made = out.nodes.back();
        made.parent = parent;
        auto name = node.find("name");
        made.named = name != node.end() && name->is_string();
        made.name = made.named ? name->get<std::string>() : "Object";
        auto components = node.find("components");
        if (!TakePose(node, made) || !TakeComponents(components == node.end() ? nullptr : &*components, made))
            return false;
    }
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) return false;
        for (const json& child : *children)
            if (!Flatten(child, place, out)) return false;
    }
    return true;
}

// The template's prototype, made at its second copy; nullptr when copies are built from the JSON.
const TemplatePrototype* PrototypeOf(const Template& source) {
    if (!source.prototypeTried) {
        if (++source.copies < 2) return nullptr;
        source.prototypeTried = true;
        auto made = std::make_shared<TemplatePrototype>();
        if (Flatten(source.root.Get(), 0, *made)) source.prototype = std::move(made);
    }
    return source.prototype.get();
}

// The object an override's path names, as FindChildNode finds it in the expanded node: below
// `from`, each step the first child of that name; nothing when there is none.
std::optional<size_t> FindPrototypeNode(const TemplatePrototype& prototype, size_t from, std::string_view path) {
    size_t current = from;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        std::optional<size_t> next;
        // The nodes after `current` in its subtree come first; its children are those of them
        // it is the parent of.
        for (size_t i = current + 1; i < prototype.nodes.size(); ++i) {
            const TemplatePrototype::Node& node = prototype.nodes[i];
            if (node.parent == current && (node.named ? std::string_view(node.name) : "(unnamed)"sv) == part) {
                next = i;
                break;
            }
        }
        if (!next) return std::nullopt;
        current = *next;
    }
    return current;
}

// The expansion of a template's file whose prototype was made without it: its checks passed as
// it loaded, and the templates it names are its uses.
json ExpandLoaded(const json& node, const Template& within) {
    const Template* used = nullptr;
    if (auto named = node.find("template"); named != node.end()) {
        used = within.Uses(named->get_ref<const std::string&>());
        if (!used) throw AssetError(within.file + ": the template '" + named->get<std::string>() + "' it names is gone");
    }
    json result = OwnPart(node, used);
    if (node.contains("children")) {
        json& list = result["children"];
        if (!list.is_array()) list = json::array();
        for (auto& child : node["children"]) list.push_back(ExpandLoaded(child, within));
    }
    if (node.contains("overrides")) ApplyOverrides(result, node, within.file);
    return result;
}

}  // namespace

const json& TemplateRoot::Get() const {
    if (!made) {
        value = ExpandLoaded(*owner->source, *owner);
        made = true;
    }
    return value;
}

bool TemplateRoot::contains(std::string_view key) const {
    if (!made && key == "name"sv) return !name.is_null();
    return Get().contains(key);
}

const json& TemplateRoot::operator[](std::string_view key) const {
    if (!made && key == "name"sv && !name.is_null()) return name;
    return Get().at(std::string(key));
}

bool Templates::Compose(const json& node, const std::string& file, int depth, TemplatePrototype& out, size_t parent) {
    // The checks and their order are those of ExpandNode: own part, children, overrides. Only
    // the walk down the children recurses, with a small frame (see ExpandNode).
    const size_t place = out.nodes.size();
    const json* children = nullptr;
    const json* overrides = nullptr;
    if (!ComposeOwnPart(node, file, depth, out, parent, children, overrides)) return false;
    if (children)
        for (const json& child : *children)
            if (!Compose(child, file, depth + 1, out, place)) return false;
    return !overrides || ComposeOverrides(node, *overrides, file, out, place);
}

bool Templates::ComposeOwnPart(const json& node, const std::string& file, int depth, TemplatePrototype& out,
                               size_t parent, const json*& children, const json*& overrides) {
    NodeKeys keys;
    const std::shared_ptr<const Template> used = CheckOwnPart(node, file, depth, TemplateWhere{node}, &keys);
    children = keys.children;
    overrides = keys.overrides;
    const size_t place = out.nodes.size();
    if (used) {
        if (!used->prototypeTried) {
            // Expanded as it loaded: flattened from that.
            used->prototypeTried = true;
            auto made = std::make_shared<TemplatePrototype>();
            if (Flatten(used->root.Get(), 0, *made)) used->prototype = std::move(made);
        }
        if (!used->prototype) return false;
        const std::vector<TemplatePrototype::Node>& inner = used->prototype->nodes;
        out.nodes.insert(out.nodes.end(), inner.begin(), inner.end());
        for (size_t i = place + 1; i < out.nodes.size(); ++i) out.nodes[i].parent += place;
        TemplatePrototype::Node& made = out.nodes[place];
        made.parent = parent;
        if (keys.name) {
            made.name = keys.name->get_ref<const std::string&>();
            made.named = true;
        }
        return TakePose(keys.pose, made) && TakeComponents(keys.components, made);
    }
    TemplatePrototype::Node& made = out.nodes.emplace_back();
    made.parent = parent;
    made.named = keys.name != nullptr;
    made.name = made.named ? keys.name->get_ref<const std::string&>() : "Object";
    return TakePose(keys.pose, made) && TakeComponents(keys.components, made);
}

bool Templates::ComposeOverrides(const json& node, const json& overrides, const std::string& file,
                                 TemplatePrototype& out, size_t place) {
    const TemplateWhere where{node};
    for (const json& entry : overrides) {
        CheckKeys(entry, overrideKeys, file, where);
        const std::optional<size_t> target = FindPrototypeNode(out, place, OverridePath(entry, file, where));
        if (!target) return false;
        TemplatePrototype::Node& changed = out.nodes[*target];
        if (auto name = entry.find("name"); name != entry.end()) {
            if (!name->is_string()) return false;
            changed.name = name->get<std::string>();
            changed.named = true;
        }
        if (!TakePose(entry, changed)) return false;
        auto components = entry.find("components");
        if (components == entry.end()) continue;
        if (!components->is_object()) return false;
        for (auto it = components->begin(); it != components->end(); ++it) {
            std::vector<TemplatePrototype::Part>& parts = Parts(changed);
            auto part = std::find_if(parts.begin(), parts.end(),
                                     [&it](const TemplatePrototype::Part& p) { return *p.typeName == it.key(); });
            if (part == parts.end() || !it.value().is_object()) return false;
            for (auto field = it.value().begin(); field != it.value().end(); ++field)
                if (!TakeField(*part, field.key(), field.value(), false)) return false;
        }
    }
    return true;
}

// Builds object trees with their hooks held back until the tree is complete.
class ObjectBuilder {
public:
    // A builder serves one tree: `deferred` is not emptied after a build, so a second Build would
    // run the first tree's resolvers again.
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

    // A template's copy from its prototype: the same tree, and the same faults, as Build from
    // the template's root.
    SceneObject* Build(const TemplatePrototype& prototype, SceneObject* parent, const std::string* name,
                       const InstanceRoot* root) {
        const TemplatePrototype::Node& first = prototype.nodes.front();
        return BuildTop(root ? root->name : name ? *name : first.name, parent, [&](SceneObject& top) {
            FillNode(top, first, ++prototype.copies > 1);
            if (root) {
                top.activeSelf = root->active;
                top.GetTransform().SetLocalPosition(root->position);
            }
            FillNodes(prototype, top, false);
        });
    }

    // A planned node: the same tree as the node's expansion would build.
    SceneObject* Build(const BuildPlan& plan, SceneObject* parent) {
        return BuildTop(PlanName(plan), parent, [&](SceneObject& top) { FillPlan(top, plan); });
    }

    // Works in two passes. CopyTree makes the objects and their components and notes which copy
    // belongs to which original; the fields are copied afterwards, when the map is complete and
    // can lead a reference within the source to its counterpart.
    SceneObject* Copy(const SceneObject& source, SceneObject* parent) {
        SceneObject* top = world.CreateObject(source.Name(), parent);
        top->building = true;
        copyRoot = top;
        CopyMap map;
        std::vector<std::pair<const Component*, Component*>> pairs;
        CopyTree(source, *top, map, pairs);
        if (!parent) {
            // CopyTree gave the top the source's local placement, which means something else
            // without the parent. A source at 1 under an unturned, unscaled parent at 10 has to
            // land at 11.
            top->GetTransform().SetLocalPosition(source.GetTransform().Position());
            top->GetTransform().SetLocalRotation(source.GetTransform().Rotation());
        }
        for (auto& [from, to] : pairs) {
            // Needs no null check: CopyTree pairs only components whose type it found in the
            // registry.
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
        topObject = top;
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
        if (!top->ActiveInHierarchy()) return top;
        // A tree whose hooks build more trees, whose hooks build more: counted down the stack.
        static thread_local int activating = 0;
        if (activating >= maxInstantiateNesting)
            throw AssetError(file + ": trees made as others are created nest deeper than " +
                             std::to_string(maxInstantiateNesting) + " (does '" + top->Name() + "' make itself again?)");
        struct Nested {
            Nested() { ++activating; }
            ~Nested() { --activating; }
        } nested;
        ComponentLifecycle::Activate(*top);
        return top;
    }

    // The child positions from the top of the tree down to `object`.
    std::vector<size_t> Position(const SceneObject& object) const {
        std::vector<size_t> down;
        for (const SceneObject* o = &object; o != topObject && o->parent; o = o->parent) {
            const auto& siblings = o->parent->children;
            for (size_t i = 0; i < siblings.size(); ++i)
                if (siblings[i].get() == o) down.push_back(i);
        }
        std::reverse(down.begin(), down.end());
        return down;
    }

    [[noreturn]] void FailBuild(const SceneObject& object, std::string key, int component, const std::string& what) {
        throw BuildFault(file, Position(object), std::move(key), component, Where(object) + ": " + what);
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
        // A template no override reaches into: its objects as its copies have them.
        const TemplatePrototype* prototype =
            plan.baseChildren && !overrides && plan.keep && plan.base == &plan.keep->root.Get() ? PrototypeOf(*plan.keep)
                                                                                         : nullptr;
        if (prototype) FillNodes(*prototype, object, true);
        else if (plan.baseChildren) FillChildren(object, *plan.base);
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

    // Everything of a prototype below its root, under `top`, in the order FillChildren makes it.
    // `counted`: this copy is not yet counted into the prototype's copies.
    void FillNodes(const TemplatePrototype& prototype, SceneObject& top, bool counted) {
        const size_t count = prototype.nodes.size();
        const bool again = (counted ? ++prototype.copies : prototype.copies) > 1;
        if (count < 2) return;
        // The list's room is kept from copy to copy (a copy made inside another takes its own).
        static thread_local std::vector<SceneObject*> kept;
        std::vector<SceneObject*> made = std::move(kept);
        made.resize(count);
        made[0] = &top;
        for (size_t i = 1; i < count; ++i) {
            const TemplatePrototype::Node& node = prototype.nodes[i];
            made[i] = world.CreateObject(node.name, made[node.parent]);
            FillNode(*made[i], node, again);
        }
        kept = std::move(made);
    }

    // A prototype node's pose and components, set as FillPose and AddComponent set them.
    // `again`: the prototype was copied before, and a field's value is read once for them all.
    void FillNode(SceneObject& object, const TemplatePrototype::Node& node, bool again) {
        if (node.hasActive) object.activeSelf = node.active;
        if (node.layer) {
            try {
                object.layer = Layers::FromJson(*node.layer);
            } catch (const json::exception& e) {
                FailBuild(object, "layer", -1, "field 'layer': " + JsonErrorReason(e));
            }
        }
        Transform& t = object.GetTransform();
        if (node.hasPosition) t.SetLocalPosition(node.position);
        if (node.hasRotation) t.SetLocalRotation(node.rotation);
        if (node.hasScale) t.SetLocalScale(node.scale);
        static const std::vector<TemplatePrototype::Part> none;
        for (const TemplatePrototype::Part& part : node.parts ? *node.parts : none) {
            const int index = static_cast<int>(object.components.size());
            Component* component = object.Attach(part.type->create(), part.type->type);
            FieldLoadContext ctx{&object, &deferred};
            for (const TemplatePrototype::Field& field : part.fields) {
                if (!field.info) {
                    component->enabled = field.enabled;
                    continue;
                }
                if (again && !field.setTried) {
                    field.setTried = true;
                    // A value its field does not take stays JSON: each copy fails on it alike.
                    try {
                        if (field.info->prepare) field.set = field.info->prepare(*field.value);
                    } catch (const std::exception&) {
                        field.set = nullptr;
                    }
                }
                try {
                    if (field.set) field.set(*component, ctx);
                    else field.info->load(*component, *field.value, ctx);
                } catch (const json::exception& e) {
                    FailBuild(object, *field.key, index,
                              "field '" + *field.key + "' of " + part.type->name + ": " + JsonErrorReason(e));
                }
            }
        }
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
                FailBuild(object, key, -1, "field '" + key + "': " + JsonErrorReason(e));
            }
        }
    }

    void AddComponent(SceneObject& object, const json& entry) {
        // Its place in the node's list: the builder alone attaches while the tree is built.
        const int index = static_cast<int>(object.components.size());
        const auto typeField = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || typeField == entry.end() || !typeField->is_string())
            FailBuild(object, "", index, "a component needs a \"type\"");
        const std::string& typeName = typeField->get_ref<const std::string&>();
        const ComponentType* type = ComponentRegistry::Global().Find(typeName);
        if (!type) FailBuild(object, "type", index, "unknown component type '" + typeName + "'");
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
                if (!field) FailBuild(object, key, index, "component '" + typeName + "' has no field '" + key + "'");
                field->load(*component, value, ctx);
            } catch (const json::exception& e) {
                FailBuild(object, key, index, "field '" + key + "' of " + typeName + ": " + JsonErrorReason(e));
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
            // Field values wait for the second pass; copied now, they could refer to objects that
            // are not in the map yet.
            pairs.emplace_back(c.get(), copy);
        }
        // A copy made inside its own source (an underline under the text it copies) grows the
        // tree being copied: walk the children as they were, and never into the copy itself.
        std::vector<const SceneObject*> kids;
        kids.reserve(from.children.size());
        // The copy's top is looked for at every level, since its parent may be any object below
        // the source.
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
    const SceneObject* topObject = nullptr; // the top of the tree being built
};

struct Templates::Prepared {
    std::unique_ptr<TemplatePrototype> prototype;
    std::unique_ptr<BuildPlan> plan;
    json expanded;
};

SceneObject* Templates::Build(World& world, const json& node, const std::string& file) {
    top = {};
    Prepared prepared = Prepare(node, file, "");
    return Make(world, prepared, node, file, "");
}

void Templates::BuildAll(World& world, const json& objects, const std::string& file) {
    top = {};
    const auto pointer = [](size_t i) { return "/objects/" + std::to_string(i); };
    std::vector<Prepared> prepared;
    prepared.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) prepared.push_back(Prepare(objects[i], file, pointer(i)));
    for (size_t i = 0; i < objects.size(); ++i) Make(world, prepared[i], objects[i], file, pointer(i));
}

struct Templates::SceneSeen {
    std::shared_ptr<const json> scene;  // held, so that no other file takes its address
    std::string file;
    bool flattened = false;
    // Each object's prototype (nullptr: built from its expansion), and its expansion where the
    // prototype could not be made from the file.
    std::vector<json> expanded;
    std::vector<std::shared_ptr<const TemplatePrototype>> prototypes;
};

void Templates::BuildScene(World& world, const std::shared_ptr<const json>& scene, const std::string& file) {
    const json& objects = (*scene)["objects"];
    auto seen = scenes.find(scene.get());
    if (seen == scenes.end() || seen->second->file != file) {
        BuildAll(world, objects, file);
        auto first = std::make_shared<SceneSeen>();
        first->scene = scene;
        first->file = file;
        scenes[scene.get()] = std::move(first);
        return;
    }
    SceneSeen& known = *seen->second;
    if (!known.flattened) {
        // Its first build passed every check: flattening it now meets none of its faults. An
        // object that cannot be flattened from its file is expanded (and flattened from that).
        std::vector<json> expanded(objects.size());
        std::vector<std::shared_ptr<const TemplatePrototype>> prototypes(objects.size());
        try {
            for (size_t i = 0; i < objects.size(); ++i) {
                top = {};
                origin = file;
                auto composed = std::make_shared<TemplatePrototype>();
                if (Compose(objects[i], file, 1, *composed, 0)) {
                    prototypes[i] = std::move(composed);
                    continue;
                }
                expanded[i] = Expand(objects[i], file);
                auto made = std::make_shared<TemplatePrototype>();
                if (Flatten(expanded[i], 0, *made)) prototypes[i] = std::move(made);
            }
        } catch (const AssetError&) {
            BuildAll(world, objects, file);
            return;
        }
        known.prototypes = std::move(prototypes);
        known.expanded = std::move(expanded);
        known.flattened = true;
    }
    for (size_t i = 0; i < known.expanded.size(); ++i) {
        try {
            ObjectBuilder builder(world, file);
            if (known.prototypes[i]) builder.Build(*known.prototypes[i], nullptr, nullptr, nullptr);
            else builder.Build(known.expanded[i], nullptr);
        } catch (const BuildFault&) {
            // Told as the first build tells it: this object built again from the file; the
            // objects before it stay, as they would.
            top = {};
            Prepared prepared = Prepare(objects[i], file, "/objects/" + std::to_string(i));
            Make(world, prepared, objects[i], file, "/objects/" + std::to_string(i));
            throw;
        }
    }
}

Templates::Prepared Templates::Prepare(const json& node, const std::string& file, std::string_view pointer) {
    origin = file;
    const Made before = top;
    Prepared prepared;
    try {
        prepared.prototype = std::make_unique<TemplatePrototype>();
        if (Compose(node, file, 1, *prepared.prototype, 0)) return prepared;
        prepared.prototype.reset();
        top = before;  // counted again as it is planned
        prepared.plan = Plan(node, file, 1);
        if (!prepared.plan) {
            top = before;  // counted again as it is expanded
            prepared.expanded = ExpandNode(node, file, 1);
        }
    } catch (const NodeFault& fault) {
        throw Told(fault, node, pointer);
    }
    return prepared;
}

SceneObject* Templates::Make(World& world, Prepared& prepared, const json& node, const std::string& file,
                             std::string_view pointer) {
    try {
        ObjectBuilder builder(world, file);
        if (prepared.prototype) return builder.Build(*prepared.prototype, nullptr, nullptr, nullptr);
        return prepared.plan ? builder.Build(*prepared.plan, nullptr) : builder.Build(prepared.expanded, nullptr);
    } catch (const BuildFault& fault) {
        // Expanded again to tell where: the same checks passed a moment ago.
        json whole;
        try {
            top = {};  // the counting is done; the scene's counts must not stop this copy
            whole = prepared.prototype || prepared.plan ? ExpandNode(node, file, 1) : std::move(prepared.expanded);
        } catch (const AssetError&) {
            throw fault;
        }
        const auto lookup = [this](std::string_view path) -> const Template* {
            auto it = cache.find(path);
            return it == cache.end() ? nullptr : it->second.get();
        };
        throw Told(fault, file, node, pointer, whole, nullptr, lookup);
    }
}

SceneObject* InstantiateNode(World& world, const json& node, SceneObject* parent, const std::string& file) {
    ObjectBuilder builder(world, file);
    try {
        return builder.Build(node, parent);
    } catch (const BuildFault& fault) {
        throw Told(fault, file, node, "", node, nullptr, nullptr);
    }
}

SceneObject* Instantiate(World& world, const Template& source, SceneObject* parent) {
    // A template without a name is named after its file; the template itself is not copied.
    std::string name;
    if (source.root.is_object() && !source.root.contains("name")) {
        const size_t slash = source.path.rfind('/');
        name = slash == std::string::npos ? source.path : source.path.substr(slash + 1);
    }
    ObjectBuilder builder(world, source.file);
    try {
        if (const TemplatePrototype* prototype = PrototypeOf(source))
            return builder.Build(*prototype, parent, name.empty() ? nullptr : &name, nullptr);
        return builder.Build(source.root.Get(), parent, name.empty() ? nullptr : &name);
    } catch (const BuildFault& fault) {
        if (!source.source) throw;
        throw Told(fault, source.file, *source.source, "", source.root.Get(), &source, nullptr);
    }
}

SceneObject* Instantiate(World& world, const Template& source, SceneObject* parent, const InstanceRoot& root) {
    ObjectBuilder builder(world, source.file);
    try {
        if (const TemplatePrototype* prototype = PrototypeOf(source)) return builder.Build(*prototype, parent, nullptr, &root);
        return builder.Build(source.root.Get(), parent, nullptr, &root);
    } catch (const BuildFault& fault) {
        if (!source.source) throw;
        throw Told(fault, source.file, *source.source, "", source.root.Get(), &source, nullptr);
    }
}

SceneObject* Instantiate(World& world, const SceneObject& source, SceneObject* parent) {
    ObjectBuilder builder(world, source.Name());
    return builder.Copy(source, parent);
}

}  // namespace engine

namespace engine {

// Returns nullptr both when no Templates is current and when the path has no file; a template that
// exists but cannot be parsed or expanded throws AssetError instead.
SceneObject* InstantiateResource(World& world, std::string_view path, SceneObject* parent) {
    Templates* templates = Templates::Current();
    if (!templates) return nullptr;
    auto source = templates->Load(path);
    return source ? Instantiate(world, *source, parent) : nullptr;
}

}  // namespace engine
