// The command line and the headless runner, end to end through the real executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "engine/store/kv_store.h"
#include "support/run_executable.h"

namespace {

using testing_support::Execute;
using testing_support::LastLine;
using testing_support::RunResult;

// Gives each test a data folder of its own, named after the process and the test. SetUp clears it
// but does not create it, so a test that puts files there before a run has to make the folder
// first.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("der-runner-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    // Starts with a space so that it can be added straight to the end of a command line.
    std::string DataDir() const { return " --data-dir " + dataDir.string(); }
    std::filesystem::path dataDir;
};

}  // namespace

TEST_F(RunnerTest, HeadlessRunPrintsItsSummaryAsTheLastLine) {
    RunResult run = Execute("--headless --scene Demo --frames 600 --seed 7" + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    auto summary = nlohmann::json::parse(LastLine(run.out));
    EXPECT_EQ(summary["scene"], "Demo");
    EXPECT_EQ(summary["frames"], 600);
    // 600 frames come to 10 seconds of play because a frame lasts 1/60 s when --frame-time is not
    // given. The tolerance covers the rounding of the sum.
    EXPECT_NEAR(summary["sim_seconds"].get<double>(), 10.0, 1e-6);
    EXPECT_TRUE(summary["wall_seconds"].is_number());
    EXPECT_EQ(summary["seed"], 7);
    // The demo's spawner made walkers on its repeating call, and their routines ended them.
    EXPECT_EQ(summary["demo"]["spawned"], 16);
    // One less than were spawned, since the last walker may still be on its way when the frames
    // run out.
    EXPECT_GE(summary["demo"]["finished"].get<int>(), 15);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "save.db")) << "the save lives in the data folder";
}

// Both runs use the same data folder, so the second one starts on whatever the first has saved
// there and must still give the same summary.
TEST_F(RunnerTest, SameSeedSameRun) {
    RunResult a = Execute("--headless --scene Demo --frames 300 --seed 3" + DataDir());
    RunResult b = Execute("--headless --scene Demo --frames 300 --seed 3" + DataDir());
    auto sa = nlohmann::json::parse(LastLine(a.out));
    auto sb = nlohmann::json::parse(LastLine(b.out));
    // Real time differs from run to run, so it has to go before the two summaries are compared
    // whole.
    sa.erase("wall_seconds");
    sb.erase("wall_seconds");
    EXPECT_EQ(sa, sb);
}

TEST_F(RunnerTest, WithoutASeedEveryRunDrawsItsOwnAndPrintsIt) {
    RunResult a = Execute("--headless --scene Demo --frames 120" + DataDir());
    RunResult b = Execute("--headless --scene Demo --frames 120" + DataDir());
    ASSERT_EQ(a.exitCode, 0) << a.out;
    ASSERT_EQ(b.exitCode, 0) << b.out;
    auto sa = nlohmann::json::parse(LastLine(a.out));
    auto sb = nlohmann::json::parse(LastLine(b.out));
    // The seed must be an unsigned whole number, because its printed digits are put back on the
    // command line below.
    ASSERT_TRUE(sa["seed"].is_number_unsigned()) << sa.dump();
    EXPECT_NE(sa["seed"], sb["seed"]) << "two runs drew the same seed";

    // The printed seed repeats the run.
    RunResult again = Execute("--headless --scene Demo --frames 120 --seed " + sa["seed"].dump() + DataDir());
    auto repeated = nlohmann::json::parse(LastLine(again.out));
    sa.erase("wall_seconds");
    repeated.erase("wall_seconds");
    EXPECT_EQ(sa, repeated);
}

TEST_F(RunnerTest, AScreenshotThatCannotBeWrittenFails) {
    // /dev/full can be opened like a file, but writing to it reports a full disk. The run
    // therefore has to notice a failed write and not just a failed open.
    RunResult run = Execute("--scene Demo --frames 2 --screenshot /dev/full" + DataDir());
    EXPECT_NE(run.exitCode, 0) << run.out;
    // The exit status alone could come from some other failure; the message ties it to the
    // picture.
    EXPECT_NE(run.out.find("cannot write /dev/full"), std::string::npos) << run.out;
}

