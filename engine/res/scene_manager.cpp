/*
 * Turns scene names and build positions into object trees in the world. A load by position becomes
 * a load by name, which checks that the file exists and leaves the world a callback; BuildScene
 * runs when the world carries that request out. So a missing scene is refused when asked for,
 * while a malformed one throws only once it is built.
 */
#include "engine/res/scene_manager.h"

#include "engine/core/log.h"
#include "engine/res/assets.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"

namespace engine {

SceneManager::SceneManager(World& w, Assets& a, Templates& t) : world(w), assets(a), templates(t), previous(current) {
    // Without a build list buildList stays empty, and scenes load by name only.
    if (auto list = assets.LoadJson("Scenes/BuildList")) {
        if (!list->is_object() || !list->contains("scenes") || !(*list)["scenes"].is_array())
            throw AssetError(assets.Locate("Scenes/BuildList", {".json"})->string() +
                             ": expected { \"scenes\": [names...] }");
        for (auto& name : (*list)["scenes"]) {
            if (!name.is_string())
                throw AssetError(assets.Locate("Scenes/BuildList", {".json"})->string() + ": scene names must be texts");
            buildList.push_back(name.get<std::string>());
        }
    }
    // Set last: a constructor that throws above runs no destructor, so current would keep pointing
    // at a dead manager.
    current = this;
}

SceneManager::~SceneManager() {
    if (current == this) current = previous;
}

bool SceneManager::HasScene(std::string_view name) const {
    // Scene names are plain names, never paths; the build list sits beside the scenes but is
    // not one of them.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('.') == 0) return false;
    if (name == "BuildList") return false;
    return assets.Locate("Scenes/" + std::string(name), {".json"}).has_value();
}

std::optional<std::string> SceneManager::NameAt(int buildIndex) const {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList.size()) return std::nullopt;
    return buildList[static_cast<size_t>(buildIndex)];
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    // A name listed twice gives its first position: "1" in ["Main", "1", "1"] is 1.
    for (size_t i = 0; i < buildList.size(); ++i)
        if (buildList[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::Refuse(const std::string& message) {
    Log::Error("LoadScene: " + message);
    if (refusal.empty()) refusal = message;
    world.RequestQuit();
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Refuse((assets.Root() / "Scenes").string() + ": there is no scene named '" + std::string(name) + "'");
        return false;
    }
    // The callback runs after this call returns, when the caller's view may be gone, so it owns a
    // copy. It also holds this, so the manager must outlive the request.
    std::string sceneName(name);
    world.RequestSceneLoad(sceneName, [this, sceneName](World&) { BuildScene(sceneName); });
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    auto name = NameAt(buildIndex);
    if (!name) {
        const std::string list = (assets.Root() / "Scenes" / "BuildList.json").string();
        // The empty list has its own wording because size() - 1 would wrap round; three names give
        // "0 to 2".
        Refuse(list + ": there is no scene at build position " + std::to_string(buildIndex) +
               (buildList.empty() ? std::string(" (the list is empty)")
                                  : " (the list has 0 to " + std::to_string(buildList.size() - 1) + ")"));
        return false;
    }
    return LoadScene(*name);
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    if (!LoadScene(name)) return false;
    world.EndFrame();
    return true;
}

const std::string& SceneManager::ActiveSceneName() const { return world.SceneName(); }

void SceneManager::BuildScene(std::string_view name) {
    const std::string path = "Scenes/" + std::string(name);
    // LoadJson leaves file alone when nothing is found, so the error still names the resource
    // path.
    std::string file = path;
    auto scene = assets.LoadJson(path, file);
    if (!scene) throw AssetError(file + ": the scene file is missing");
    if (!scene->is_object() || !scene->contains("objects") || !(*scene)["objects"].is_array())
        throw AssetError(file + ": expected { \"objects\": [ ...objects... ] }");
    templates.BuildScene(world, scene, file);
    // Rules run in the order added and the first broken one throws; the objects already built are
    // not removed here.
    for (const SceneRule& rule : rules)
        if (std::string broken = rule(world); !broken.empty()) throw AssetError(file + ": " + broken);
}

}  // namespace engine
