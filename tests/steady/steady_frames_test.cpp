// The benchmarks' steady frames, played once each with the benchmarks' allocation counter: once
// warm, a frame of the busiest battle (its logic alone, and drawn by the GL renderer) and of
// the walking horde allocates nothing. A count, not a time; DER_BENCH_ALLOC_TRACE=N prints
// where the first N allocations come from when one fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "bench/alloc_count.h"
#include "bench/battle_run.h"
#include "bench/horde_scene.h"
#include "engine/host/desktop_window.h"
#include "engine/register_engine.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/renderer.h"
#include "engine/res/assets.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"

namespace {

// The allocations made by `frames` calls of `frame`.
template <class Frame>
uint64_t AllocationsOver(int frames, Frame frame) {
    const uint64_t before = bench::AllocationCount();
    bench::TraceAllocations(true);
    for (int i = 0; i < frames; ++i) frame();
    bench::TraceAllocations(false);
    return bench::AllocationCount() - before;
}

std::optional<engine::DesktopWindow> OffscreenWindow(std::string& problem) {
    try {
        engine::DesktopWindow::Options options;
        options.offscreen = true;
        options.vsync = false;
        return std::optional<engine::DesktopWindow>(std::in_place, options);
    } catch (const std::exception& e) {
        problem = e.what();
        return std::nullopt;
    }
}

}  // namespace

TEST(SteadyFramesTest, TheBusiestBattlesLogicAllocatesNothingOnceWarm) {
    bench::BattleRun run(bench::BusyLevel, std::make_unique<engine::NullRenderer>());
    ASSERT_TRUE(run.Error().empty() && run.MakeBusy()) << run.Error();
    for (int i = 0; i < bench::WarmFrames; ++i) run.BusyFrame();
    const int shotsBefore = run.Shots();
    // Ten seconds of battle, as BM_BattleLogicFrame measures.
    EXPECT_EQ(AllocationsOver(600, [&] { run.BusyFrame(); }), 0u);
    EXPECT_GT(run.Shots(), shotsBefore) << "the rig fires all the while: tracers, bursts and reloads are in the count";
}

TEST(SteadyFramesTest, TheBusiestBattleDrawnAllocatesNothingOnceWarm) {
    std::string problem;
    std::optional<engine::DesktopWindow> window = OffscreenWindow(problem);
    ASSERT_TRUE(window) << "no GL context: " << problem;
    auto renderer = std::make_unique<engine::GlRenderer>(window->IsGles());
    engine::GlRenderer& gl = *renderer;
    {
        bench::BattleRun run(bench::BusyLevel, std::move(renderer));
        ASSERT_TRUE(run.Error().empty() && run.MakeBusy()) << run.Error();
        const auto frame = [&] {
            run.BusyFrame();
            gl.Finish();
        };
        for (int i = 0; i < 30; ++i) frame();
        // Two seconds drawn, as BM_BattleRenderedFrame measures.
        EXPECT_EQ(AllocationsOver(120, frame), 0u);
        run.World().RemoveSystem<engine::GlRenderer>();  // before its GL context goes with the window
    }
}

TEST(SteadyFramesTest, TheWalkingHordeAllocatesNothingOnceWarm) {
    engine::RegisterEngineComponents();
    engine::Assets assets(DER_ASSETS_DIR);
    engine::Templates templates(assets);
    engine::World world;
    world.InstallSystem(std::make_unique<engine::NullRenderer>());
    bench::BuildHorde(world, 100);
    for (int i = 0; i < 30; ++i) world.RunFrame(1.0 / 60.0);
    EXPECT_EQ(AllocationsOver(120, [&] { world.RunFrame(1.0 / 60.0); }), 0u);
}
