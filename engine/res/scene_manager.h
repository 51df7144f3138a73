// engine/res/scene_manager.h — scenes by name or build position. A scene is the file
// "Scenes/<name>.json" ({ "objects": [ ...nodes... ] }); the build list
// "Scenes/BuildList.json" ({ "scenes": ["Main", "1", ...] }) gives the positions. Scenes not in
// the list (the challenge scenes) are loaded by name.
//
// A load the game asks for and cannot have (a scene that is not there) is refused: the game
// would stay where it is for ever, so the refusal also asks the world to quit, and the run ends
// with its message (Refusal) and status 2.
#pragma once

#include <functional>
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

    // Loads at the end of the current frame. An unknown scene is refused (false): logged, kept
    // as the run's refusal, and the world asked to quit.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // The first refused load's message ("" while none was).
    const std::string& Refusal() const { return refusal; }
    // Loads at once, outside a frame (start-up): the same unload-then-build as a frame end.
    bool LoadSceneNow(std::string_view name);

    const std::string& ActiveSceneName() const;
    int ActiveSceneBuildIndex() const { return BuildIndexOf(ActiveSceneName()); }

    // Fills the world with a scene's objects (throws AssetError for a broken scene file).
    void BuildScene(std::string_view name);

    // A rule every scene keeps, checked once it is built: what is wrong with the world it
    // built, or "" when nothing is. A scene breaking one is broken: BuildScene throws.
    using SceneRule = std::function<std::string(const World&)>;
    void AddRule(SceneRule rule) { rules.push_back(std::move(rule)); }

private:
    void Refuse(const std::string& message);

    World& world;
    Assets& assets;
    Templates& templates;
    std::vector<std::string> buildList;
    std::vector<SceneRule> rules;
    std::string refusal;
    SceneManager* previous = nullptr;
    static inline SceneManager* current = nullptr;
};

}  // namespace engine