TEST_F(RunnerTest, BadValuesAndUnknownScenesAreClearErrors) {
    // The message is a part of the expected output, so a row needs to quote only what identifies
    // its error.
    struct Case {
        std::string args;
        std::string message;
    };
    // The rows cover malformed numbers, numbers just outside their range, missing values, unknown
    // options, and names or folders that are not what the option needs. "../Prefabs/Demo/Walker"
    // checks that a path leading out of the scenes is not taken as a scene name.
    for (const Case& c : {Case{"--headless --scene NoSuchScene", "no scene named 'NoSuchScene'"},
                          Case{"--headless --scene ../Prefabs/Demo/Walker", "no scene named"},
                          Case{"--headless --frames -5", "--frames: '-5'"},
                          Case{"--headless --frames 10x", "--frames: '10x'"},
                          Case{"--headless --seed abc", "--seed: 'abc'"},
                          Case{"--headless --frames", "--frames: a value is missing"},
                          Case{"--headless --frame-time 0", "--frame-time: '0'"},
                          // A battle of billions of frames, or frames longer than a second.
                          Case{"--headless --frame-time 0.00009", "--frame-time: '0.00009' is not a frame length "
                                                                   "in seconds from 0.0001 to 1"},
                          Case{"--headless --frame-time 1.5", "--frame-time: '1.5'"},
                          Case{"--headless --frame-time -1", "--frame-time: '-1'"},
                          Case{"--headless --frame-time nan", "--frame-time: 'nan'"},
                          Case{"--headless --frame-time inf", "--frame-time: 'inf'"},
                          Case{"--headless --size 1080", "--size: '1080'"},
                          Case{"--headless --size 10x20", "--size: '10x20'"},
                          Case{"--headless --level 0", "--level: '0'"},
                          Case{"--headless --level seven", "--level: 'seven'"},
                          Case{"--headless --level -4", "--level: '-4'"},
                          Case{"--headless --levels 5-2", "--levels: '5-2'"},
                          Case{"--headless --levels 3", "--levels: '3'"},
                          Case{"--bogus", "unknown option '--bogus'"},
                          Case{"--headless --scene BuildList", "no scene named 'BuildList'"},
                          Case{"--headless --assets ''", "--assets: the folder name is empty"},
                          Case{"--headless --assets " + std::string(DER_EXECUTABLE), "is a file, not a folder"},
                          Case{"--check-data --assets " + std::string(DER_EXECUTABLE), "is a file, not a folder"}}) {
        // The data folder comes last, so the row ending in a bare --frames is really followed by
        // --data-dir. The parser must report a missing value there and not take the next option as
        // the number.
        RunResult run = Execute(c.args + DataDir());
        // EXPECT and not ASSERT, so that one wrong row does not hide the results of the others.
        // Status 2 stands for a start that was refused.
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << "\n" << run.out;
    }
}

// Calls the parser directly, without a process, so that the parsed fields themselves can be
// compared. The seed is the highest 32-bit value, which would not fit a signed int.
TEST(OptionsTest, ParsesEveryOption) {
    std::string error;
    auto options = app::ParseOptions({"--headless", "--scene", "-1", "--frames", "42", "--seed", "4294967295",
                                      "--frame-time", "0.02", "--data-dir", "/tmp/x", "--assets", "/tmp/a", "--autoplay",
                                      "--level", "7"},
                                     error);
    // Stops here if parsing failed, since the lines below look inside the optional.
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->scene, "-1") << "a scene name may start with a minus";
    EXPECT_EQ(options->frames, 42);
    EXPECT_EQ(options->seed, 4294967295u);
    EXPECT_DOUBLE_EQ(options->frameSeconds, 0.02);
    EXPECT_EQ(options->dataDir, "/tmp/x");
    EXPECT_EQ(options->assetsDir, "/tmp/a");
    EXPECT_TRUE(options->autoplay);
    EXPECT_EQ(options->level, 7);
    EXPECT_EQ(app::ParseOptions({"--level", "-2"}, error)->level, -2) << "the second challenge";
    // Both ends of the range belong to it. The values just beyond, 0.00009 and 1.5, are refused in
    // the test of bad values above.
    for (const char* edge : {"0.0001", "1"}) {
        auto frameTime = app::ParseOptions({"--frame-time", edge}, error);
        ASSERT_TRUE(frameTime) << edge << ": " << error;
        EXPECT_DOUBLE_EQ(frameTime->frameSeconds, std::stod(edge));
    }
}

