// The real battle of level 20 at its busiest, a frame of its logic and a frame drawn, and how
// fast the autopilot plays the whole campaign headless.
//
// The busy battle: scene "20" loaded with a save in a temporary folder, the tutorial done and
// the drop from the sky already seen, the main menu's Play pressed by a tap on its rectangle.
// The test screen's tuning overrides (saved, as the main menu reloads them) give every zombie
// a billion hit points and a birth range of a kilometre, so the battle's first creation pass
// makes every zombie of the level's table and gunfire never brings one down; the rig is
// invincible. A gun box's SMG is handed over with a reserve that never runs out, and the fire
// finger is held and lifted as the autopilot does (a machine gun stops at each reload until it
// is pressed again): a tracer and a blood burst every shot, a reload every thirty, the HUD
// counting them. The rig is held at the 170 m mark, where the level's thickest crowd waits
// within its guns' reach: it walks every physics step and the bench puts it back, so the road
// ahead stays the same from frame to frame. The runners gather before it, the walkers keep
// coming down the road and the patrols keep walking. What still changes: a head shot kills
// whatever its hit points (3 % of the SMG's hits), so a few zombies fall during a run; the
// counters "zombies_alive" (at the end) and "zombies_killed" (while measured) show how many.
//
// DER_BENCH_PICTURE=file.png writes the last frame the rendered benchmark drew, to look at.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/autopilot.h"
#include "app/runtime.h"
#include "bench/alloc_counter.h"
#include "bench/battle_run.h"
#include "engine/host/desktop_window.h"
#include "engine/input/input.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/rect_transform.h"
#include "game/config/client_weapon.h"
#include "game/core/player_system.h"
#include "game/player/player.h"
#include "game/world/base_zombie.h"
#include "game/world/zombie_system.h"

