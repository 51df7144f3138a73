// The horde drawn by the GL renderer: a frame of the whole engine with every walker's twelve
// parts on screen, rendered offscreen (SDL's offscreen driver, as the render tests draw).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/alloc_counter.h"
#include "bench/horde_scene.h"

#include "engine/host/desktop_window.h"
#include "engine/register_engine.h"
#include "engine/render/gl_renderer.h"
#include "engine/res/assets.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"

namespace {

void BM_HordeRendered(benchmark::State& state) {
    engine::RegisterEngineComponents();
    engine::Assets assets(DER_ASSETS_DIR);
    engine::Templates templates(assets);
    engine::DesktopWindow::Options options;
    options.offscreen = true;
    options.vsync = false;
    engine::DesktopWindow window(options);
    {
        engine::World world;
        world.SetScreenSize({540, 960});
        auto& renderer = world.InstallSystem(std::make_unique<engine::GlRenderer>(window.IsGles()));
        bench::BuildHorde(world, static_cast<int>(state.range(0)));
        world.EndFrame();
        // Each frame is drawn to the end: the software driver would otherwise still be drawing
        // it while the next one is timed.
        bench::MeasureFrames(state, [&] {
            world.RunFrame(1.0 / 60.0);
            renderer.Finish();
        });
        state.SetItemsProcessed(state.iterations() * state.range(0));
        world.RemoveSystem<engine::GlRenderer>();  // before its GL context goes with the window
    }
}
BENCHMARK(BM_HordeRendered)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
