// A save edited by hand or damaged in its values (not in its file): coins near the end of the
// integers, levels out of range, a weapon that does not exist, a daily draw that cannot be
// shown, texts and fractions where numbers belong. The game starts on it, plays a battle by
// itself through the menus and keeps the rest of the progress, end to end through the real
// executable (and so under the sanitizers in their build).
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/store/kv_store.h"
#include "support/run_executable.h"

namespace {

namespace fs = std::filesystem;

// A player half-way through the campaign: levels 1–4 won, three guns owned.
const std::map<std::string, long long> RichSave = {
    {"IsInitGameData", 1},       {"IsPlayedCGAnimation", 1},  {"IsCompleteGuide", 1},
    {"IsCompleteUpgradeGunGuide", 1}, {"Coin", 1240},         {"CurrentMaxLevel", 5},
    {"EquippedWeaponID", 203},   {"WeaponLevel201", 3},       {"WeaponLevel202", 2},
    {"WeaponLevel203", 1},       {"WeaponFragment202", 20},   {"WeaponFragment203", 20},
    {"IsFistPassLevel1", 1},     {"IsFistPassLevel2", 1},     {"IsFistPassLevel3", 1},
    {"IsFistPassLevel4", 1},     {"Stars1", 3},               {"Stars2", 3},
    {"Stars3", 2},               {"Stars4", 3},               {"DailyMission1", 2},
};

// Every integer key the game reads, with a flag on where a value only counts behind it.
const std::vector<std::string> IntKeys = {
    "IsInitGameData", "IsPlayedCGAnimation", "IsCompleteGuide", "IsCompleteUpgradeGunGuide", "IsHaveNewGun",
    "IsCurrentChallengeLevelCompleted", "IsBounsGun", "Coin", "CurrentMaxLevel", "EquippedWeaponID", "LastGunID",
    "WeaponLevel201", "WeaponLevel203", "WeaponFragment202", "WeaponFragment204", "IsFistPassLevel1",
    "IsFistPassLevel5", "Stars1", "Stars5", "DailyMission1", "DailyMission5", "IsGetDailyMissionReward1",
    "IsPlayerConfig", "IsMachineGunBulletCountConfig", "MachineGunBulletCountConfig", "IsHandgunAttackConfig",
    "HandgunAttackConfig", "IsZombieHpConfig", "ZombieHpConfig", "IsCarSpeedConfig", "CarSpeedConfig",
    "IsZombieSearchRangeConfig", "ZombieSearchRangeConfig", "IsZombieStayPercentConfig", "ZombieStayPercentConfig",
    "IsZombieBornRangeConfig", "ZombieBornRangeConfig", "IsMachineGunBulletIntervalConfig",
    "MachineGunBulletIntervalConfig", "IsSoundOff", "IsMusicOff", "IsVibrateOff"};
// Keys that live in the texts table. They are kept apart from IntKeys because Cases() has to give
// them a quoted value whatever the case writes into the integers.
const std::vector<std::string> TextKeys = {"DailyMissionIDs", "LastRandomDailyMissionsTime"};

// What Database::Read finds after the run. The integers are held in 64 bits, so a value beyond the
// 32-bit range is compared as it was stored and not cut down first.
struct Save {
    std::map<std::string, long long> ints;
    std::map<std::string, std::string> texts;
};

// Goes to SQLite directly, since a text or a fraction cannot be put under an integer key through
// the store's SetInt. It owns the connection, and copying is deleted because two copies would
// close the same handle twice.
class Database {
public:
    explicit Database(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
    ~Database() { sqlite3_close(db); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    // `value` is SQL text of our own (a number, a quoted text), never player input.
    void Put(const char* table, const std::string& key, const std::string& value) {
        // The key is bound, but the value is pasted in as a literal, because its form decides what
        // SQLite is given: 2.5 is a real, 'lots' a text, -1 an integer. A bound string would make
        // them all texts.
        const std::string sql = std::string("INSERT OR REPLACE INTO ") + table + " (key, value) VALUES (?1, " + value + ")";
        sqlite3_stmt* statement = nullptr;
        // ASSERT_EQ needs a function returning void and leaves only this one. After a failed
        // prepare the statement is not used, and the caller goes on with its next key.
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(statement);
    }
    // Reads both tables whole. SQLite converts on the way out: a fraction still in ints comes back
    // as its whole part (2.5 as 2) and a text without digits as 0, so the maps do not show the
    // type a row was stored with.
    Save Read() {
        Save save;
        for (const char* table : {"ints", "texts"}) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, (std::string("SELECT key, value FROM ") + table).c_str(), -1, &statement, nullptr);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                // The returned pointer belongs to the statement and ends with its next step, so
                // the text is copied into a string at once.
                const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                // The first letter is enough to tell "ints" from "texts".
                if (table[0] == 'i')
                    save.ints[key] = sqlite3_column_int64(statement, 1);
                else
                    save.texts[key] = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            }
            sqlite3_finalize(statement);
        }
        return save;
    }

private:
    sqlite3* db = nullptr;
};

