/*
 * Words the run's summary as one sentence, taking the first form that fits: campaign, battle, then
 * plain scene. The choice rests on which keys the summary holds, and the numbers are read with a
 * fallback, so a missing one shows as 0 and does not throw.
 */
#include "app/run_sentence.h"

#include <cstdio>

namespace app {
namespace {

std::string Count(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s of play", seconds);
    return text;
}

std::string BattleName(int level) {
    return level < 0 ? "The challenge " + std::to_string(level) : "Level " + std::to_string(level);
}

}  // namespace

std::string RunSentence(const nlohmann::json& summary, const Options& options) {
    const std::string played = Seconds(summary.value("sim_seconds", 0.0));
    // Tested before the battle form, so a summary that also holds a battle's keys is still told as
    // a campaign. Both ends of the range count: levels 3 to 7 are 7 - 3 + 1 = 5.
    if (options.levels && summary.contains("battles_won")) {
        const auto [first, last] = *options.levels;
        return "Levels " + std::to_string(first) + " to " + std::to_string(last) + " played by the autopilot: " +
               std::to_string(summary.value("battles_won", 0)) + " of " + std::to_string(last - first + 1) +
               " won, " + Count(summary.value("revives", 0), "revive", "revives") + ", " + played;
    }
    if (summary.contains("level") && summary.contains("state")) {
        const std::string state = summary.value("state", "");
        const std::string how = Count(summary.value("kills", 0), "kill", "kills") + ", " +
                                Count(summary.value("hp", 0), "hit point", "hit points") + " left, " + played;
        const std::string battle = BattleName(summary.value("level", 0));
        if (state == "won" || state == "lost")
            return battle + " " + state + (options.autoplay ? " by the autopilot: " : ": ") + how;
        if (state == "waiting") return battle + " still waiting for its start when the run stopped: " + played;
        return battle + " still being played when the run stopped: " + how;
    }
    // The 0LL makes value() return a long long, the type Count takes, so a large frame count is
    // not cut to an int.
    return "Scene " + summary.value("scene", std::string("?")) + " ran for " +
           Count(summary.value("frames", 0LL), "frame", "frames") + ", " + played;
}

}  // namespace app
