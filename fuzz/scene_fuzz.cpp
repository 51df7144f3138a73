// fuzz/scene_fuzz.cpp — the template and scene loader with the game's components: an input is
// the text of a scene file ({ "objects": [...] }, "Scenes/<name>.json") or of a template
// ("Prefabs/..."), written beside the shipped ones so it can name them. It is loaded,
// instantiated into a headless world with a fresh save and the shipped tables, and the world
// runs two frames (a scene the first frame asks for is built at its end, as in the game). A
// file the loader refuses throws engine::AssetError (the pools' ObjectPoolExeception for a pool
// that cannot be made); anything else escaping, a crash, a sanitizer report or a hang is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/register_engine.h"
#include "engine/render/renderer.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "fuzz/fuzz_assets.h"
#include "fuzz/quiet_log.h"
#include "game/config/conf.h"
#include "game/core/local_date_time.h"
#include "game/core/player_system.h"
#include "game/pool/object_pool_exeception.h"
#include "game/register_game.h"

namespace {

struct Setup {
    fuzz::FuzzAssets folder{"Scenes", "FuzzCase"};
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("der-fuzz-save-" + std::to_string(::getpid()));

    Setup() {
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        // The tables are read once: they are the shipped ones for every input.
        engine::Assets assets(folder.Root());
        game::Conf::InitConfSettings();
    }
    ~Setup() {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
};

// A scene file is an object with "objects"; anything else is taken for a template.
bool IsScene(const std::string& text) {
    try {
        const nlohmann::json value = engine::ParseJsonText(text, "input");
        return value.is_object() && value.contains("objects");
    } catch (const engine::AssetError&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static Setup setup;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool scene = IsScene(text);
    const std::string file = scene ? "Scenes/FuzzCase.json" : "FuzzCase/Template.json";
    setup.folder.Write(file, text);

    // Every input starts the game afresh: its state as at process start, a new save, a fixed day.
    game::PlayerSystem::ResetForTests();
    game::PlayerSystem::IsInitDataConfig = true;
    game::PlayerSystem::Now = [] { return game::LocalDateTime{2026, 3, 14, 9, 0, 0}; };
    std::filesystem::remove_all(setup.dataDir);
    {
        engine::Assets assets(setup.folder.Root());
        engine::Templates templates(assets);
        engine::KeyValueStore store(setup.dataDir / "save.db");
        engine::World world(1);
        world.GetSystem<engine::Input>();
        world.InstallSystem(std::make_unique<engine::NullRenderer>());
        engine::SceneManager scenes(world, assets, templates);
        try {
            if (scene) {
                scenes.LoadSceneNow("FuzzCase");
            } else if (auto loaded = templates.Load("FuzzCase/Template")) {
                engine::Instantiate(world, *loaded);
            }
            world.RunFrame(1.0 / 60.0);
            world.RunFrame(1.0 / 60.0);
        } catch (const engine::AssetError&) {
        } catch (const game::ObjectPoolExeception&) {
        }
    }
    setup.folder.Restore(file);
    return 0;
}
