// engine/res/templates.h — object templates: JSON trees of objects with their components and
// fields, loaded by resource path ("Prefabs/Models/Player") and instantiated as deep copies.
//
// A node:
//   { "name": "Gun", "active": true, "layer": 8,
//     "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Spawner", "interval": 0.5, "enabled": true } ],
//     "children": [ ...nodes... ] }
// A node may instead stand for another template and change it:
//   { "template": "Prefabs/Models/Zombie", "name": "Boss", "position": [0, 0, 40],
//     "components": [ ...added... ], "children": [ ...added... ],
//     "overrides": [ { "path": "Body/Head", "active": false, "scale": [2, 2, 2],
//                      "components": { "Spawner": { "interval": 1.0 } } } ] }
// "path" is relative to the template's root ("" = the root); a component override changes
// the first component of that type on that object. Reference fields name objects by a path
// from the object holding the component ("..", "../Sight", "Hands/Gun").
//
// Nesting has limits, counted across files: at most maxTemplateNesting templates inside one
// another, and at most maxObjectDepth objects from a root down once every template is expanded.
// Real content stays near ten of each; the limits keep loading and instantiating, which recurse,
// far from the end of the stack. What one file makes has limits too (maxObjectsPerFile and the
// ones beside it), counted before anything is copied or built.
//
// A fault names the file it is written in and its JSON pointer there; one in a template that a
// scene (or another template) uses names the chain: "Scenes/5.json: in template
// Prefabs/Models/Zombie1.json: /children/3/components/0/speed: object 'Zombie1/Body': ...".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {

class Assets;
class SceneObject;
class World;

inline constexpr int maxTemplateNesting = 64;
inline constexpr int maxObjectDepth = 128;
// What one scene file or one template may make, every template it names counted in. The largest
// level makes 3,619 objects with 2,375 components, at most 4 on one object; these stand far above
// that and keep a damaged file from filling the memory (a component repeated 10,000 times).
inline constexpr int maxObjectsPerFile = 50'000;
inline constexpr int maxComponentsPerFile = 100'000;
inline constexpr int maxComponentsPerObject = 64;
// Trees whose components instantiate more trees as they are created (a pool's copies, a gun's
// parts): real content goes a few deep; a template that makes itself again would never stop.
inline constexpr int maxInstantiateNesting = 32;

struct TemplatePrototype;
struct Template;
struct TemplateWhere;

// A template's node with every nested template expanded in, made when first asked for: copies
// are built from the template's prototype, so most templates never need it. It reads as the
// JSON it stands for (its name without making it), so code reading a root reads it as before.
class TemplateRoot {
public:
    TemplateRoot() = default;
    TemplateRoot(const TemplateRoot& other) : value(other.Get()), made(true) {}
    TemplateRoot& operator=(const TemplateRoot& other) {
        if (this != &other) *this = other.Get();
        return *this;
    }
    TemplateRoot& operator=(nlohmann::json expanded) {
        value = std::move(expanded);
        made = true;
        owner = nullptr;
        return *this;
    }

    const nlohmann::json& Get() const;
    operator const nlohmann::json&() const { return Get(); }
    bool is_object() const { return made ? value.is_object() : true; }
    bool contains(std::string_view key) const;
    const nlohmann::json& operator[](std::string_view key) const;

private:
    friend class Templates;
    mutable nlohmann::json value;
    mutable bool made = true;
    const Template* owner = nullptr;  // expanded from its source when first asked for
    nlohmann::json name;              // the root's "name" until then (null: none)
};

struct Template {
    std::string path;       // resource path it was loaded from
    std::string file;       // the file, for messages
    TemplateRoot root;      // the node with every nested template expanded (made when asked for)
    int height = 1;         // objects on the longest path down from the root, the root included
    int nesting = 1;        // templates on the longest chain of nested ones, this one included
    std::string deepestNested;  // the template that chain goes through next ("" when none)
    int objects = 1;        // objects one copy makes
    int components = 0;     // components one copy makes
    int rootComponents = 0; // of them, on its root
    // The file as written, and the templates it names: where a fault found while building a
    // copy was written is worked out from them.
    std::shared_ptr<const nlohmann::json> source;
    std::vector<std::shared_ptr<const Template>> uses;
    const Template* Uses(std::string_view usedPath) const;
    // The tree flattened for instantiating: made as the template loads, from its file and the
    // prototypes of the templates it names; else (an override that renames, a field that is
    // not one) from `root` at its second copy, for most templates a level names it copies once
    // (nullptr: not yet, or the tree has a fault that building it from `root` reports).
    mutable std::shared_ptr<const TemplatePrototype> prototype;
    mutable int copies = 0;
    mutable bool prototypeTried = false;
};

struct BuildPlan;

class Templates {
public:
    explicit Templates(const Assets& assets) : assets(assets), previous(current) { current = this; }
    ~Templates() {
        if (current == this) current = previous;
    }
    Templates(const Templates&) = delete;
    Templates& operator=(const Templates&) = delete;

    // The process's templates (the last made that still lives); nullptr when there are none.
    static Templates* Current() { return current; }

    // The template at a resource path (cached); nullptr when there is no such resource. A
    // broken template (bad JSON, a loop of templates, nesting past a limit, an override naming
    // nothing) throws AssetError naming the file and what is wrong.
    std::shared_ptr<const Template> Load(std::string_view path);

