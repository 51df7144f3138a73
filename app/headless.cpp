#include "app/headless.h"

#include <chrono>

#include "engine/render/renderer.h"
#include "engine/time/clock.h"

namespace app {

nlohmann::json RunHeadless(Runtime& runtime, const Options& options) {
    engine::World& world = runtime.GetWorld();
    world.InstallSystem(std::make_unique<engine::NullRenderer>());
    const auto wallStart = std::chrono::steady_clock::now();
    runtime.GetScenes().LoadSceneNow(options.scene);

    const engine::SimulatedClock clock(options.frameSeconds);
    for (long long frame = 0; frame < options.frames; ++frame) world.RunFrame(clock.NextFrame());

    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    nlohmann::json summary = world.Summary();
    summary["scene"] = runtime.GetScenes().ActiveSceneName();
    summary["frames"] = world.FrameCount();
    summary["sim_seconds"] = world.Time();
    summary["wall_seconds"] = wall;
    summary["seed"] = options.seed;
    summary["objects"] = world.ObjectCount();
    return summary;
}

}  // namespace app
