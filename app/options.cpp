/*
 * Turns the argument list into an Options value in one pass from left to right, and also holds the
 * help text and the choice of save folder. Each value is checked before it is stored, and the
 * first bad one ends the parse with a message and no options. An option given twice keeps its last
 * value. The limits in the checks are spelled out again in the messages and the help text, so they
 * have to change together.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>

namespace app {
namespace {

constexpr double MinFrameSeconds = 1e-4;
constexpr double MaxFrameSeconds = 1;

// The whole text has to be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves ptr short of end and is refused. It takes no leading space or plus sign, and
// reports a value too big for T as an error, as 4294967296 is for a uint32_t.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// The defaults named here, such as 600 frames and 540x960, are typed by hand and have to follow
// those in Options.
std::string UsageText() {
    return "usage: dead-end-road [options]\n"
           "  --headless           run without a window or sound on the simulated clock\n"
           "  --scene NAME         the scene to start in (a name from assets/Scenes)\n"
           "  --frames N           frames to run (headless default 600; a window runs until closed)\n"
           "  --seed S             seed of the random generator (default: a new one every run,\n"
           "                       printed in the summary, so any run can be repeated)\n"
           "  --frame-time SECONDS length of a simulated frame, headless or for --screenshot:\n"
           "                       0.0001 to 1 (default 1/60)\n"
           "  --data-dir DIR       folder of the save and the analytics log\n"
           "                       (default $XDG_DATA_HOME/dead-end-road or ~/.local/share/dead-end-road)\n"
           "  --assets DIR         folder of the game's resources\n"
           "  --screenshot FILE    render N frames (with or without a display) and save the last as PNG;\n"
           "                       with --autoplay, once the battle is over (--frames is then a limit)\n"
           "  --size WxH           the window's size in pixels (default 540x960; 1080x2400 is a tall phone)\n"
           "  --autoplay           the autopilot plays: it holds the fire area and steers, by pointer\n"
           "                       events only; headless or with --screenshot, the run ends once the\n"
           "                       battle is won or lost\n"
           "  --level N            the level to play once the game has started up (as the stage map\n"
           "                       chooses one); -1, -2 or -3: that challenge, as its dialog starts it\n"
           "  --levels A-B         a campaign: the autopilot plays levels A to B in order from the save,\n"
           "                       printing a JSON line per battle won, then the summary\n"
           "  --test-screen        show the main menu's hidden test screen (tuning overrides) this run\n"
           "  --check-data         check the configuration tables, print every problem, exit\n"
           "  --help               this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop does not
        // read it as an option. A next argument that begins with two dashes counts as a missing
        // value; a single dash passes, which lets "--level -2" through.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = arg + ": a value is missing";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--check-data") {
            options.checkData = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--scene") {
            if (!value(v)) return std::nullopt;
            // An empty string in Options means "not given", so an empty value that was typed is
            // refused and not mistaken for the default. The folder and file options below do the
            // same.
            if (v.empty()) {
                error = "--scene: the scene name is empty";
                return std::nullopt;
            }
            options.scene = v;
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            long long n = 0;
            if (!ParseNumber(v, n) || n < 1) {
                error = "--frames: '" + v + "' is not a whole number of frames of 1 or more";
                return std::nullopt;
            }
            options.frames = n;
            // frames already holds 600, so this flag is what tells a typed "--frames 600" from the
            // default. A windowed run without --screenshot stops at the count only when it is set.
            options.framesGiven = true;
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            uint32_t s = 0;
            if (!ParseNumber(v, s)) {
                error = "--seed: '" + v + "' is not a whole number from 0 to 4294967295";
                return std::nullopt;
            }
            options.seed = s;
        } else if (arg == "--frame-time") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            // strtod leaves end at the first character it did not use, so "0.02s" is refused
            // below. The range test is a negated "inside" because strtod also reads "nan", which
            // fails both comparisons and is turned away that way.
            const double seconds = std::strtod(v.c_str(), &end);
            // Shorter frames would make a battle take billions of them; a longer one is no frame.
            if (v.empty() || *end != '\0' || !(seconds >= MinFrameSeconds && seconds <= MaxFrameSeconds)) {
                error = "--frame-time: '" + v + "' is not a frame length in seconds from 0.0001 to 1";
                return std::nullopt;
            }
            options.frameSeconds = seconds;
        } else if (arg == "--data-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--data-dir: the folder name is empty";
                return std::nullopt;
            }
            options.dataDir = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--screenshot: the file name is empty";
                return std::nullopt;
            }
            options.screenshot = v;
        } else if (arg == "--size") {
            if (!value(v)) return std::nullopt;
            // 540x960 splits at index 3 into 540 and 960. "540x960x2" is cut at the first x, and
            // the rest, "960x2", is not a whole number.
            const size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                error = "--size: '" + v + "' is not a size like 540x960 (64 to 8192 pixels each way)";
                return std::nullopt;
            }
            options.windowWidth = w;
            options.windowHeight = h;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--levels") {
            if (!value(v)) return std::nullopt;
            // The search starts at index 1 so that a leading minus is not taken for the separator:
            // "3-7" gives 3 and 7, while "-3-5" gives -3 and 5 and is then refused by first < 1. A
            // single level is written "4-4".
            const size_t dash = v.find('-', 1);
            int first = 0, last = 0;
            if (dash == std::string::npos || !ParseNumber(v.substr(0, dash), first) ||
                !ParseNumber(v.substr(dash + 1), last) || first < 1 || last < first || last > 999) {
                error = "--levels: '" + v + "' is not a range of levels A-B with 1 <= A <= B <= 999";
                return std::nullopt;
            }
            // When --level is given too, main uses the first level of this range in its place.
            options.levels = std::make_pair(first, last);
            options.autoplay = true;
        } else if (arg == "--test-screen") {
            options.testScreen = true;
        } else if (arg == "--level") {
            if (!value(v)) return std::nullopt;
            int n = 0;
            // The challenges are the levels -1, -2 and -3, as their scenes are named.
            if (!ParseNumber(v, n) || n < -3 || n == 0 || n > 999) {
                error = "--level: '" + v + "' is not a level number from 1 to 999, or -1, -2 or -3 for a challenge";
                return std::nullopt;
            }
            options.level = n;
        } else if (arg == "--assets") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--assets: the folder name is empty";
                return std::nullopt;
            }
            options.assetsDir = v;
        } else {
            // Names are compared whole, so "--scene=Main" ends here too.
            error = "unknown option '" + arg + "' (--help lists the options)";
            return std::nullopt;
        }
    }
    return options;
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the save folder would land at
    // the root of the file system.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/dead-end-road";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/dead-end-road";
    return ".dead-end-road";
}

}  // namespace app