// One set of damaged values laid over RichSave. The name becomes part of the test's name and of
// its folder, so it must be unique and made of letters and digits. A null expect leaves the case
// with the general checks of the test body.
struct Hostile {
    const char* name;
    std::vector<std::pair<std::string, std::string>> ints;   // key → SQL value
    std::vector<std::pair<std::string, std::string>> texts;  // key → SQL value
    // What else the run must show, beyond a battle played and the progress kept.
    std::function<void(const Save& after, const std::string& out)> expect;
};

std::vector<std::pair<std::string, std::string>> AllKeys(const std::vector<std::string>& keys, const std::string& value) {
    std::vector<std::pair<std::string, std::string>> all;
    for (const std::string& key : keys) all.emplace_back(key, value);
    return all;
}

// First the cases that damage one thing and look for a particular outcome, then those that put one
// value under the whole of IntKeys and TextKeys, where starting, playing and keeping the untouched
// keys is the whole demand.
std::vector<Hostile> Cases() {
    std::vector<Hostile> cases = {
        {"CoinsNearTheEndOfTheIntegers", {{"Coin", "2147483600"}}, {},
         [](const Save& after, const std::string&) {
             // The start value is 47 below the highest 32-bit integer, so a reward of 48 coins
             // would already pass the end. A sum that wrapped round would show up here as
             // negative.
             EXPECT_GE(after.ints.at("Coin"), 0);
             EXPECT_LE(after.ints.at("Coin"), 2147483647LL);
         }},
        {"NegativeCoins", {{"Coin", "-500"}}, {},
         [](const Save& after, const std::string&) { EXPECT_GE(after.ints.at("Coin"), 0); }},
        {"TheHighestLevelAtTheEndOfTheIntegers", {{"CurrentMaxLevel", "2147483647"}}, {}, nullptr},
        {"ANegativeHighestLevel", {{"CurrentMaxLevel", "-5"}}, {},
         [](const Save&, const std::string& out) {
             // The comma after the 1 matters: without it, levels 10 to 19 would match as well.
             EXPECT_NE(testing_support::LastLine(out).find("\"level\":1,"), std::string::npos) << "played from level 1";
         }},
        {"AnOverrideAtTheEndOfTheIntegers",
         {{"IsPlayerConfig", "1"}, {"IsMachineGunBulletCountConfig", "1"}, {"MachineGunBulletCountConfig", "2147483647"},
          {"IsHandgunAttackConfig", "1"}, {"HandgunAttackConfig", "2147483647"}, {"IsCarSpeedConfig", "1"},
          {"CarSpeedConfig", "2147483647"}, {"IsZombieHpConfig", "1"}, {"ZombieHpConfig", "2147483647"}},
         {}, nullptr},
        {"AFirstRunFlagOtherThanOneKeepsTheProgress", {{"IsInitGameData", "2"}}, {},
         [](const Save& after, const std::string&) {
             // RichSave holds 1240 coins. A balance of exactly 100 would mean that the first-run
             // setup had been done again over a save that already had progress.
             EXPECT_NE(after.ints.at("Coin"), 100) << "the first-run coins replaced the balance";
             EXPECT_EQ(after.ints.at("IsInitGameData"), 1);
         }},
        {"AnUnknownEquippedWeapon", {{"EquippedWeaponID", "999"}}, {},
         [](const Save&, const std::string& out) {
             EXPECT_NE(out.find("the equipped weapon 999 is not a weapon"), std::string::npos) << out;
         }},
        {"TheSameDailyMissionThreeTimes", {}, {{"DailyMissionIDs", "'1,1,1'"}},
         [](const Save& after, const std::string&) {
             // Drawn again: the table's first mission and two others.
             const std::string ids = after.texts.at("DailyMissionIDs");
             // Takes the list as three one-digit ids, at positions 0, 2 and 4 of a five-character
             // text: "2,5,4" passes, while "2,4,4" and "2,2,5" repeat an id and fail.
             EXPECT_TRUE(ids.size() == 5 && ids.starts_with("2,") && ids[2] != ids[4] && ids[2] != '2' && ids[4] != '2')
                 << ids;
         }},
        {"DailyMissionsThatAreNotMissions", {}, {{"DailyMissionIDs", "'1,x,99'"}},
         [](const Save& after, const std::string&) { EXPECT_NE(after.texts.at("DailyMissionIDs"), "1,x,99"); }},
    };
    // Each value is an SQL literal, so the text carries its own quotes. The two 64-bit values fit
    // SQLite's integer but not a 32-bit one, which tests the narrowing on reading.
    const std::pair<const char*, const char*> everywhere[] = {
        {"EveryKeyMinusOne", "-1"},
        {"EveryKeyAtTheLowestInteger", "-2147483648"},
        {"EveryKeyAtTheHighestInteger", "2147483647"},
        {"EveryKeyAtTheHighest64BitInteger", "9223372036854775807"},
        {"EveryKeyAtTheLowest64BitInteger", "-9223372036854775808"},
        {"EveryKeyAText", "'lots'"},
        {"EveryKeyAFraction", "2.5"},
    };
    for (const auto& [name, value] : everywhere)
        cases.push_back({name, AllKeys(IntKeys, value), AllKeys(TextKeys, "'" + std::string(value[0] == '\'' ? "lots" : value) + "'"), nullptr});
    return cases;
}