namespace {

using bench::BattleRun;
using bench::BusyLevel;
using bench::FrameSeconds;
using bench::WarmFrames;
using bench::ZombiesAlive;
using game::PlayerSystem;

// What the measured frames held: the horde, and the shots fired per second of battle.
void ReportHorde(benchmark::State& state, const BattleRun& run, int aliveBefore, int shotsBefore) {
    const int alive = ZombiesAlive();
    const double seconds = static_cast<double>(state.iterations()) * FrameSeconds;
    state.counters["shots_per_s"] = seconds > 0 ? (run.Shots() - shotsBefore) / seconds : 0.0;
    state.counters["zombies"] = static_cast<double>(game::ZombieSystem::AllZombies.size());
    state.counters["zombies_alive"] = alive;
    state.counters["zombies_killed"] = aliveBefore - alive;
}

void BM_BattleLogicFrame(benchmark::State& state) {
    BattleRun run(BusyLevel, std::make_unique<engine::NullRenderer>());
    if (!run.Error().empty() || !run.MakeBusy()) {
        state.SkipWithError(("level 20's battle: " + run.Error()).c_str());
        return;
    }
    // Warmed up here rather than in MeasureFrames, so the counters start from its first timed
    // frame: long enough for every list and pool to reach the size the battle keeps it at.
    for (int i = 0; i < WarmFrames; ++i) run.BusyFrame();
    const int alive = ZombiesAlive(), shots = run.Shots();
    bench::MeasureFrames(state, [&] { run.BusyFrame(); }, 0);
    ReportHorde(state, run, alive, shots);
}
// Ten seconds of battle: long enough for a steady figure, short enough that few zombies fall.
BENCHMARK(BM_BattleLogicFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_BattleRenderedFrame(benchmark::State& state) {
    std::optional<engine::DesktopWindow> window;
    try {
        engine::DesktopWindow::Options options;
        options.offscreen = true;
        options.vsync = false;
        window.emplace(options);
    } catch (const std::exception& e) {
        state.SkipWithError((std::string("no GL context for the rendered battle: ") + e.what()).c_str());
        return;
    }
    auto renderer = std::make_unique<engine::GlRenderer>(window->IsGles());
    engine::GlRenderer& gl = *renderer;
    {
        BattleRun run(BusyLevel, std::move(renderer));
        if (!run.Error().empty() || !run.MakeBusy()) {
            state.SkipWithError(("level 20's battle: " + run.Error()).c_str());
        } else {
            for (int i = 0; i < 30; ++i) {
                run.BusyFrame();
                gl.Finish();
            }
            const int alive = ZombiesAlive(), shots = run.Shots();
            // Each frame is drawn to the end: the software driver would otherwise still be
            // drawing it while the next one is timed.
            bench::MeasureFrames(state, [&] {
                run.BusyFrame();
                gl.Finish();
            }, 0);
            ReportHorde(state, run, alive, shots);
            if (const char* picture = std::getenv("DER_BENCH_PICTURE")) {
                std::vector<uint8_t> pixels;
                int width = 0, height = 0;
                std::string problem = "the frame could not be read back";
                if (!gl.ReadPixels(pixels, width, height) || !engine::WritePng(picture, width, height, pixels, &problem))
                    state.SkipWithError((std::string("DER_BENCH_PICTURE: ") + picture + ": " + problem).c_str());
            }
        }
        run.World().RemoveSystem<engine::GlRenderer>();  // before its GL context goes with the window
    }
}
BENCHMARK(BM_BattleRenderedFrame)->Iterations(120)->Unit(benchmark::kMillisecond);

// The campaign: levels 1 to 20 from a fresh save, played by the autopilot headless from the
// title scene as `--headless --levels 1-20` plays them (the intro, the menus, the armory, the
// missions, every battle and result screen, every scene load). "sim_per_wall" is the seconds
// of game time played per second of the machine's time; "won" the share of battles won.
void BM_CampaignSpeed(benchmark::State& state) {
    constexpr int LastLevel = 20;
    // Half an hour of game time a level: a campaign still going then is stuck, and says so.
    constexpr long long FrameLimit = 60LL * 60 * 30 * LastLevel;
    double simSeconds = 0, wallSeconds = 0;
    int won = 0, battles = 0;
    app::RegisterAllComponents();
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("der-bench-campaign-" + std::to_string(::getpid()));
    engine::Assets assets{DER_ASSETS_DIR};
    engine::Templates templates{assets};
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dataDir);
        PlayerSystem::ResetForTests();
        game::ZombieSystem::ClearLists();
        auto store = std::make_unique<engine::KeyValueStore>(dataDir / "save.db");
        auto world = std::make_unique<engine::World>(3);
        world->SetScreenSize({540, 960});
        world->InstallSystem(std::make_unique<engine::NullRenderer>());
        engine::SceneManager scenes{*world, assets, templates};
        app::Autopilot pilot;
        int campaignWon = 0;
        pilot.SetCampaign(LastLevel, [&](const nlohmann::json& battle) {
            ++battles;
            campaignWon += battle.value("result", "") == "won";
        });
        state.ResumeTiming();
        const auto wallStart = std::chrono::steady_clock::now();
        scenes.LoadSceneNow("Main");
        long long frame = 0;
        for (; frame < FrameLimit && !pilot.Finished(*world); ++frame) {
            pilot.BeforeFrame(*world);
            world->RunFrame(FrameSeconds);
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        state.PauseTiming();
        simSeconds += world->Time();
        won += campaignWon;
        if (frame == FrameLimit) {
            state.SkipWithError("the autopilot's campaign did not end within half an hour of game time a level");
            return;
        }
        scenes.LoadSceneNow("Showcase");
        world.reset();
        store.reset();
        state.ResumeTiming();
    }
    PlayerSystem::ResetForTests();
    std::filesystem::remove_all(dataDir);
    state.counters["sim_per_wall"] = wallSeconds > 0 ? simSeconds / wallSeconds : 0.0;
    state.counters["sim_seconds"] = simSeconds / static_cast<double>(state.iterations());
    state.counters["won"] = battles ? static_cast<double>(won) / battles : 0.0;
}
BENCHMARK(BM_CampaignSpeed)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace
