#include "app/headless.h"

#include <chrono>
#include <iostream>

#include "app/autopilot.h"
#include "app/run_sentence.h"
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
    if (!options.autoplay) {
        for (long long frame = 0; frame < options.frames && !world.QuitRequested(); ++frame) world.RunFrame(clock.NextFrame());
        nlohmann::json summary = BuildRunSummary(runtime, wallStart);
        std::cout << RunSentence(summary, options) << std::endl;
        return summary;
    }
    // The autopilot plays until the battle (or the campaign) is over; --frames, when given, is a limit.
    Autopilot pilot;
    pilot.SetUp(options);
    const long long limit = Autopilot::FrameLimit(options);
    for (long long frame = 0; frame < limit; ++frame) {
        pilot.BeforeFrame(world);
        world.RunFrame(clock.NextFrame());
        if (pilot.Finished(world) || world.QuitRequested()) break;
    }

    nlohmann::json summary = BuildRunSummary(runtime, wallStart);
    if (options.levels) {
        summary["battles_won"] = pilot.BattlesWon();
        summary["revives"] = pilot.Revives();
    }
    // A sentence for whoever reads the terminal; the JSON summary after it stays the last line.
    std::cout << RunSentence(summary, options) << std::endl;
    return summary;
}

}  // namespace app
