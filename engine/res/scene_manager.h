// engine/res/scene_manager.h — scenes by name or build position. A scene is the file
// "Scenes/<name>.json" ({ "objects": [ ...nodes... ] }); the build list
// "Scenes/BuildList.json" ({ "scenes": ["Main", "1", ...] }) gives the positions. Scenes not in
// the list (the challenge scenes) are loaded by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets;
class Templates;
class World;

class SceneManager {
public:
    SceneManager(World& world, Assets& assets, Templates& templates);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager* Current() { return current; }

    // Does a scene of that name exist?
    bool HasScene(std::string_view name) const;
    const std::vector<std::string>& BuildList() const { return buildList; }
    // The name at a build position; nothing when the position is outside the list.
    std::optional<std::string> NameAt(int buildIndex) const;
    // Position of a name in the build list, or -1.
    int BuildIndexOf(std::string_view name) const;

    // Loads at the end of the current frame. An unknown scene is refused with an error.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Loads at once, outside a frame (start-up): the same unload-then-build as a frame end.
    bool LoadSceneNow(std::string_view name);

    const std::string& ActiveSceneName() const;
    int ActiveSceneBuildIndex() const { return BuildIndexOf(ActiveSceneName()); }

    // Fills the world with a scene's objects (throws AssetError for a broken scene file).
    void BuildScene(std::string_view name);

private:
    World& world;
    Assets& assets;
    Templates& templates;
    std::vector<std::string> buildList;
    SceneManager* previous = nullptr;
    static inline SceneManager* current = nullptr;
};

}  // namespace engine
