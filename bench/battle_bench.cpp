// The real battle of level 20 at its busiest, a frame of its logic and a frame drawn, and how
// fast the autopilot plays the whole campaign headless.
//
// The busy battle is bench::BattleRun (battle_run.h).
//
// DER_BENCH_PICTURE=file.png writes the last frame the rendered benchmark drew, to look at.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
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
#include "bench/minimal_submitter.h"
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

// An offscreen window with its GL context for a rendered battle; none (the benchmark skipped,
// saying why) where no GL context can be had.
std::optional<engine::DesktopWindow> OffscreenWindow(benchmark::State& state) {
    try {
        engine::DesktopWindow::Options options;
        options.offscreen = true;
        options.vsync = false;
        return std::optional<engine::DesktopWindow>(std::in_place, options);
    } catch (const std::exception& e) {
        state.SkipWithError((std::string("no GL context for the rendered battle: ") + e.what()).c_str());
        return std::nullopt;
    }
}

void BM_BattleRenderedFrame(benchmark::State& state) {
    std::optional<engine::DesktopWindow> window = OffscreenWindow(state);
    if (!window) return;
    auto renderer = std::make_unique<engine::GlRenderer>(window->IsGles());
    engine::GlRenderer& gl = *renderer;
    // Counted from the start: the software driver builds its shaders anew for counting.
    gl.countFragments = true;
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
            double vertices = 0, triangles = 0, fragments = 0, streamed = 0;
            bench::MeasureFrames(state, [&] {
                run.BusyFrame();
                gl.Finish();
                const auto& drawn = gl.LastFrame();
                vertices += static_cast<double>(drawn.vertices);
                triangles += static_cast<double>(drawn.triangles);
                streamed += static_cast<double>(drawn.streamed);
                fragments += static_cast<double>(gl.FragmentsDrawn());
            }, 0);
            ReportHorde(state, run, alive, shots);
            // What a phone would be asked for each frame, to hold against its budget.
            const double frames = std::max<double>(1, static_cast<double>(state.iterations()));
            state.counters["vertices"] = vertices / frames;
            state.counters["triangles"] = triangles / frames;
            state.counters["fragments"] = fragments / frames;
            state.counters["bytes_streamed"] = streamed / frames;
            state.counters["draws"] = gl.LastFrame().drawCalls;
            state.counters["capped"] = gl.LastFrame().capped;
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

// The renderer against the least a program could do to draw the same frame: one frame of the
// busy battle is drawn once and captured (bench/minimal_submitter.h), then the renderer draws
// that frame again (the world stands still) and the minimal submitter replays it, turn about,
// each to the end on the GPU. "ratio" is the renderer's median frame over the minimal one's.
void BM_RendererVsMinimal(benchmark::State& state) {
    std::optional<engine::DesktopWindow> window = OffscreenWindow(state);
    if (!window) return;
    auto renderer = std::make_unique<engine::GlRenderer>(window->IsGles());
    engine::GlRenderer& gl = *renderer;
    {
        // "load_ms": the level's scene made and its first picture drawn, meshes and textures
        // uploaded (the GL driver's allocations with them).
        const auto loadStart = std::chrono::steady_clock::now();
        BattleRun run(BusyLevel, std::move(renderer));
        gl.OnRender(run.World());
        gl.Finish();
        state.counters["load_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();
        bench::MinimalSubmitter minimal;
        if (!run.Error().empty() || !run.MakeBusy()) {
            state.SkipWithError(("level 20's battle: " + run.Error()).c_str());
        } else {
            for (int i = 0; i < 30; ++i) {
                run.BusyFrame();
                gl.Finish();
            }
            std::string problem;
            try {
                minimal.Capture(gl, run.World());
            } catch (const std::exception& e) {
                problem = e.what();
            }
            if (!problem.empty()) {
                state.SkipWithError(problem.c_str());
            } else {
                std::vector<double> real, least;
                using Clock = std::chrono::steady_clock;
                auto timed = [](auto&& draw) {
                    const auto start = Clock::now();
                    draw();
                    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                };
                auto drawReal = [&] {
                    gl.OnRender(run.World());
                    gl.Finish();
                };
                auto drawLeast = [&] {
                    minimal.Frame();
                    glFinish();
                };
                for (int i = 0; i < 10; ++i) {
                    drawReal();
                    drawLeast();
                }
                // The replay is only a floor if it draws the renderer's picture.
                std::vector<uint8_t> realPicture, leastPicture;
                int w = 0, h = 0;
                drawReal();
                gl.ReadPixels(realPicture, w, h);
                drawLeast();
                gl.ReadPixels(leastPicture, w, h);
                size_t differing = 0;
                for (size_t i = 0; i < std::min(realPicture.size(), leastPicture.size()); ++i)
                    differing += realPicture[i] != leastPicture[i];
                if (realPicture.size() != leastPicture.size() || differing > 0)
                    state.counters["picture_bytes_differing"] = static_cast<double>(differing);
                bool realFirst = true;
                for (auto _ : state) {
                    // Turn about, and each goes first every other time: neither always
                    // follows the other's leftovers in the caches.
                    if (realFirst) {
                        real.push_back(timed(drawReal));
                        least.push_back(timed(drawLeast));
                    } else {
                        least.push_back(timed(drawLeast));
                        real.push_back(timed(drawReal));
                    }
                    realFirst = !realFirst;
                }
                auto median = [](std::vector<double> v) {
                    if (v.empty()) return 0.0;
                    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
                    return v[v.size() / 2];
                };
                const double realMs = median(real), leastMs = median(least);
                state.counters["renderer_ms"] = realMs;
                state.counters["minimal_ms"] = leastMs;
                state.counters["ratio"] = leastMs > 0 ? realMs / leastMs : 0.0;
                state.counters["draws"] = static_cast<double>(minimal.Draws());
                state.counters["triangles"] = static_cast<double>(gl.LastFrame().triangles);
                state.counters["bytes_streamed"] = static_cast<double>(minimal.StreamedBytes());
            }
        }
        run.World().RemoveSystem<engine::GlRenderer>();  // before its GL context goes with the window
    }
}
BENCHMARK(BM_RendererVsMinimal)->Iterations(120)->Unit(benchmark::kMillisecond);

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
