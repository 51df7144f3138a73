// app/options.h — the command line of build/dead-end-road.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool checkData = false;   // load every configuration table, check it, report, exit
    std::string scene;        // empty: the game's first scene
    long long frames = 600;   // headless: frames to run
    bool framesGiven = false;
    std::optional<uint32_t> seed;  // none: a fresh seed from the system, printed in the summary
    double frameSeconds = 1.0 / 60.0;  // headless: the simulated frame time
    std::string dataDir;      // empty: the default save folder
    std::string assetsDir;    // not given: found next to the executable or in the source tree
    std::string screenshot;   // render the frames, write the last one here as PNG, exit
    int windowWidth = 540;    // --size: the window's (or the screenshot's) size in pixels
    int windowHeight = 960;
    bool autoplay = false;    // the autopilot plays, by pointer events only
    bool testScreen = false;  // --test-screen: the main menu's hidden test screen for this run
    std::optional<int> level; // --level: the level to play once the game has started up (-1..-3: a challenge)
    // --levels A-B: a campaign of the autopilot from level A until level B is won.
    std::optional<std::pair<int, int>> levels;
};

// Parses argv; on a bad option or value returns nothing and sets `error` to a message that
// names the option and what is wrong with it.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

std::string UsageText();

// $XDG_DATA_HOME/dead-end-road, else ~/.local/share/dead-end-road.
std::string DefaultDataDir();

}  // namespace app