    // Expands nested template references of a top-level node of a scene file; the nesting
    // limits count from that node down.
    nlohmann::json Expand(const nlohmann::json& node, const std::string& file);
    // Builds a top-level node of a scene file at the root of `world`: the same objects as
    // InstantiateNode of its Expand, and the same errors, but a template it names is built
    // straight from the loaded one instead of from a copy (a level names a few large ones).
    SceneObject* Build(World& world, const nlohmann::json& node, const std::string& file);
    // Builds every node of a scene file's "objects" array, in order, as Build does; together
    // they make no more than one file may, and each is checked before any is built.
    void BuildAll(World& world, const nlohmann::json& objects, const std::string& file);
    // Builds a scene file's "objects" as BuildAll does. A scene built before from the same
    // parsed file is built again from prototypes: its objects flattened once, at its second
    // build, then copied; the same objects, and a fault is told as BuildAll tells it.
    void BuildScene(World& world, const std::shared_ptr<const nlohmann::json>& scene, const std::string& file);

private:
    // What a file's nodes make, counted as they are checked.
    struct Made {
        long long objects = 0;
        long long components = 0;
    };
    // A template being loaded, while the templates it names are.
    struct Loading {
        std::string path;
        int deepestObject = 1;   // deepest object reached so far, counted from the outermost root
        int nesting = 1;
        std::string deepestNested;
        Made made;
        std::vector<std::shared_ptr<const Template>> uses;
    };

    std::shared_ptr<const Template> Load(std::string_view path, int depth);
    // A node checked and counted, ready to be built: planned, or expanded where it cannot be.
    struct Prepared;
    Prepared Prepare(const nlohmann::json& node, const std::string& file, std::string_view pointer);
    SceneObject* Make(World& world, Prepared& prepared, const nlohmann::json& node, const std::string& file,
                      std::string_view pointer);
    // Counts a node's own part (and the template it names) into what its file makes.
    void Count(const nlohmann::json& node, long long ownComponents, const Template* used, const std::string& file,
               const TemplateWhere& where);
    // How a node is to be built without expanding it; nullptr when it must be expanded first
    // (an override that renames, or reaches past the template's own objects).
    std::unique_ptr<BuildPlan> Plan(const nlohmann::json& node, const std::string& file, int depth);
    // The checks of a node's own part that expanding it makes, and the template it names;
    // `keys` (when given) gets where the node's keys are.
    struct NodeKeys;
    std::shared_ptr<const Template> CheckOwnPart(const nlohmann::json& node, const std::string& file, int depth,
                                                 const TemplateWhere& where, NodeKeys* keys = nullptr);
    nlohmann::json ExpandNode(const nlohmann::json& node, const std::string& file, int depth);
    // Flattens a node of a template's file straight into `out` (under its node `parent`), from
    // the prototypes of the templates it names, with the checks of ExpandNode in its order;
    // false when something in it is not as a copy takes it, and it is then expanded instead.
    bool Compose(const nlohmann::json& node, const std::string& file, int depth, TemplatePrototype& out,
                 size_t parent);
    [[gnu::noinline]] bool ComposeOwnPart(const nlohmann::json& node, const std::string& file, int depth,
                                          TemplatePrototype& out, size_t parent, const nlohmann::json*& children,
                                          const nlohmann::json*& overrides);
    [[gnu::noinline]] bool ComposeOverrides(const nlohmann::json& node, const nlohmann::json& overrides,
                                            const std::string& file, TemplatePrototype& out, size_t place);
    [[gnu::noinline]] nlohmann::json ExpandOwnPart(const nlohmann::json& node, const std::string& file, int depth);
    std::shared_ptr<const Template> UseTemplate(const nlohmann::json& named, int depth, const std::string& file,
                                                const TemplateWhere& where);
    std::string Chain(const std::string& next) const;
    [[noreturn]] void FailNesting(const std::string& what, const std::string& next) const;

    // A scene file built before: the parsed file is held, so its address names it.
    struct SceneSeen;
    std::map<const nlohmann::json*, std::shared_ptr<SceneSeen>> scenes;

    const Assets& assets;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> cache;
    std::vector<Loading> loading;  // outermost first
    Made top;                      // what the scene file being built makes
    std::string origin;            // the file whose loading started them
    Templates* previous = nullptr;
    static inline Templates* current = nullptr;
};

// Loads the template at `path` from the current templates and instantiates it; nullptr when
// there is no such template (or no templates at all).
SceneObject* InstantiateResource(World& world, std::string_view path, SceneObject* parent = nullptr);

// Builds the objects of an expanded node under `parent` (or at the root). Their components
// are created (and enabled) only once the whole tree exists and its fields and references are
// set. A bad node (unknown component type, a field of the wrong type) throws AssetError naming
// `file`, the object and the field; nothing of the tree is left behind.
SceneObject* InstantiateNode(World& world, const nlohmann::json& node, SceneObject* parent,
                             const std::string& file);
SceneObject* Instantiate(World& world, const Template& source, SceneObject* parent = nullptr);

// What an instance's root takes instead of its template's: name, local position and whether
// it is active, set before any component of the tree is created (a pool's copies, made
// switched off and in place, without a copy of the template to change).
struct InstanceRoot {
    std::string name;
    glm::vec3 position{0};
    bool active = true;
};
SceneObject* Instantiate(World& world, const Template& source, SceneObject* parent, const InstanceRoot& root);

// Copies a live object with its children and components (registered fields are copied;
// references into the copied tree point into the copy). The copy keeps the name.
SceneObject* Instantiate(World& world, const SceneObject& source, SceneObject* parent = nullptr);

}  // namespace engine
