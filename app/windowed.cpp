#include "app/windowed.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/autopilot.h"
#include "app/frame_pacer.h"
#include "app/run_summary.h"
#include "engine/host/desktop_host.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/texture.h"
#include "engine/time/clock.h"

namespace app {

nlohmann::json RunWindowed(Runtime& runtime, const Options& options) {
    engine::World& world = runtime.GetWorld();
    const bool shooting = !options.screenshot.empty();
    engine::DesktopWindow::Options windowOptions;
    windowOptions.offscreen = shooting && !engine::DesktopWindow::DisplayAvailable();
    windowOptions.vsync = !shooting;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    engine::DesktopHost desktop(windowOptions);
    engine::Host& host = desktop;

    struct Uninstall {
        engine::World& world;
        ~Uninstall() { world.RemoveSystem<engine::GlRenderer>(); }  // before the GL context goes
    } uninstall{world};
    auto& renderer = world.InstallSystem(std::make_unique<engine::GlRenderer>(host.IsGles()));
    host.FollowDrawable(world);
    // Sound in a real window; screenshots stay silent. Without a device the game plays on mute.
    if (!shooting) host.OpenAudio(world);

    const auto wallStart = std::chrono::steady_clock::now();
    runtime.GetScenes().LoadSceneNow(options.scene);
    const engine::SimulatedClock simulated(options.frameSeconds);
    std::optional<Autopilot> pilot;
    if (options.autoplay) {
        pilot.emplace();
        pilot->SetUp(options);
    }
    // An autoplayed screenshot is taken once the battle (or the campaign) is over, as a headless
    // run ends then; --frames, when given, is a limit. A window stays open for its watcher.
    const bool untilOver = shooting && pilot;
    const bool limited = shooting || options.framesGiven;
    const long long limit = untilOver ? Autopilot::FrameLimit(options) : options.frames;
    auto last = std::chrono::steady_clock::now();
    long long frame = 0;
    host.RunFrames([&] {
        if (limited && frame >= limit) return false;
        ++frame;
        if (!host.PumpEvents(world)) return false;
        host.FollowDrawable(world);
        double dt = simulated.NextFrame();
        if (!shooting) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        if (pilot) pilot->BeforeFrame(world);
        world.RunFrame(dt);
        if (world.QuitRequested()) return false;
        if (untilOver && pilot->Finished(world)) return false;
        if (shooting) return true;
        host.Present();
        // Without vsync (or on a fast display) keep to the target frame rate.
        FramePacer<>::Wait(last, std::chrono::steady_clock::now(), engine::GetRenderWorld(world).targetFrameRate,
                           [](auto due) { std::this_thread::sleep_until(due); });
        return true;
    });

    nlohmann::json summary = BuildRunSummary(runtime, wallStart);
    if (shooting) {
        std::vector<uint8_t> pixels;
        int pw = 0, ph = 0;
        if (!renderer.ReadPixels(pixels, pw, ph))
            throw ScreenshotError("--screenshot: the frame could not be read back from the renderer");
        std::string problem;
        if (!engine::WritePng(options.screenshot, pw, ph, pixels, &problem))
            throw ScreenshotError("--screenshot: cannot write " + options.screenshot + ": " + problem);
        summary["screenshot"] = options.screenshot;
        summary["width"] = pw;
        summary["height"] = ph;
    }
    summary["renderer"] = renderer.Description();
    return summary;
}

}  // namespace app
