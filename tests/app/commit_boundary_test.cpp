// The save at every commit of a campaign: levels 1–8 from a fresh save, with the game ended as if
// killed right after its Nth commit, for every N. What it leaves behind must be progress a
// player could have: whole, with no coins paid for nothing and no reward without its mark, and
// the game started again on it plays on to the end.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

constexpr int LastLevel = 8;
constexpr const char* Seed = "3";
// The daily mission counted by every win (the game's PassStageTimes).
constexpr const char* PassStageKey = "DailyMission5";
// The sanitizer build is several times slower: there every boundary of the first three levels
// is walked and one in five after them.
#ifdef DER_ASSERTS
constexpr bool Sampled = true;
#else
constexpr bool Sampled = false;
#endif
// The boundaries are shared out among this many test cases, which CTest runs side by side.
constexpr int Shards = 8;

struct Save {
    std::map<std::string, long long> ints;
    std::map<std::string, std::string> texts;
    bool whole = true;  // PRAGMA integrity_check said ok

    long long Int(const std::string& key) const {
        auto found = ints.find(key);
        return found == ints.end() ? 0 : found->second;
    }
};

Save ReadSave(const fs::path& file) {
    Save save;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        save.whole = false;
        sqlite3_close(db);
        return save;
    }
    auto each = [&](const char* sql, auto&& row) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            save.whole = false;
            return;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
        sqlite3_finalize(statement);
    };
    auto text = [](sqlite3_stmt* s, int column) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return std::string(t ? t : "");
    };
    std::string verdict;
    each("PRAGMA integrity_check", [&](sqlite3_stmt* s) { verdict = text(s, 0); });
    save.whole = save.whole && verdict == "ok";
    each("SELECT key, value FROM ints", [&](sqlite3_stmt* s) { save.ints[text(s, 0)] = sqlite3_column_int64(s, 1); });
    each("SELECT key, value FROM texts", [&](sqlite3_stmt* s) { save.texts[text(s, 0)] = text(s, 1); });
    sqlite3_close(db);
    return save;
}

// The snapshots the killable game writes after each commit (see commit_kill_hook.cpp).
std::vector<Save> ReadSnapshots(const fs::path& file) {
    std::vector<Save> saves;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("commit ")) {
            saves.emplace_back();
            continue;
        }
        if (saves.empty() || line.size() < 3) continue;
        const size_t space = line.find(' ', 2);
        const std::string key = line.substr(2, space - 2);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (line[0] == 'i')
            saves.back().ints[key] = std::stoll(value);
        else
            saves.back().texts[key] = value;
    }
    return saves;
}

// What the tables say about fragments: each level's first-win reward, each weapon's need.
struct Tables {
    std::map<int, std::pair<int, int>> firstReward;  // level → (weapon, fragments)
    std::map<int, int> needFragment;                  // weapon → fragments it needs

    static Tables Load() {
        Tables tables;
        const fs::path json = fs::path(DER_ASSETS_DIR) / "Json";
        std::ifstream missions(json / "MissionReference.json"), weapons(json / "WeaponReference.json");
        for (const auto& row : nlohmann::json::parse(missions))
            if (row["LevelID"].get<int>() > 0)
                tables.firstReward[row["LevelID"]] = {row["FirstRewardItem"], row["FirstRewardAmout"]};
        for (const auto& row : nlohmann::json::parse(weapons)) tables.needFragment[row["ID"]] = row["NeedFragment"];
        return tables;
    }
};

bool Won(const Save& save, int level) { return save.Int("IsFistPassLevel" + std::to_string(level)) == 1; }