TEST_F(RunnerTest, ABrokenTableEndsTheTitleSceneWithItsMessageAndStatusTwo) {
    // A copy of the shipped resources with one table cut short.
    const std::filesystem::path assets = dataDir / "assets";
    // A recursive copy makes the target folder itself but not its parents, so dataDir has to exist
    // before the copy.
    std::filesystem::create_directories(dataDir);
    std::filesystem::copy(DER_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    {
        std::ofstream broken(assets / "Json" / "BuffReference.json", std::ios::trunc);
        broken << "[{\"ID\": 1, \"Name\": ";
    }
    RunResult run = Execute("--headless --scene Main --frames 10 --assets " + assets.string() + DataDir());
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find("Json/BuffReference.json: line 1"), std::string::npos) << run.out;
}

// Breaks one number in a copy of the tables at a time, then checks that a start refuses it, that
// --check-data reports the same line, and that the save comes through both refusals unchanged.
TEST_F(RunnerTest, TablesThatBreakARuleAreRefusedAtTheStartAndTheSaveKeepsItsProgress) {
    struct Case {
        const char* table;
        int id;
        const char* patch;
        std::string line;  // as the data check reports it
    };
    const std::filesystem::path assets = dataDir / "assets";
    // Kept beside the assets and not among them, because the assets are deleted and copied again
    // for each case while the save has to last through the whole test.
    const std::filesystem::path saveDir = dataDir / "save";
    std::filesystem::create_directories(saveDir);
    {
        // The store is closed at the end of the block, before the first run opens the same file.
        engine::KeyValueStore save(saveDir / "save.db");
        for (auto [key, value] : {std::pair<const char*, int>{"IsInitGameData", 1}, {"IsPlayedCGAnimation", 1},
                                  {"CurrentMaxLevel", 5}, {"Coin", 1240}})
            save.SetInt(key, value);
    }
    for (const Case& c :
         {Case{"PlayerReference", 1, R"({"MoveSpeed": 1e16})",
               "Json/PlayerReference.json: row 1 (ID 1): MoveSpeed must be from 0 to 10 (a distance per physics "
               "step), not 1e+16"},
          Case{"ZombieReference", 101, R"({"Speed": 100000})",
               "Json/ZombieReference.json: row 2 (ID 101): Speed must be from 0 to 1000 (a speed), not 100000"}}) {
        // A fresh copy for each case, or the first case's speed would still be in the tables when
        // the second is tested.
        std::filesystem::remove_all(assets);
        std::filesystem::copy(DER_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
        const std::filesystem::path file = assets / "Json" / (std::string(c.table) + ".json");
        nlohmann::json rows = nlohmann::json::parse(std::ifstream(file));
        // The patch replaces the named field in the row with this ID and leaves the other fields
        // as shipped. The ID is not the row's place in the table: zombie 101 is reported as row 2.
        for (auto& row : rows)
            if (row["ID"] == c.id) row.merge_patch(nlohmann::json::parse(c.patch));
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when the run starts.
        std::ofstream(file, std::ios::trunc) << rows.dump(1);

        RunResult run = Execute("--headless --frames 10 --assets " + assets.string() + " --data-dir " + saveDir.string());
        // The same broken table gives two statuses: a start ends with 2, the data check with 1.
        // The line about the table has to be the same in both outputs.
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_NE(run.out.find("dead-end-road: " + c.line), std::string::npos) << run.out;
        RunResult check = Execute("--check-data --assets " + assets.string());
        EXPECT_EQ(check.exitCode, 1) << check.out;
        EXPECT_NE(check.out.find(c.line), std::string::npos) << "the check and the start differ:\n" << check.out;
    }
    {
        engine::KeyValueStore save(saveDir / "save.db");
        // These are the values written before the loop. A start that had gone on to the first-run
        // setup or to a battle could have changed them.
        EXPECT_EQ(save.GetInt("CurrentMaxLevel"), 5);
        EXPECT_EQ(save.GetInt("Coin"), 1240);
    }
    // The counterpart to the refusals: the same save starts with the shipped tables, so it was the
    // patched number that stopped the runs above.
    RunResult shipped = Execute("--headless --frames 10 --data-dir " + saveDir.string());
    EXPECT_EQ(shipped.exitCode, 0) << "the shipped tables start:\n" << shipped.out;
}

TEST_F(RunnerTest, AnAutoplayedScreenshotIsTakenOnceTheBattleIsOver) {
    // Long frames keep it quick: the first battle is over in well under a thousand of them,
    // and --frames is only a limit.
    const std::filesystem::path shot = dataDir / "shot.png";
    // At 0.1 s a frame, the limit of 3000 frames is 300 s of play. This run draws a real picture,
    // so it is started with WithGl.
    RunResult run =
        Execute("--scene Main --autoplay --seed 5 --frame-time 0.1 --frames 3000 --screenshot " + shot.string() + DataDir(),
                testing_support::WithGl);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    auto summary = nlohmann::json::parse(LastLine(run.out));
    const std::string state = summary.value("state", "");
    EXPECT_TRUE(state == "won" || state == "lost") << summary.dump();
    // Fewer frames than the limit shows that the end of the battle stopped the run. Reaching 3000
    // would mean that the picture was taken just because the frames had run out.
    EXPECT_LT(summary["frames"].get<long long>(), 3000) << "rendered on after the result screen";
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(RunnerTest, AFreshInstallPlaysTheIntroTheHintsAndLevelOneToItsEnd) {
    // The first start: the helicopter intro, the drop, the two hints followed by the autopilot,
    // then level 1 fought until it is won or lost; the run stops by itself. Started with no
    // scene and no window, the game does the same by itself.
    for (const char* command : {"--headless --scene Main --autoplay --seed 5", "--headless --seed 5"}) {
        // Cleared for both commands, as the second would otherwise start on the first one's save
        // and skip the intro.
        std::filesystem::remove_all(dataDir);
        RunResult run = Execute(std::string(command) + DataDir());
        ASSERT_EQ(run.exitCode, 0) << command << "\n" << run.out;
        auto summary = nlohmann::json::parse(LastLine(run.out));
        // The summary names the scene the run ended in: it started at the title and must have
        // moved on to the level's own scene.
        EXPECT_EQ(summary["scene"], "1") << command;
        const std::string state = summary.value("state", "");
        EXPECT_TRUE(state == "won" || state == "lost") << command << "\n" << summary.dump();
        EXPECT_GT(summary["kills"].get<int>(), 1) << "the tutorial zombie and the road's";
        EXPECT_EQ(run.out.find("CreateUI failed: GamePanel"), std::string::npos) << "the HUD is there";
    }
    // The next start on that save: no intro, the main menu over the current level's battle,
    // Play pressed, and that battle fought to its end.
    RunResult again = Execute("--headless --seed 6" + DataDir());
    // This run continues the save left by the second command of the loop, whose battle may have
    // been won or lost.
    ASSERT_EQ(again.exitCode, 0) << again.out;
    auto summary = nlohmann::json::parse(LastLine(again.out));
    const std::string state = summary.value("state", "");
    EXPECT_TRUE(state == "won" || state == "lost") << summary.dump();
    // The level is not fixed, so the key is built from the scene: for scene "1" it is
    // "start_level1". count on a JSON object tells whether the key is there, 1 or 0, and not how
    // often the event was logged.
    EXPECT_EQ(summary["analytics"].count("start_level" + summary["scene"].get<std::string>()), 1u) << summary.dump();
}

TEST_F(RunnerTest, TheGunEquippedInTheArmoryIsTheNextBattlesGun) {
    {
        // A save that has been played: the intro seen, the hints done, level 3 reached, the
        // SMG bought and equipped in the armory (level 3 has no gun box to change it).
        std::filesystem::create_directories(dataDir);
        // Closed at the end of the block, so that the game finds the finished save. Two guns are
        // owned, 201 and 203, so the run has to follow EquippedWeaponID and cannot get the right
        // one just by taking the first.
        engine::KeyValueStore save(dataDir / "save.db");
        for (auto [key, value] : {std::pair<const char*, int>{"IsInitGameData", 1}, {"IsPlayedCGAnimation", 1},
                                  {"IsCompleteGuide", 1}, {"IsCompleteUpgradeGunGuide", 1}, {"CurrentMaxLevel", 3},
                                  {"WeaponLevel201", 1}, {"WeaponLevel203", 1}, {"EquippedWeaponID", 203}})
            save.SetInt(key, value);
    }
    RunResult run = Execute("--headless --seed 2" + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    auto summary = nlohmann::json::parse(LastLine(run.out));
    // CurrentMaxLevel is 3 and no level is given on the command line, so this also shows that the
    // menu offers the level from the save.
    EXPECT_EQ(summary["scene"], "3");
    EXPECT_EQ(summary["weapon"], "SMG2") << summary.dump();
    // The gun was fired and not merely named in the summary.
    EXPECT_GT(summary["shots"].get<int>(), 0);
}

TEST_F(RunnerTest, ACampaignPlaysItsLevelsInOrderThroughTheScreens) {
    // From a fresh save: the intro, then the menu, the armory and the result screens between
    // the battles, all by taps; a line per battle won, then the summary.
    RunResult run = Execute("--headless --levels 1-3 --seed 3" + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::istringstream lines(run.out);
    // Filled from the lines whose first key is "coin_total", the mark of a finished battle. Log
    // lines and the closing summary start differently and are passed over.
    std::vector<nlohmann::json> battles;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("{\"coin_total\"", 0) == 0) battles.push_back(nlohmann::json::parse(line));
    // Must hold before the loop below, which reads three entries by index.
    ASSERT_EQ(battles.size(), 3u) << run.out;
    for (int i = 0; i < 3; ++i) {
        // Index 0 belongs to level 1, so the check covers the order as well as the number of
        // battles.
        EXPECT_EQ(battles[static_cast<size_t>(i)]["level"], i + 1);
        EXPECT_EQ(battles[static_cast<size_t>(i)]["result"], "won");
        EXPECT_GE(battles[static_cast<size_t>(i)]["stars"].get<int>(), 1);
        EXPECT_GT(battles[static_cast<size_t>(i)]["coins"].get<int>(), 0);
    }
    auto summary = nlohmann::json::parse(LastLine(run.out));
    EXPECT_EQ(summary["battles_won"], 3);
    // The default of 0 makes a campaign without a visit to the armory fail the comparison, where a
    // missing key would otherwise raise an error about its type.
    EXPECT_GE(summary["analytics"].value("armory_click", 0), 1) << "the coins went to the armory";
}

namespace {

// Returns a copy that can be changed freely; nothing reaches the file until WriteJson. A malformed
// file makes the parser throw, which fails the test.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Replaces the whole file. The stream is a temporary, so the text is written out and closed before
// the function returns.
void WriteJson(const std::filesystem::path& file, const nlohmann::json& value) {
    std::ofstream(file, std::ios::trunc) << value.dump(1);
}

}  // namespace

// Each case spoils one file in its own copy of the resources and expects the run to end with a
// message that gives that file's path, and with status 2 instead of a battle.
TEST_F(RunnerTest, ContentThatCannotBePlayedEndsTheRunWithTheFileAndStatusTwo) {
    // spoil changes the copied resources before the run, and message is called after it, on the
    // spoiled copy. Both take the folder because the expected text contains full paths that are
    // not known until the test runs.
    struct Case {
        const char* what;
        const char* level;  // played with the autopilot from a fresh save
        std::function<void(const std::filesystem::path& assets)> spoil;
        std::function<std::string(const std::filesystem::path& assets)> message;
    };
    const std::vector<Case> cases = {
        {"a level's scene is missing", "2", [](const auto& a) { std::filesystem::remove(a / "Scenes" / "2.json"); },
         [](const auto& a) { return (a / "Scenes").string() + ": there is no scene named '2'"; }},
        {"a battle scene without its Canvas", "1",
         [](const auto& a) {
             // Takes the canvas template out of the scene and leaves the other objects, so the
             // file is still valid JSON and loading gets as far as the rule for battle scenes.
             nlohmann::json scene = ReadJson(a / "Scenes" / "1.json");
             auto& objects = scene["objects"];
             // Erasing moves the later objects down by one, so i steps back to look at the one now
             // in its place. At index 0 the unsigned i wraps round, and the loop's ++i brings it
             // back to 0. Objects without a template give "" and stay.
             for (size_t i = 0; i < objects.size(); ++i)
                 if (objects[i].value("template", "") == "Prefabs/Battle/BattleCanvas") objects.erase(i--);
             WriteJson(a / "Scenes" / "1.json", scene);
         },
         [](const auto& a) {
             return (a / "Scenes" / "1.json").string() + ": a battle scene needs its \"Canvas\"";
         }},
        {"a pool whose component is repeated 10,000 times", "1",
         [](const auto& a) {
             const auto file = a / "Prefabs" / "ObjectPools" / "Zombie1ObjectPool.json";
             nlohmann::json pool = ReadJson(file);
             nlohmann::json many = nlohmann::json::array();
             // Copies a component that is valid by itself, so that the number of them, 10,000
             // against the limit of 64, is the one thing to complain about.
             for (int i = 0; i < 10'000; ++i) many.push_back(pool["components"][0]);
             pool["components"] = many;
             WriteJson(file, pool);
         },
         [](const auto& a) {
             return (a / "Prefabs" / "ObjectPools" / "Zombie1ObjectPool.json").string() +
                    ": object 'Zombie1ObjectPool': has 10000 components; one object may have 64";
         }},
        {"a damaged template the level's scene uses", "1",
         [](const auto& a) {
             const auto file = a / "Prefabs" / "Pickups" / "BulletSupply.json";
             nlohmann::json supply = ReadJson(file);
             // A text where the collider's size belongs. It is added at the end, so the places of
             // the shipped components do not change.
             supply["components"].push_back({{"type", "BoxCollider"}, {"size", "huge"}});
             WriteJson(file, supply);
         },
         [](const auto& a) {
             // The added component is the last one, so its index is the count less one: with three
             // components before, the file now has four and the message says /components/3/size.
             // Counting in the file keeps the test right when the template gains a component.
             const size_t added = ReadJson(a / "Prefabs" / "Pickups" / "BulletSupply.json")["components"].size() - 1;
             return (a / "Scenes" / "1.json").string() + ": in template " +
                    (a / "Prefabs" / "Pickups" / "BulletSupply.json").string() + ": /components/" +
                    std::to_string(added) + "/size: ";
         }},
    };
    for (const Case& c : cases) {
        const std::filesystem::path assets = dataDir / "assets";
        // Removes the assets and the save together, so a case meets neither the damage nor the
        // progress of the one before.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        std::filesystem::copy(DER_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
        c.spoil(assets);
        // The save goes into a folder beside the assets. The level is named on the command line,
        // so the run reaches the spoiled scene or template whatever the menu would offer.
        RunResult run = Execute("--headless --autoplay --seed 1 --level " + std::string(c.level) + " --assets " +
                                assets.string() + " --data-dir " + (dataDir / "save").string());
        EXPECT_EQ(run.exitCode, 2) << c.what << "\n" << run.out;
        // The program's name in front makes sure that this is the final message of the run,
        // starting with the path, and not a mention of the file somewhere in a log line.
        EXPECT_NE(run.out.find("dead-end-road: " + c.message(assets)), std::string::npos) << c.what << "\n" << run.out;
    }
}
