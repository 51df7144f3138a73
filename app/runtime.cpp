#include "app/runtime.h"

#include "app/demo/demo_components.h"
#include "engine/input/input.h"
#include "engine/register_engine.h"
#include "game/register_game.h"
#include "game/scenes/game_manager.h"

namespace app {

void RegisterAllComponents() {
    engine::RegisterEngineComponents();
    RegisterDemoComponents();
    game::RegisterGameComponents();
}

Runtime::Runtime(const RuntimeConfig& config)
    : dataDir(config.dataDir), seed(config.seed ? *config.seed : engine::Random::EntropySeed()), previous(current) {
    RegisterAllComponents();
    assets = std::make_unique<engine::Assets>(config.assetsDir);
    templates = std::make_unique<engine::Templates>(*assets);
    store = std::make_unique<engine::KeyValueStore>(config.dataDir / "save.db");
    world = std::make_unique<engine::World>(seed);
    world->GetSystem<engine::Input>();  // first, so every later system sees this frame's input
    scenes = std::make_unique<engine::SceneManager>(*world, *assets, *templates);
    // A battle shows its screens, its result among them, on its Canvas: without one it would
    // play on for ever.
    scenes->AddRule([](const engine::World& built) -> std::string {
        if (built.FindComponents<game::GameManager>().empty() || built.Find("Canvas")) return {};
        return "a battle scene needs its \"Canvas\" (its screens and its result are shown there)";
    });
    host = std::make_unique<engine::DesktopServices>(*world, dataDir);
    previousHost = engine::PlatformHost::Current();
    engine::PlatformHost::SetCurrent(host.get());
    current = this;
}

Runtime::~Runtime() {
    // The world goes first: its objects' destroyed hooks may still read resources or save.
    scenes.reset();
    world.reset();
    engine::PlatformHost::SetCurrent(previousHost);
    host.reset();
    store.reset();
    templates.reset();
    assets.reset();
    // If another runtime has since become current, it stays so.
    if (current == this) current = previous;
}

}  // namespace app
