// The plain sentence before a headless run's JSON summary: told from the summary for each kind
// of run, and printed by the executable as the line before the JSON, which stays the last.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/run_sentence.h"
#include "support/run_executable.h"

namespace {

// Differs from the default options in this one flag, which is what adds "by the autopilot" to the
// expected sentences.
app::Options Autoplayed() {
    app::Options options;
    options.autoplay = true;
    return options;
}

}  // namespace

TEST(RunSentenceTest, EachKindOfRunIsToldFromItsSummary) {
    app::Options campaign = Autoplayed();
    // The range of levels turns the sentence into the campaign's, where "20 of 20" sets
    // battles_won against the size of the range.
    campaign.levels = std::make_pair(1, 20);
    // The rows also fix the wording at its edges: 50.4999 is rounded to 50.5, a count of 1 takes
    // the singular, a waiting battle leaves out kills and hit points, and a summary without a
    // level is told by its scene.
    const struct {
        const char* summary;
        app::Options options;
        const char* sentence;
    } cases[] = {
        {R"({"level":1,"state":"won","kills":9,"hp":88,"sim_seconds":50.4999})", Autoplayed(),
         "Level 1 won by the autopilot: 9 kills, 88 hit points left, 50.5 s of play"},
        {R"({"level":4,"state":"lost","kills":1,"hp":0,"sim_seconds":12})", app::Options{},
         "Level 4 lost: 1 kill, 0 hit points left, 12.0 s of play"},
        {R"({"level":-1,"state":"won","kills":30,"hp":1,"sim_seconds":80})", Autoplayed(),
         "The challenge -1 won by the autopilot: 30 kills, 1 hit point left, 80.0 s of play"},
        {R"({"level":2,"state":"running","kills":3,"hp":95,"sim_seconds":10})", app::Options{},
         "Level 2 still being played when the run stopped: 3 kills, 95 hit points left, 10.0 s of play"},
        {R"({"level":2,"state":"waiting","kills":0,"hp":100,"sim_seconds":1.5})", app::Options{},
         "Level 2 still waiting for its start when the run stopped: 1.5 s of play"},
        {R"({"battles_won":20,"revives":1,"level":20,"state":"won","sim_seconds":1234.56})", campaign,
         "Levels 1 to 20 played by the autopilot: 20 of 20 won, 1 revive, 1234.6 s of play"},
        {R"({"scene":"Demo","frames":100,"sim_seconds":1.6666})", app::Options{},
         "Scene Demo ran for 100 frames, 1.7 s of play"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::RunSentence(nlohmann::json::parse(c.summary), c.options), c.sentence) << c.summary;
}

TEST(RunSentenceTest, AHeadlessRunSaysHowItWentJustBeforeItsSummary) {
    const std::filesystem::path save =
        std::filesystem::temp_directory_path() / ("der-sentence-" + std::to_string(::getpid()));
    std::filesystem::remove_all(save);
    const auto run = testing_support::Execute("--headless --data-dir " + save.string() + " --seed 3");
    // Cleared before the assertions, so that a failed run leaves no folder behind.
    std::filesystem::remove_all(save);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string last = testing_support::LastLine(run.out);
    const nlohmann::json summary = nlohmann::json::parse(last);
    // Cuts the output off where the JSON begins; the last line of what remains is the one printed
    // just before it.
    const std::string before = testing_support::LastLine(run.out.substr(0, run.out.rfind(last)));
    app::Options options;
    // Set by hand because the command line does not ask for it: a headless run given no scene
    // plays by itself.
    options.autoplay = true;
    EXPECT_EQ(before, app::RunSentence(summary, options));
    // rfind at position 0 means "starts with", and the space after the 1 rules out levels 10 to
    // 19.
    EXPECT_EQ(before.rfind("Level 1 ", 0), 0u) << before;
}
