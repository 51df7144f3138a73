// Dead End Road in a browser — the page's program: takes the page's options (the page turns
// its URL's parameters into the same command line the desktop game reads: ?autoplay&level=1&seed=3
// is --autoplay --level 1 --seed 3), sets up the runtime on the web host and hands the frame
// loop to the browser's animation frames. What a run reports goes to the page's console, the
// same sentence and JSON summary line a native headless run prints. The save lives in the
// browser's IndexedDB (engine/host/web_save.h): the page has loaded it, and taken it for this
// tab, before main runs.
// With ?screenshot=NAME the page draws the frames the desktop's --screenshot would (simulated
// frame times, --frames of them or the autopilot's battle, a drawable of --size pixels) and
// hands the last one's pixels to the page as Module.capturedFrame = {name, width, height,
// pixels}, rows from the top.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>

#include "app/autopilot.h"
#include "app/options.h"
#include "app/run_sentence.h"
#include "app/run_summary.h"
#include "app/runtime.h"
#include "engine/host/web_host.h"
#include "engine/host/web_save.h"
#include "engine/input/input.h"
#include "engine/render/gl_renderer.h"
#include "engine/res/assets.h"
#include "engine/store/kv_store.h"
#include "engine/time/clock.h"
#include "game/core/player_system.h"
#include "game/screens/main_panel.h"

namespace {

// Where the page's file system holds the game's assets, packed with the build. The save's
// folder is the page's (engine::WebSave::Folder()).
constexpr const char* assetsFolder = "/assets";
constexpr const char* firstScene = "Main";
// A frame after the tab was away for long is one step of this much, not the whole gap.
constexpr double longestFrame = 0.25;

// Shows an error that ends the game on the page (over the canvas) and in its console: the
// page's handler writes the console line, so it is written here only where no page listens
// (the game run under node).
void ShowFatal(const std::string& message) {
    const bool shown = EM_ASM_INT({
        if (!Module.onFatalError) return 0;
        Module.onFatalError(UTF8ToString($0));
        return 1;
    }, message.c_str());
    if (!shown) std::fprintf(stderr, "dead-end-road: %s\n", message.c_str());
}

// Gives the page a copy of a captured frame's pixels (RGBA, rows from the top).
EM_JS(void, HandOverFrame, (const char* name, int width, int height, const uint8_t* pixels), {
    Module.capturedFrame = {
        name: UTF8ToString(name), width: width, height: height,
        pixels: HEAPU8.slice(pixels, pixels + width * height * 4)
    };
});

// Everything a running page holds; made once and kept for the page's life, since the
// browser calls the frames after main has returned.
struct Game {
    app::Options options;
    std::unique_ptr<app::Runtime> runtime;
    std::unique_ptr<engine::WebHost> host;
    engine::GlRenderer* renderer = nullptr;
    std::optional<app::Autopilot> pilot;
    std::optional<engine::SimulatedClock> simulated;
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    double lastNow = 0;
    long long frame = 0;
    long long limit = 0;

    bool Frame() {
        engine::World& world = runtime->GetWorld();
        host->PumpEvents(world);
        // The autopilot plays on the simulated clock, as a headless run does: the same seed
        // gives the same battle and the same summary.
        double dt = 0;
        if (simulated) {
            dt = simulated->NextFrame();
        } else {
            const double now = emscripten_get_now() / 1000.0;
            dt = lastNow > 0 ? std::min(now - lastNow, longestFrame) : 1.0 / 60.0;
            lastNow = now;
        }
        if (pilot) pilot->BeforeFrame(world);
        world.RunFrame(dt);
        ++frame;
        if (frame == 1) EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
        if (const std::string& refused = runtime->GetScenes().Refusal(); !refused.empty()) {
            ShowFatal(refused);
            return false;
        }
        if (!options.screenshot.empty() && (frame >= limit || (pilot && pilot->Finished(world)))) {
            Capture();
            Report();
            return false;
        }
        if (pilot && (pilot->Finished(world) || frame >= limit)) {
            Report();
            return false;
        }
        return !world.QuitRequested();
    }