// GoogleTest finds this by its name and argument type when it prints a parameter. Without it a
// case would be shown as the raw bytes of the struct.
void PrintTo(const Hostile& hostile, std::ostream* out) { *out << hostile.name; }

// Lays down the undamaged save for each case. The process id and the case name in the folder keep
// cases apart when several run at once.
class HostileSaveTest : public ::testing::TestWithParam<Hostile> {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("der-hostile-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        {
            // The inner block closes the store before the test body opens the same file through
            // SQLite. Using the game's own store also creates the tables that Database::Put writes
            // to.
            engine::KeyValueStore store(dataDir / "save.db");
            for (const auto& [key, value] : RichSave) store.SetInt(key, value);
            store.SetString("DailyMissionIDs", "2,4,5");
        }
    }
    void TearDown() override { fs::remove_all(dataDir); }
    fs::path dataDir;
};

}  // namespace

TEST_P(HostileSaveTest, TheGameStartsPlaysAndKeepsTheRestOfTheProgress) {
    const Hostile& hostile = GetParam();
    {
        // The connection is closed at the end of this block, before the executable opens the save.
        // Each Put is a statement of its own and so is committed by itself.
        Database save(dataDir / "save.db");
        for (const auto& [key, value] : hostile.ints) save.Put("ints", key, value);
        for (const auto& [key, value] : hostile.texts) save.Put("texts", key, value);
    }
    // The frame count is a limit: a run stuck in a menu still ends, and then fails the check of
    // the state below. The fixed seed makes a failing case repeatable.
    const auto run = testing_support::Execute("--headless --autoplay --seed 3 --frames 20000 --data-dir " + dataDir.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string summary = testing_support::LastLine(run.out);
    // Either end will do, because damaged values such as a huge attack may decide the battle.
    EXPECT_TRUE(summary.find("\"state\":\"won\"") != std::string::npos ||
                summary.find("\"state\":\"lost\"") != std::string::npos)
        << "a battle was played to its end: " << summary;

    Save after = Database(dataDir / "save.db").Read();
    // Progress the hostile values did not touch is all there (a level can only be won more).
    auto touched = [&](const std::string& key) {
        // Looking through the integers is enough, as the keys checked below all live in that
        // table.
        for (const auto& [k, v] : hostile.ints)
            if (k == key) return true;
        return false;
    };
    for (const char* key : {"CurrentMaxLevel", "WeaponLevel201", "WeaponLevel202", "WeaponLevel203", "WeaponFragment202",
                            "WeaponFragment203", "IsFistPassLevel1", "IsFistPassLevel4", "Stars1", "Stars4"}) {
        // Even the cases that spoil the whole of IntKeys leave something to check: WeaponLevel202,
        // WeaponFragment203, IsFistPassLevel4 and Stars4 are not in that list.
        if (touched(key)) continue;
        ASSERT_TRUE(after.ints.count(key)) << key << " is gone";
        EXPECT_GE(after.ints.at(key), RichSave.at(key)) << key;
    }
    // A std::function made from nullptr is empty, and calling it would throw.
    if (hostile.expect) hostile.expect(after, run.out);
}

INSTANTIATE_TEST_SUITE_P(Values, HostileSaveTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });
