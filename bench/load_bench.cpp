// Loading level 20 side by side with parsing what it reads: BM_ParseLevelJson parses, with
// nlohmann::json and nothing else, the JSON files a cold load of level 20 opens (their texts
// already in memory); BM_LevelLoad makes that cold load as the game does (fresh resources and
// templates, the scene built, its first frame run, where the battle's rig and object pools are
// made); BM_LevelReload loads the same level again into resources and templates that have
// already seen it, as the campaign does from its second battle on.
//
// BM_ReadLevelJson reads the same texts with the game's quick reader (engine/core/json_reader.h).
//
// "objects" is what the world holds once loaded, "files" and "json_bytes" what was parsed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runtime.h"
#include "engine/render/renderer.h"
#include "engine/core/json_reader.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "game/core/player_system.h"
#include "game/world/zombie_system.h"

namespace {

using game::PlayerSystem;

constexpr double FrameSeconds = 1.0 / 60.0;
const std::string Level = "20";

// A save in a temporary folder, as a player who has played up to level 20 would have it; the
// scene is built and its first frame run by Load.
class LevelLoad {
public:
    LevelLoad() {
        app::RegisterAllComponents();
        world.SetScreenSize({540, 960});
        world.InstallSystem(std::make_unique<engine::NullRenderer>());
        PlayerSystem::ResetForTests();
        std::filesystem::remove_all(dataDir);
        store = std::make_unique<engine::KeyValueStore>(dataDir / "save.db");
        PlayerSystem::InitGameData();
        PlayerSystem::CurrentLevel = std::stoi(Level);
        PlayerSystem::IsCompleteGuide = true;
        PlayerSystem::SetIsPlayedCgAnimation(true);
    }
    ~LevelLoad() {
        Unload();
        PlayerSystem::ResetForTests();
        store.reset();
        std::filesystem::remove_all(dataDir);
    }

    // Fresh resources and templates, as at start-up: nothing parsed or flattened yet.
    void MakeCold() {
        Unload();
        assets = std::make_unique<engine::Assets>(DER_ASSETS_DIR);
        templates = std::make_unique<engine::Templates>(*assets);
        scenes = std::make_unique<engine::SceneManager>(world, *assets, *templates);
    }

    // The level built and its first frame run; false when it did not load.
    bool Load() {
        if (!scenes->LoadSceneNow(Level)) return false;
        world.RunFrame(FrameSeconds);
        return world.SceneName() == Level;
    }

    // Another scene in place of the level, so the next Load builds it again.
    void Leave() { scenes->LoadSceneNow("Showcase"); }

    engine::World& World() { return world; }
    const engine::Assets& Assets() { return *assets; }

private:
    void Unload() {
        if (scenes) Leave();
        scenes.reset();
        templates.reset();
        assets.reset();
        game::ZombieSystem::ClearLists();
    }

    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("der-load-bench-" + std::to_string(::getpid()));
    // The configuration tables are read once at start-up, not by a level: from these.
    engine::Assets tables{DER_ASSETS_DIR};
    engine::World world{3};
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::Assets> assets;
    std::unique_ptr<engine::Templates> templates;
    std::unique_ptr<engine::SceneManager> scenes;
};

// The texts of the JSON files a cold load of level 20 reads; empty (and the benchmark skipped)
// when the level does not load.
std::vector<std::string> LevelJsonTexts(benchmark::State& state) {
    std::vector<std::string> texts;
    LevelLoad level;
    level.MakeCold();
    if (!level.Load()) {
        state.SkipWithError("level 20 did not load");
        return texts;
    }
    for (const std::string& path : level.Assets().LoadedJson()) {
        std::ifstream in(*level.Assets().Locate(path, {".json"}), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

void BM_ParseLevelJson(benchmark::State& state) {
    const std::vector<std::string> texts = LevelJsonTexts(state);
    if (texts.empty()) return;
    size_t bytes = 0;
    for (const std::string& text : texts) bytes += text.size();
    for (auto _ : state)
        for (const std::string& text : texts) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.counters["files"] = static_cast<double>(texts.size());
    state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ParseLevelJson)->Unit(benchmark::kMillisecond);

// The same texts read by the game's own quick reader into the same values.
void BM_ReadLevelJson(benchmark::State& state) {
    const std::vector<std::string> texts = LevelJsonTexts(state);
    if (texts.empty()) return;
    for (auto _ : state)
        for (const std::string& text : texts) {
            nlohmann::json value;
            if (!engine::ReadJsonQuickly(text, value, engine::maxJsonDepth)) {
                state.SkipWithError("a level file was left to the library's reader");
                return;
            }
            benchmark::DoNotOptimize(value);
        }
    state.counters["files"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_ReadLevelJson)->Unit(benchmark::kMillisecond);

void BM_LevelLoad(benchmark::State& state) {
    LevelLoad level;
    size_t objects = 0, files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        level.MakeCold();
        state.ResumeTiming();
        if (!level.Load()) {
            state.SkipWithError("level 20 did not load");
            return;
        }
        state.PauseTiming();
        objects = level.World().ObjectCount();
        files = level.Assets().LoadedJson().size();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

void BM_LevelReload(benchmark::State& state) {
    LevelLoad level;
    level.MakeCold();
    if (!level.Load()) {
        state.SkipWithError("level 20 did not load");
        return;
    }
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        level.Leave();
        state.ResumeTiming();
        if (!level.Load()) {
            state.SkipWithError("level 20 did not load again");
            return;
        }
        state.PauseTiming();
        objects = level.World().ObjectCount();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LevelReload)->Unit(benchmark::kMillisecond);

}  // namespace
