#include "app/headless.h"

#include <chrono>

#include "app/run_summary.h"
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

    return BuildRunSummary(runtime, wallStart);
}

}  // namespace app
