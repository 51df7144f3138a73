// Reading configuration tables: what a good file gives, and how a broken one is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "conf_test_support.h"
#include "engine/res/assets.h"
#include "game/config/conf.h"
#include "game/config/config_data_error.h"

namespace game {
namespace {

using ServerBase::Config::ConfigTable;

// Loads configuration JSON through Conf, one table at a time with ReadConfig or all of them with
// InitConfSettings, and checks the rows or the error that comes out. The Assets object names the
// folder to read from; it is never passed to Conf, but must exist before a load and live until it
// ends. Small fixture files cover the reader's own faults, while the later tests break one file in
// a private copy of the shipped tables. Throughout, a load that fails must leave the tables as
// they were, which is why many tests plant a row first and look for it afterwards.
class ConfFixtureTest : public test::ConfTest {
protected:
    engine::Assets assets{DER_TEST_FIXTURES "/config"};
};

TEST_F(ConfFixtureTest, StringsWrittenAcrossLinesLoseTheirLineBreaksAndTabs) {
    ConfigTable<DailyMissionReference> table;
    ASSERT_TRUE(Conf::ReadConfig("DailyMultiline", table));
    ASSERT_EQ(table.Size(), 1u);
    // The file holds "Kill<LF> 60<TAB>zombies<CR><LF> today".
    EXPECT_EQ(table.Find(2)->Description, "Kill 60zombies today");
    EXPECT_EQ(table.Find(2)->Count, 60);
}

TEST_F(ConfFixtureTest, AnEmptyArrayIsAnEmptyTableAndReplacesTheOldRows) {
    ConfigTable<BuffReference> table;
    // Planted so that an empty table afterwards proves the read replaced the rows and did not
    // merely add none.
    table.Add(BuffReference{.ID = 9});
    ASSERT_TRUE(Conf::ReadConfig("BuffEmpty", table));
    EXPECT_TRUE(table.Empty());
}

// The load is held as a plain function, so that cases with different row types can share one list.
// Every entry of messageParts must occur in the error's text, in no set order.
struct BrokenTable {
    const char* name;
    std::function<void()> load;
    std::vector<std::string> messageParts;
};

// GoogleTest finds this by its name and prints the case's name with it, where it would otherwise
// dump the struct's bytes.
void PrintTo(const BrokenTable& c, std::ostream* os) { *os << c.name; }

template <class T>
std::function<void()> Load(const char* name) {
    // The lambda keeps the pointer, not a copy of the text, so the name must outlive it, as a
    // string literal does. The table is thrown away, since only the exception matters here.
    return [name] {
        ConfigTable<T> table;
        Conf::ReadConfig(name, table);
    };
}

class BrokenTableTest : public ConfFixtureTest, public ::testing::WithParamInterface<BrokenTable> {};

TEST_P(BrokenTableTest, StopsWithAMessageNamingTheFileAndTheFault) {
    const BrokenTable& c = GetParam();
    try {
        c.load();
        FAIL() << c.name << " loaded without an error";
    } catch (const engine::AssetError& e) {
        const std::string message = e.what();
        for (const auto& part : c.messageParts) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

// Rows are counted from 1, and the ID is added once it is known: a row with no ID, or one that is
// not an object, is named by its number alone. The closing lambda turns each case's name into part
// of the test's name, so names must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Config, BrokenTableTest,
    ::testing::Values(
        // The position (the end of the unexpected token) is the one in the file as written,
        // though line breaks are removed before parsing: the row before the fault spans two lines.
        BrokenTable{"Malformed", Load<BuffReference>("BuffMalformed"),
                    {"Json/BuffMalformed.json: line 5, column 99:", "syntax error"}},
        // A number a double cannot hold, after a string across lines and a tab.
        BrokenTable{"NumberTooLarge", Load<BuffReference>("BuffHugeNumber"),
                    {"Json/BuffHugeNumber.json: line 6, column 11: number 1e309 does not fit a double"}},
        BrokenTable{"Duplicate", Load<BuffReference>("BuffDuplicate"),
                    {"BuffDuplicate.json: row 3 (ID 1): duplicate ID 1 (already used by row 1)"}},
        BrokenTable{"WrongType", Load<BuffReference>("BuffWrongType"),
                    {"BuffWrongType.json: row 2 (ID 2): field \"DurationTime\": expected a whole number, "
                     "found string \"ten\""}},
        BrokenTable{"FractionForWholeNumber", Load<BuffReference>("BuffFractionalInt"),
                    {"row 1 (ID 1): field \"DurationTime\"", "10.5"}},
        BrokenTable{"MissingField", Load<ZombieReference>("ZombieMissingField"),
                    {"ZombieMissingField.json: row 2 (ID 102): missing field \"Hp\""}},
        BrokenTable{"MissingID", Load<BuffReference>("BuffIdMissing"),
                    {"BuffIdMissing.json: row 1: missing field \"ID\""}},
        BrokenTable{"RowNotAnObject", Load<BuffReference>("BuffRowNotObject"),
                    {"BuffRowNotObject.json: row 2: expected an object, found an array"}},
        BrokenTable{"NotAnArray", Load<BuffReference>("BuffNotArray"),
                    {"BuffNotArray.json: expected a JSON array of rows, found an object"}},
        BrokenTable{"MissingFile", Load<BuffReference>("NoSuchTable"), {"Json/NoSuchTable: table not found"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfFixtureTest, AFailedReadLeavesTheTableAsItWas) {
    ConfigTable<BuffReference> table;
    table.Add(BuffReference{.ID = 9, .Name = "kept"});
    // The duplicate is found only at row 3, after two good rows were read, so the reader has to
    // collect rows apart from the caller's table and hand them over at the end.
    EXPECT_THROW(Conf::ReadConfig("BuffDuplicate", table), engine::AssetError);
    ASSERT_EQ(table.Size(), 1u);
    EXPECT_EQ(table.Find(9)->Name, "kept");
}

// A copy of the shipped tables in a folder of its own, so one file can be broken.
class ConfFolderTest : public test::ConfTest {
protected:
    void SetUp() override {
        test::ConfTest::SetUp();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The name of a parameterised test has the form test/case, and its slash would make a
        // nested folder out of what should be one folder name.
        std::replace(name.begin(), name.end(), '/', '-');  // a case of a table of cases
        // The test's name is part of the path, so different tests run at once do not write into
        // each other's copies.
        root = std::filesystem::temp_directory_path() /
               ("der-conf-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name);
        // Clears what a run that never reached TearDown may have left. Without it copy_file would
        // fail below, because by default it refuses to overwrite a file.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Json");
        for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(DER_ASSETS_DIR) / "Json"))
            std::filesystem::copy_file(file.path(), root / "Json" / file.path().filename());
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        test::ConfTest::TearDown();
    }
    std::filesystem::path root;

    // Changes the row with this ID of a shipped table by a JSON merge patch, in the file.
    void PatchFile(const std::string& table, int id, const std::string& patch) {
        const std::filesystem::path file = root / "Json" / (table + ".json");
        nlohmann::json rows = nlohmann::json::parse(std::ifstream(file));
        bool found = false;
        for (auto& row : rows) {
            // Rows are found by their ID and keep their order, so the row numbers in the expected
            // messages still hold after the patch.
            if (row["ID"] != id) continue;
            // A merge patch replaces the fields it names and leaves the others; a null in it would
            // delete a field.
            row.merge_patch(nlohmann::json::parse(patch));
            found = true;
        }
        // Fails here on an unknown ID before the file is rewritten, but ends only this helper: the
        // calling test goes on with the unpatched file.
        ASSERT_TRUE(found) << table << " has no row " << id;
        // The stream is a temporary, closed at the end of the statement, so the new text is on
        // disk before the load starts.
        std::ofstream(file, std::ios::trunc) << rows.dump(1);
    }
};

// The stray brace follows a complete array, so the zombie table stops being valid JSON. The inner
// scope closes the file, which writes the brace out before the load.
TEST_F(ConfFolderTest, ABrokenLaterTableChangesNoTable) {
    { std::ofstream(root / "Json" / "ZombieReference.json", std::ios::app) << "{"; }
    Conf::BuffReference.Add(BuffReference{.ID = 77});
    engine::Assets assets(root);
    try {
        Conf::InitConfSettings();
        FAIL() << "a broken zombie table loaded";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("ZombieReference.json"), std::string::npos) << e.what();
    }
    // The buff table was read before the zombie table failed, but is not swapped in.
    EXPECT_EQ(Conf::BuffReference.Size(), 1u);
    // Row 77 exists in the test alone: finding it, with a size of 1, shows that the old table
    // stands untouched.
    EXPECT_TRUE(Conf::BuffReference.Find(77));
    EXPECT_TRUE(Conf::ZombieReference.Empty());
}

TEST_F(ConfFolderTest, DeeplyNestedRowsAreAnErrorNotACrash) {
    for (size_t depth : {100'000u, 1'000'000u}) {
        SCOPED_TRACE(depth);
        std::ofstream(root / "Json" / "BuffReference.json", std::ios::trunc)
            << "[\n" << std::string(depth, '[') << std::string(depth, ']') << "]";
        engine::Assets assets(root);
        try {
            Conf::InitConfSettings();
            FAIL() << "a table nested a million deep loaded";
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("BuffReference.json: line 2, column 128: arrays and objects nest "
                                                 "deeper than 128"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(ConfFolderTest, AFileTooLargeForATableIsNotRead) {
    {
        // An empty array padded with spaces: valid JSON, so only its length can be refused. 9 <<
        // 20 is 9437184 spaces, and the two brackets make the 9437186 bytes of the message.
        std::ofstream file(root / "Json" / "BuffReference.json", std::ios::trunc);
        file << "[" << std::string(9 << 20, ' ') << "]";
    }
    engine::Assets assets(root);
    try {
        Conf::InitConfSettings();
        FAIL() << "a 9 MB table loaded";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Json/BuffReference.json: 9437186 bytes, more than the 8 MB a table may take"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(ConfFolderTest, AMissingTableIsNamed) {
    std::filesystem::remove(root / "Json" / "PlayerReference.json");
    engine::Assets assets(root);
    try {
        Conf::InitConfSettings();
        FAIL() << "loaded without a player table";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Json/PlayerReference: table not found"), std::string::npos)
            << e.what();
    }
    // The load takes effect for all tables or for none, so the buff table stays empty even though
    // its own file is good.
    EXPECT_TRUE(Conf::BuffReference.Empty());
}

// Tables that read well but break a rule of the game: the load refuses them with the rule's
// line (file, row, rule), as `--check-data` reports it, and changes no table.
struct RuleBreak {
    // The table and ID choose the row to patch, and the line is the complete problem expected for
    // it. It is looked for twice: inside the exception's text and, as an exact match, once in its
    // list of problems.
    const char* name;
    const char* table;
    int id;
    const char* patch;
    std::string line;
};

void PrintTo(const RuleBreak& c, std::ostream* os) { *os << c.name; }

class RuleBreakTest : public ConfFolderTest, public ::testing::WithParamInterface<RuleBreak> {};

TEST_P(RuleBreakTest, IsRefusedWithTheRuleAndChangesNoTable) {
    const RuleBreak& c = GetParam();
    // The file has to be changed before the load, and the load must read this folder, so the patch
    // comes first and Assets is opened on the same root.
    PatchFile(c.table, c.id, c.patch);
    Conf::BuffReference.Add(BuffReference{.ID = 77});
    engine::Assets assets(root);
    try {
        Conf::InitConfSettings();
        FAIL() << c.name << " loaded";
    } catch (const ConfigDataError& e) {
        EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
        EXPECT_EQ(std::count(e.Problems().begin(), e.Problems().end(), c.line), 1) << e.what();
    }
    EXPECT_EQ(Conf::BuffReference.Size(), 1u) << "the tables were changed";
    EXPECT_TRUE(Conf::ZombieReference.Empty());
}

// Each patched value still has its field's type and can be read, so the refusal comes from a rule
// and not from the reader. Row numbers follow the order in the file, not the ID: daily mission 1
// is in row 3.
INSTANTIATE_TEST_SUITE_P(
    Config, RuleBreakTest,
    ::testing::Values(
        // Beyond what a float holds: the player's move would be undefined.
        RuleBreak{"PlayerSpeedBeyondAFloat", "PlayerReference", 1, R"({"MoveSpeed": 1e16})",
                  "Json/PlayerReference.json: row 1 (ID 1): MoveSpeed must be from 0 to 10 (a distance per physics "
                  "step), not 1e+16"},
        RuleBreak{"GunThatNeverWaits", "WeaponReference", 203, R"({"AttackInterval": 0})",
                  "Json/WeaponReference.json: row 3 (ID 203): AttackInterval must be above 0"},
        RuleBreak{"MagazineBeyondTheHud", "WeaponLevelReference", 20305, R"({"BulletCount": 61})",
                  "Json/WeaponLevelReference.json: row 28 (ID 20305): magazine (BulletCount 61) must be from 1 to "
                  "60, the HUD's bullet pictures"},
        RuleBreak{"ZombieHpAtTheTopOfInt", "ZombieReference", 101, R"({"Hp": 2147483647})",
                  "Json/ZombieReference.json: row 2 (ID 101): Hp must be from 0 to 100000 (hit points), not "
                  "2147483647"},
        RuleBreak{"StarsNoWinCanEarn", "MissionReference", 13, R"({"Count": 999})",
                  "Json/MissionReference.json: row 3 (ID 13): 3 stars need 999 kills but level 1 has only 10 "
                  "zombies"},
        RuleBreak{"DailyMissionDoneBeforeItStarts", "DailyMissionReference", 1, R"({"Count": 0})",
                  "Json/DailyMissionReference.json: row 3 (ID 1): Count must be from 1 to 10000 (times), not 0"},
        RuleBreak{"BuffThatEndsAtOnce", "BuffReference", 1, R"({"DurationTime": 0})",
                  "Json/BuffReference.json: row 1 (ID 1): DurationTime must be from 1 to 3600 (seconds), not 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfFolderTest, ManyBrokenRulesShowTheFirstAndCountTheRest) {
    // Every gun's model unknown: one line for the rows, one for each model no gun has.
    nlohmann::json rows = nlohmann::json::parse(std::ifstream(root / "Json" / "WeaponReference.json"));
    for (auto& row : rows)
        if (row["WeaponType"] != 3) row["Model"] = "Pistol";
    std::ofstream(root / "Json" / "WeaponReference.json", std::ios::trunc) << rows.dump();
    engine::Assets assets(root);
    try {
        Conf::InitConfSettings();
        FAIL() << "guns of no model loaded";
    } catch (const ConfigDataError& e) {
        const std::string message = e.what();
        // Guards the indexing below: with more than eight problems, index 8 exists and at least
        // one is left to be counted.
        ASSERT_GT(e.Problems().size(), 8u) << message;
        // rfind with position 0 can match only at the very start, so this tests a prefix.
        EXPECT_EQ(message.rfind(e.Problems().front(), 0), 0u) << "the first problem comes first:\n" << message;
        EXPECT_NE(message.find(e.Problems()[7]), std::string::npos) << message;
        // Index 7 is the eighth and last problem shown, index 8 the first left out. With 12
        // problems the message would end by counting 4 more.
        EXPECT_EQ(message.find(e.Problems()[8]), std::string::npos) << message;
        EXPECT_NE(message.find("… and " + std::to_string(e.Problems().size() - 8) +
                               " more problems (dead-end-road --check-data lists every one)"),
                  std::string::npos)
            << message;
    }
}

}  // namespace
}  // namespace game