    // The frame just drawn, read back before the browser shows (and clears) it.
    void Capture() {
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        if (!renderer || !renderer->ReadPixels(pixels, width, height)) {
            ShowFatal("--screenshot: the frame could not be read back from the renderer");
            return;
        }
        HandOverFrame(options.screenshot.c_str(), width, height, pixels.data());
    }

    void Report() {
        nlohmann::json summary = app::BuildRunSummary(*runtime, wallStart);
        if (options.levels && pilot) {
            summary["battles_won"] = pilot->BattlesWon();
            summary["revives"] = pilot->Revives();
        }
        std::cout << app::RunSentence(summary, options) << std::endl;
        std::cout << summary.dump() << std::endl;
    }
};

Game* running = nullptr;

}  // namespace

// The run's summary as it stands, for the page (and its browser check) to read while playing:
// the same keys a native run reports at its end. Empty before the game has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* der_run_summary() {
    static std::string text;
    text = running && running->runtime ? app::BuildRunSummary(*running->runtime, running->wallStart).dump() : "";
    return text.c_str();
}

// What the save holds of the player's progress, read-only, for the page's check after a reload:
// the furthest level open, whether level 1 was won, and the coins. Empty before the game has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* der_save_progress() {
    static std::string text;
    text = running && running->runtime ? nlohmann::json{{"current_max_level", game::PlayerSystem::GetCurrentMaxLevel()},
                                                        {"level_1_won", !game::PlayerSystem::GetIsFirstPassLevel(1)},
                                                        {"coins", game::PlayerSystem::GetCoin()}}
                                                           .dump()
                                         : "";
    return text.c_str();
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        ShowFatal("the page's parameters: " + error);
        return 2;
    }
    if (options->scene.empty()) options->scene = firstScene;
    // The page took the save for this tab before main ran, or found another tab holding it:
    // then the store is never opened here.
    const std::filesystem::path saveFolder = engine::WebSave::Folder();
    if (!engine::WebSave::HeldHere()) {
        ShowFatal(engine::WebSave::InUseMessage(saveFolder / "save.db"));
        return 2;
    }

    app::RuntimeConfig config;
    config.assetsDir = assetsFolder;
    config.dataDir = saveFolder;
    config.seed = options->seed;
    game::PlayerSystem::LevelChoice = options->levels ? std::optional<int>(options->levels->first) : options->level;
    game::MainPanel::ForceGmTools = options->testScreen;

    try {
        running = new Game();
        running->options = *options;
        engine::WebSave::Follow();  // from the store's first commit on
        running->runtime = std::make_unique<app::Runtime>(config);
        if (!running->runtime->GetScenes().HasScene(options->scene)) {
            ShowFatal("scene: there is no scene named '" + options->scene + "' in " + assetsFolder + "/Scenes");
            return 2;
        }
        const bool shooting = !options->screenshot.empty();
        engine::WebHost::Options hostOptions;
        if (shooting) hostOptions.fixedDrawable = {options->windowWidth, options->windowHeight};
        running->host = std::make_unique<engine::WebHost>(hostOptions);
        engine::World& world = running->runtime->GetWorld();
        running->renderer = &world.InstallSystem(std::make_unique<engine::GlRenderer>(running->host->IsGles()));
        running->host->PumpEvents(world);  // the canvas's size, before the first scene lays itself out
        running->host->OpenAudio(world);
        running->runtime->GetScenes().LoadSceneNow(options->scene);
        if (options->autoplay) {
            running->pilot.emplace();
            running->pilot->SetUp(*options);
            running->simulated.emplace(options->frameSeconds);
            running->limit = app::Autopilot::FrameLimit(*options);
        }
        if (shooting) {
            // As the desktop's screenshot: simulated frames, --frames of them (without the
            // autopilot) or until its battle is over.
            if (!running->simulated) running->simulated.emplace(options->frameSeconds);
            if (!options->autoplay) running->limit = options->frames;
        }
        EM_ASM({ if (Module.onGameStarted) Module.onGameStarted(); });
        running->host->RunFrames([] {
            try {
                return running->Frame();
            } catch (const std::exception& e) {
                ShowFatal(e.what());
                return false;
            }
        });
        return 0;
    } catch (const std::exception& e) {
        // Broken game data, a save that cannot be used, or no WebGL2: said on the page.
        ShowFatal(e.what());
        return 1;
    }
}
