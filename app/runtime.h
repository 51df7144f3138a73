// app/runtime.h — what a running game is made of: resources, templates, the save store, the
// world and its scenes, wired together and registered as the process's current ones.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/host/desktop_services.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"


namespace app {

// Registers every component type the game knows (engine, game and demo); safe to repeat.
void RegisterAllComponents();

struct RuntimeConfig {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    // None: a seed drawn from the system's entropy, different every run.
    std::optional<uint32_t> seed;
};

class Runtime {
public:
    explicit Runtime(const RuntimeConfig& config);
    ~Runtime();

    engine::Assets& GetAssets() { return *assets; }
    engine::Templates& GetTemplates() { return *templates; }
    engine::KeyValueStore& GetStore() { return *store; }
    engine::World& GetWorld() { return *world; }
    engine::SceneManager& GetScenes() { return *scenes; }
    engine::DesktopServices& GetHost() { return *host; }
    const std::filesystem::path& DataDir() const { return dataDir; }
    // The seed of the world's generator: the one given, or the one drawn for this run.
    uint32_t Seed() const { return seed; }

    static Runtime* Current() { return current; }

    // Where the window's events go (the input system).


private:
    std::filesystem::path dataDir;
    uint32_t seed = 0;
    std::unique_ptr<engine::Assets> assets;
    std::unique_ptr<engine::Templates> templates;
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::SceneManager> scenes;
    std::unique_ptr<engine::DesktopServices> host;
    engine::PlatformHost* previousHost = nullptr;
    Runtime* previous = nullptr;
    static inline Runtime* current = nullptr;
};

}  // namespace app
