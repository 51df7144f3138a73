// The game's own tables: they are what their design tool writes, they load, pass the data
// check, and every sprite they name is listed for the atlas tool.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "conf_test_support.h"
#include "game/config/client_data.h"
#include "game/config/conf.h"
#include "game/config/data_check.h"
#include "game/config/global_config.h"
#include "game/core/define.h"

namespace game {
namespace {

class ShippedTablesTest : public test::ConfTest {
protected:
    void SetUp() override {
        test::ConfTest::SetUp();
        test::LoadShippedTables();
    }
};

// The tables are designed in tools/make_config_tables.py; an edit made to a file by hand would
// be lost the next time the tool runs. The tool's --verify names every file that differs.
TEST(ShippedTableFilesTest, AreWhatTheDesignToolWrites) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed, so the design tool cannot be run";
    const std::string tool = std::string(DER_ASSETS_DIR) + "/../tools/make_config_tables.py";
    EXPECT_EQ(std::system(("python3 '" + tool + "' --verify").c_str()), 0)
        << "assets/Json differs from " << tool << " (its message above names the files); run the tool";
}

TEST_F(ShippedTablesTest, LoadAllSevenTables) {
    EXPECT_EQ(Conf::PlayerReference.Size(), 1u);
    EXPECT_EQ(Conf::BuffReference.Size(), 2u);
    EXPECT_EQ(Conf::DailyMissionReference.Size(), 6u);
    EXPECT_EQ(Conf::WeaponReference.Size(), 11u);  // ten gun models and the car
    EXPECT_EQ(Conf::WeaponLevelReference.Size(), 10u * 11u);  // levels 0-10 of every gun
    EXPECT_EQ(Conf::MissionReference.Size(), (20u + 3u) * 3u);
    EXPECT_EQ(GlobalConfig::GetMissionList().size(), 20u);
    EXPECT_EQ(GlobalConfig::GetWeaponList().size(), 8u);
    ASSERT_TRUE(GlobalConfig::GetGuideZombieReference());
    EXPECT_FALSE(ClientData::GetZombies(-1).empty());
}

TEST_F(ShippedTablesTest, KeepTheOrderOfTheFile) {
    // The daily missions are listed with the kill mission first (it is in every day's draw),
    // not in ID order.
    std::vector<int> ids;
    for (const auto& row : GlobalConfig::GetDailyMissionList()) ids.push_back(row->ID);
    EXPECT_EQ(ids, (std::vector<int>{2, 5, 1, 4, 6, 3}));
}

TEST_F(ShippedTablesTest, PassTheDataCheck) { EXPECT_THAT(CheckConfigData(), ::testing::IsEmpty()); }

TEST_F(ShippedTablesTest, ListEverySpriteTheyUseForTheAtlasTool) {
    std::ifstream file(std::string(DER_ASSETS_DIR) + "/Json/SPRITES.md");
    ASSERT_TRUE(file) << "assets/Json/SPRITES.md is missing";
    std::stringstream text;
    text << file.rdbuf();
    const std::string list = text.str();
    std::set<std::string> listed;
    // Every name between backticks.
    for (size_t open = list.find('`'); open != std::string::npos; open = list.find('`', open + 1)) {
        const size_t close = list.find('`', open + 1);
        if (close == std::string::npos) break;
        listed.insert(list.substr(open + 1, close - open - 1));
        open = close;
    }

    std::set<std::string> used;
    for (const auto& w : Conf::WeaponReference)
        for (const auto& sprite : {w->Icon, w->IconShadow, w->BulletIcon, w->GrayBulletIcon}) used.insert(sprite);
    for (const auto& m : Conf::MissionReference) used.insert({m->CurrentLevelIcon, m->NextLevelIcon});
    used.erase("");
    for (const auto& sprite : used) EXPECT_TRUE(listed.contains(sprite)) << sprite << " is not in SPRITES.md";
}

}  // namespace
}  // namespace game
