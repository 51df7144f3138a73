/*
 * Gathers the figures of a run into one JSON object, starting from what the world reports about
 * itself.
 */
#include "app/run_summary.h"

namespace app {

nlohmann::json BuildRunSummary(Runtime& runtime, std::chrono::steady_clock::time_point wallStart) {
    engine::World& world = runtime.GetWorld();
    nlohmann::json summary = world.WriteSummary();
    // Assigning by key replaces an entry of the same name that the world wrote.
    summary["scene"] = runtime.GetScenes().ActiveSceneName();
    summary["frames"] = world.FrameCount();
    summary["sim_seconds"] = world.Time();
    summary["wall_seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    summary["seed"] = runtime.Seed();
    summary["objects"] = world.ObjectCount();
    return summary;
}

}  // namespace app
