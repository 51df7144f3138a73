// Dead End Road — the program: reads the command line, sets up the runtime and drives the
// frame loop.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/data_check_command.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/runtime.h"
#include "app/windowed.h"
#include "engine/core/log.h"
#include "engine/host/desktop_window.h"
#include "engine/res/assets.h"
#include "game/core/player_system.h"
#include "game/screens/main_panel.h"

namespace {

// The scene a run starts in when none is named: the title, as the game starts on a phone.
constexpr const char* firstScene = "Main";

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "dead-end-road: %s\n", message.c_str());
    return code;
}

// What is wrong with the resources folder, or nothing. `given`: it came from --assets.
std::string AssetsFolderProblem(const std::filesystem::path& folder, bool given) {
    const std::string what = given ? "--assets: " : "the assets folder ";
    std::error_code ec;
    const auto status = std::filesystem::status(folder, ec);
    if (!std::filesystem::exists(status)) return what + folder.string() + " does not exist";
    if (!std::filesystem::is_directory(status)) return what + folder.string() + " is a file, not a folder";
    return {};
}

// A fresh save folder for one demonstration run, gone when the run ends.
struct DemoFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("dead-end-road-demo-" + std::to_string(::getpid()));
    DemoFolder() { std::filesystem::remove_all(path); }
    ~DemoFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    DemoFolder(const DemoFolder&) = delete;
    DemoFolder& operator=(const DemoFolder&) = delete;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) return Fail(error + "\n" + app::UsageText(), 2);
    if (options->help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }

    const std::filesystem::path assetsDir = options->assetsDir.empty() ? engine::Assets::DefaultRoot(argv[0])
                                                                       : std::filesystem::path(options->assetsDir);
    if (std::string problem = AssetsFolderProblem(assetsDir, !options->assetsDir.empty()); !problem.empty())
        return Fail(problem, 2);
    if (options->checkData) return app::RunDataCheck(assetsDir, std::cout, std::cerr);

    if (!options->headless && options->screenshot.empty() && !engine::DesktopWindow::DisplayAvailable()) {
        std::fprintf(stderr, "dead-end-road: no display; playing headless\n");
        options->headless = true;
    }
    if (options->headless && !options->screenshot.empty())
        return Fail("--screenshot needs the renderer; leave out --headless", 2);
    // Started with no scene, no save folder and no screen to play on: a demonstration. The
    // autopilot plays the first level of a fresh save of its own, so the run shows the game
    // from its start and the player's own save is left as it was.
    std::optional<DemoFolder> demo;
    if (options->scene.empty()) {
        options->scene = firstScene;
        if (options->headless) {
            options->autoplay = true;
            if (options->dataDir.empty()) demo.emplace();
        }
    }

    app::RuntimeConfig config;
    config.assetsDir = assetsDir;
    if (demo)
        config.dataDir = demo->path;
    else
        config.dataDir = options->dataDir.empty() ? app::DefaultDataDir() : options->dataDir;
    config.seed = options->seed;
    game::PlayerSystem::LevelChoice = options->levels ? std::optional<int>(options->levels->first) : options->level;
    game::MainPanel::ForceGmTools = options->testScreen;

    try {
        app::Runtime runtime(config);
        if (!runtime.GetScenes().HasScene(options->scene))
            return Fail("--scene: there is no scene named '" + options->scene + "' in " +
                            (config.assetsDir / "Scenes").string(),
                        2);
        nlohmann::json summary;
        if (options->headless) {
            summary = app::RunHeadless(runtime, *options);
        } else {
            try {
                summary = app::RunWindowed(runtime, *options);
            } catch (const engine::AssetError&) {
                throw;  // the game's data, not the window: headless would fail the same way
            } catch (const engine::StoreError&) {
                throw;
            } catch (const std::runtime_error& e) {
                if (!options->screenshot.empty()) throw;
                // No window after all (a display that refuses GL): play headless instead.
                std::fprintf(stderr, "dead-end-road: %s; playing headless\n", e.what());
                summary = app::RunHeadless(runtime, *options);
            }
        }
        // A scene the game asked for and could not have ended the run: told as broken data is.
        if (const std::string& refused = runtime.GetScenes().Refusal(); !refused.empty()) {
            if (!options->headless) engine::DesktopWindow::ShowFatalError(refused);
            return Fail(refused, 2);
        }
        std::cout << summary.dump() << std::endl;
        return 0;
    } catch (const engine::AssetError& e) {
        // Broken game data (a configuration table, a template): the game cannot be played as it
        // is. A window says so in a message box as well as on the terminal.
        if (!options->headless) engine::DesktopWindow::ShowFatalError(e.what());
        return Fail(e.what(), 2);
    } catch (const engine::StoreError& e) {
        // The save could not be used as it is; it was left untouched for the player to sort out.
        return Fail(e.what(), 2);
    } catch (const std::exception& e) {
        return Fail(e.what(), 1);
    }
}
