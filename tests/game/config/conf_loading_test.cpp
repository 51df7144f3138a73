// Reading configuration tables: what a good file gives, and how a broken one is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "conf_test_support.h"
#include "engine/res/assets.h"
#include "game/config/conf.h"

namespace game {
namespace {

using ServerBase::Config::ConfigTable;

// Reads tables through Conf from two kinds of folder: fixed fixture files, each with one property
// or fault, and a temporary copy of the shipped tables that a test may damage. Conf is not handed
// the engine::Assets object, so one for the right folder must be alive while a table is read.
// Faults arrive as engine::AssetError, and the tests check both the message and that the tables in
// memory kept their old rows.
class ConfFixtureTest : public test::ConfTest {
protected:
    engine::Assets assets{DER_TEST_FIXTURES "/config"};
};

TEST_F(ConfFixtureTest, StringsWrittenAcrossLinesLoseTheirLineBreaksAndTabs) {
    ConfigTable<DailyMissionReference> table;
    ASSERT_TRUE(Conf::ReadConfig("DailyMultiline", table));
    // The line breaks and the tab go without a space in their place, which is why "60" and
    // "zombies" run together; the spaces that were written stay.
    ASSERT_EQ(table.Size(), 1u);
    // The file holds "Kill<LF> 60<TAB>zombies<CR><LF> today".
    EXPECT_EQ(table.Find(2)->Description, "Kill 60zombies today");
    EXPECT_EQ(table.Find(2)->Count, 60);
}

TEST_F(ConfFixtureTest, AnEmptyArrayIsAnEmptyTableAndReplacesTheOldRows) {
    ConfigTable<BuffReference> table;
    // This row is here to be lost: without it, a read that left the table untouched would pass
    // too.
    table.Add(BuffReference{.ID = 9});
    ASSERT_TRUE(Conf::ReadConfig("BuffEmpty", table));
    EXPECT_TRUE(table.Empty());
}

// One faulty file and what its error must say. The row type differs from case to case, so the
// typed read hides behind a plain function.
struct BrokenTable {
    const char* name;
    std::function<void()> load;
    // Each part must occur somewhere in the message; their order is not checked.
    std::vector<std::string> messageParts;
};

// googletest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const BrokenTable& c, std::ostream* os) { *os << c.name; }

// Binds a row type to a file name and puts off the read until the test runs, when the fixture's
// assets exist. The pointer is kept, not the text, so pass a string literal.
template <class T>
std::function<void()> Load(const char* name) {
    return [name] {
        ConfigTable<T> table;
        Conf::ReadConfig(name, table);
    };
}

class BrokenTableTest : public ConfFixtureTest, public ::testing::WithParamInterface<BrokenTable> {};

// Any other kind of exception passes the catch by and fails the test, so the reader has to turn
// its parser's errors into AssetError.
TEST_P(BrokenTableTest, StopsWithAMessageNamingTheFileAndTheFault) {
    const BrokenTable& c = GetParam();
    try {
        c.load();
        // Reached when the read returns at all, whatever its result: a broken table has to throw,
        // not return false.
        FAIL() << c.name << " loaded without an error";
    } catch (const engine::AssetError& e) {
        const std::string message = e.what();
        for (const auto& part : c.messageParts) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

// Rows in messages count from 1, while an ID appears once it is known: the row without an ID is
// "row 1" alone, the repeated one "row 3 (ID 1)". The last argument turns each case's name into
// the test's name, so names must be unique and hold letters and digits only.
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
    // The fault sits in the file's third row, after two good ones, so rows must be gathered apart
    // and put in the table once the whole file has passed.
    EXPECT_THROW(Conf::ReadConfig("BuffDuplicate", table), engine::AssetError);
    ASSERT_EQ(table.Size(), 1u);
    EXPECT_EQ(table.Find(9)->Name, "kept");
}

// A copy of the shipped tables in a folder of its own, so one file can be broken.
class ConfFolderTest : public test::ConfTest {
protected:
    void SetUp() override {
        test::ConfTest::SetUp();
        // The test's name is part of the path, so two tests of this fixture do not share a folder.
        root = std::filesystem::temp_directory_path() /
               ("der-conf-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left; copy_file fails when its target already
        // exists.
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
};

TEST_F(ConfFolderTest, ABrokenLaterTableChangesNoTable) {
    { std::ofstream(root / "Json" / "ZombieReference.json", std::ios::app) << "{"; }
    // A marker row no shipped file put there: if it is still alone afterwards, nothing was swapped
    // in.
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
    EXPECT_TRUE(Conf::BuffReference.Find(77));
    EXPECT_TRUE(Conf::ZombieReference.Empty());
}

TEST_F(ConfFolderTest, DeeplyNestedRowsAreAnErrorNotACrash) {
    // Both depths must give the same message, since reading stops at the limit however much
    // follows.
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
    // One missing file holds back the others too: the buff table's file is present, yet its rows
    // do not reach Conf.
    EXPECT_TRUE(Conf::BuffReference.Empty());
}

}  // namespace
}  // namespace game