// What a save must hold at any moment, whatever came before.
std::vector<std::string> Problems(const Save& save, const Tables& tables) {
    std::vector<std::string> problems;
    if (!save.whole) problems.push_back("the save is not whole");
    if (save.Int("Coin") < 0) problems.push_back("coins below 0");
    for (const auto& [weapon, need] : tables.needFragment) {
        if (need <= 0) continue;
        long long earned = 0;
        for (const auto& [level, reward] : tables.firstReward)
            if (Won(save, level) && reward.first == weapon) earned += reward.second;
        const long long have = save.Int("WeaponFragment" + std::to_string(weapon));
        if (have != earned)
            problems.push_back("weapon " + std::to_string(weapon) + " has " + std::to_string(have) +
                               " fragments, but the levels won earned " + std::to_string(earned));
        if (save.Int("WeaponLevel" + std::to_string(weapon)) > 0 && have < need)
            problems.push_back("weapon " + std::to_string(weapon) + " is owned with " + std::to_string(have) + " of " +
                               std::to_string(need) + " fragments");
    }
    for (const auto& [level, reward] : tables.firstReward) {
        if (!Won(save, level)) continue;
        if (save.Int("CurrentMaxLevel") <= level)
            problems.push_back("level " + std::to_string(level) + " is won but the next one is not open");
        if (save.Int("Stars" + std::to_string(level)) <= 0)
            problems.push_back("level " + std::to_string(level) + " is won without stars");
    }
    return problems;
}

// What one commit may change: no coins spent without the upgrade they bought, no coins paid
// without the mark of what paid them, no level closed again.
class Steps {
public:
    std::vector<std::string> Check(const Save& before, const Save& after) {
        std::vector<std::string> problems;
        const long long paid = after.Int("Coin") - before.Int("Coin");
        auto changed = [&](const std::string& prefix) {
            for (const auto* save : {&before, &after})
                for (const auto& [key, value] : save->ints)
                    if (key.starts_with(prefix) && before.Int(key) != after.Int(key)) return true;
            return false;
        };
        long long upgrades = 0;
        for (const auto& [key, value] : after.ints)
            if (key.starts_with("WeaponLevel")) upgrades += value - before.Int(key);
        bool claimed = false;
        for (const auto& [key, value] : after.ints)
            if (key.starts_with("IsGetDailyMissionReward") && value == 1 && before.Int(key) != 1) claimed = true;
        const bool win = after.Int(PassStageKey) > before.Int(PassStageKey);
        const bool firstRun = after.Int("IsInitGameData") == 1 && before.Int("IsInitGameData") != 1;  // the start coins

        if (after.Int("CurrentMaxLevel") < before.Int("CurrentMaxLevel")) problems.push_back("a level closed again");
        if (paid < 0 && upgrades <= 0) problems.push_back(std::to_string(-paid) + " coins spent on nothing");
        if (win && changed("IsFistPassLevel") != changed("WeaponFragment"))
            problems.push_back("a first win saved without its fragments, or fragments without the win");
        if (claimed && paid <= 0) problems.push_back("a daily reward marked as claimed but not paid");
        if (paid > 0) {
            if (win) {
                lastWinPay = paid;
            } else if (paid == lastWinPay) {
                lastWinPay = 0;  // the double reward, once per win
            } else if (!claimed && !firstRun) {
                problems.push_back(std::to_string(paid) + " coins paid without the mark of what paid them");
            }
        }
        return problems;
    }

private:
    long long lastWinPay = 0;
};

struct Outcome {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
};

Outcome Execute(const std::string& command) {
    Outcome run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return run;
}

std::string Campaign(int from, const fs::path& dataDir) {
    return std::string(" --headless --seed ") + Seed + " --levels " + std::to_string(from) + "-" +
           std::to_string(LastLevel) + " --data-dir " + dataDir.string();
}

// The campaign played once through, with the save as it stood after each commit.
struct Reference {
    std::vector<Save> snapshots;
    Outcome run;
};

const Reference& TheReference() {
    static const Reference reference = [] {
        Reference r;
        const fs::path dir = fs::temp_directory_path() / ("der-commits-reference-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        r.run = Execute("DER_COMMIT_SNAPSHOTS=" + (dir / "snapshots").string() + " " + DER_KILLABLE_EXECUTABLE +
                        Campaign(1, dir / "data"));
        r.snapshots = ReadSnapshots(dir / "snapshots");
        fs::remove_all(dir);
        return r;
    }();
    return reference;
}

