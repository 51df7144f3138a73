// Every battle scene of the game played by the autopilot from a fresh save, through the real
// executable: the title, the intro, the drop, the level (or the challenge) to a won or lost
// end, and nothing said in error on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/run_executable.h"

namespace {

using testing_support::Execute;
using testing_support::LastLine;

// The first line a run said in error, or nothing.
std::string FirstError(const std::string& out) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("[error]") != std::string::npos) return line;
    return {};
}

}  // namespace

TEST(LevelsTest, EveryBattleScenePlaysToItsEndFromAFreshSave) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("der-levels-" + std::to_string(::getpid()));
    for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, -1, -2, -3}) {
        std::filesystem::remove_all(dataDir);
        const std::string args = "--headless --level " + std::to_string(level) + " --seed 4 --data-dir " + dataDir.string();
        auto run = Execute(args);
        ASSERT_EQ(run.exitCode, 0) << args << "\n" << run.out;
        auto summary = nlohmann::json::parse(LastLine(run.out));
        EXPECT_EQ(summary["scene"], std::to_string(level));
        EXPECT_EQ(summary["level"], level);
        const std::string state = summary.value("state", "");
        EXPECT_TRUE(state == "won" || state == "lost") << args << "\n" << summary.dump();
        EXPECT_EQ(FirstError(run.out), "") << args;
    }
    std::filesystem::remove_all(dataDir);
}
