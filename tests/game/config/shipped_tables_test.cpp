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

// What the game looks up in the tables is there, however many rows they grow to.
TEST_F(ShippedTablesTest, HoldEveryRowTheGameLooksUp) {
    EXPECT_EQ(Conf::PlayerReference.Size(), 1u) << "one player";
    for (int buff : {Define::BuffType::BounsAttack, Define::BuffType::HeadshotProbability})
        EXPECT_TRUE(GlobalConfig::GetBuffReference(buff)) << "buff " << buff;
    for (int id = Define::DailyMissionID::PickUpBulletsTimes; id <= Define::DailyMissionID::PickUpDropBoxTimes; ++id)
        EXPECT_TRUE(GlobalConfig::GetDailyMissionReference(id)) << "daily mission " << id;
    // Every gun has its upgrade rows from level 0 to its top, and the top cannot be bought.
    for (const auto& weapon : Conf::WeaponReference) {
        if (weapon->WeaponType == Define::WeaponType::Car) continue;
        int top = 0;
        while (GlobalConfig::GetWeaponLevelReference(weapon->ID, top + 1)) ++top;
        ASSERT_TRUE(GlobalConfig::GetWeaponLevelReference(weapon->ID, 0)) << "weapon " << weapon->ID;
        EXPECT_GE(top, 1) << "weapon " << weapon->ID;
        EXPECT_EQ(GlobalConfig::GetWeaponLevelReference(weapon->ID, top)->Price, -1) << "weapon " << weapon->ID;
    }
    // Every level of the campaign, and each challenge, pays one, two and three stars.
    std::vector<int> levels;
    for (const auto& row : GlobalConfig::GetMissionList()) levels.push_back(row->LevelID);
    ASSERT_FALSE(levels.empty());
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i], static_cast<int>(i) + 1) << "levels from 1, in order";
    for (int level : {-1, -2, -3}) levels.push_back(level);
    for (int level : levels)
        EXPECT_EQ(GlobalConfig::GetMissionReferenceByMaxStars(level) ? GlobalConfig::GetMissionReferenceByMaxStars(level)->Stars
                                                                      : 0,
                  3)
            << "level " << level;
    EXPECT_FALSE(GlobalConfig::GetWeaponList().empty()) << "the armory has guns to show";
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