// The commits a test case walks: all of them, or in the sanitizer build those of the first three
// levels and a sample after.
std::vector<int> Boundaries(const std::vector<Save>& snapshots, int shard) {
    std::vector<int> walked;
    for (int n = 1; n <= static_cast<int>(snapshots.size()); ++n) {
        if ((n - 1) % Shards != shard) continue;
        const bool early = snapshots[n - 1].Int("CurrentMaxLevel") <= 3;
        if (Sampled && !early && n % 5 != 0) continue;
        walked.push_back(n);
    }
    return walked;
}

class CommitBoundaryTest : public ::testing::TestWithParam<int> {};

}  // namespace

TEST(CommitBoundaryReferenceTest, EveryCommitOfTheCampaignLeavesProgressAPlayerCouldHave) {
    const Reference& reference = TheReference();
    ASSERT_EQ(reference.run.status, 0) << reference.run.out;
    ASSERT_NE(reference.run.out.find("\"battles_won\":8"), std::string::npos) << reference.run.out;
    ASSERT_GT(reference.snapshots.size(), 100u) << "a campaign of eight levels commits at every kill";
    const Tables tables = Tables::Load();
    Steps steps;
    Save previous;
    for (size_t n = 0; n < reference.snapshots.size(); ++n) {
        const Save& save = reference.snapshots[n];
        for (const std::string& problem : Problems(save, tables)) ADD_FAILURE() << "after commit " << n + 1 << ": " << problem;
        for (const std::string& problem : steps.Check(previous, save))
            ADD_FAILURE() << "in commit " << n + 1 << ": " << problem;
        previous = save;
    }
    EXPECT_EQ(previous.Int("CurrentMaxLevel"), LastLevel + 1);
}

TEST_P(CommitBoundaryTest, AGameKilledAfterAnyCommitLeavesWholeProgressAndPlaysOn) {
    const Reference& reference = TheReference();
    ASSERT_EQ(reference.run.status, 0) << reference.run.out;
    const Tables tables = Tables::Load();
    const fs::path dir = fs::temp_directory_path() /
                         ("der-commits-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    for (const int n : Boundaries(reference.snapshots, GetParam())) {
        SCOPED_TRACE("killed after commit " + std::to_string(n) + " of " + std::to_string(reference.snapshots.size()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const Outcome killed =
            Execute("DER_EXIT_AFTER_COMMIT=" + std::to_string(n) + " " + DER_KILLABLE_EXECUTABLE + Campaign(1, dir));
        ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.out;

        // What the kill left is what the game had committed, and a player could have it.
        Save left = ReadSave(dir / "save.db");
        Save expected = reference.snapshots[n - 1];
        for (Save* save : {&left, &expected}) save->texts.erase("LastRandomDailyMissionsTime");  // the wall clock
        EXPECT_EQ(left.ints, expected.ints);
        EXPECT_EQ(left.texts, expected.texts);
        for (const std::string& problem : Problems(left, tables)) ADD_FAILURE() << problem;

        // Started again, the game plays on from where the save stands to the campaign's end.
        const long long reached = left.Int("CurrentMaxLevel");
        if (reached <= LastLevel) {
            const Outcome resumed = Execute(std::string(DER_EXECUTABLE) + Campaign(std::max<long long>(reached, 1), dir));
            ASSERT_EQ(resumed.status, 0) << resumed.out;
            const Save end = ReadSave(dir / "save.db");
            for (const std::string& problem : Problems(end, tables)) ADD_FAILURE() << "at the end: " << problem;
            EXPECT_EQ(end.Int("CurrentMaxLevel"), LastLevel + 1);
            EXPECT_GE(end.Int("Coin"), 0);
        }
        if (HasFailure()) break;  // one boundary's story is enough to read
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Shards, CommitBoundaryTest, ::testing::Range(0, Shards));
