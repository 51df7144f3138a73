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
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Assets;
class SceneObject;
class World;

struct Template {
    std::string path;       // resource path it was loaded from
    std::string file;       // the file, for messages
    nlohmann::json root;    // the node with every nested template already expanded
};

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
    // broken template (bad JSON, a loop of templates, an override naming nothing) throws
    // AssetError naming the file and what is wrong.
    std::shared_ptr<const Template> Load(std::string_view path);

    // Expands nested template references of a node (used for scene files too).
    nlohmann::json Expand(const nlohmann::json& node, const std::string& file, int depth = 0);

private:
    const Assets& assets;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> cache;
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

// Copies a live object with its children and components (registered fields are copied;
// references into the copied tree point into the copy). The copy keeps the name.
SceneObject* Instantiate(World& world, const SceneObject& source, SceneObject* parent = nullptr);

}  // namespace engine
