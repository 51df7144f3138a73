// The queries over the configuration tables, on small tables built here.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <tuple>
#include <vector>

#include "conf_test_support.h"
#include "game/config/client_data.h"
#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/core/define.h"

namespace game {
namespace {

// Builds a row from the four fields the mission queries look at; anything not named keeps its
// default. Count is the number of kills the row asks for.
MissionReference Mission(int id, int level, int stars, int count) {
    return MissionReference{.ID = id, .LevelID = level, .Stars = stars, .Count = count};
}

// Reduces rows to their IDs in the order given, so one comparison checks both which rows came back
// and their order. It works on a range of pointers and dereferences them unchecked, so the range
// must hold no empty pointer.
std::vector<int> Ids(const auto& rows) {
    std::vector<int> ids;
    for (const auto& row : rows) ids.push_back(row->ID);
    return ids;
}

class MissionQueryTest : public test::ConfTest {
protected:
    // The base set-up runs before the rows are added, and the expected IDs below count on these
    // being the only mission rows. Rows 13 and 14 tie on stars and count on purpose: the kill
    // query settles on 13, the max-stars query on 14.
    void SetUp() override {
        test::ConfTest::SetUp();
        for (auto row : {Mission(10, 1, 0, 0),    // 0 stars: never earned
                         Mission(11, 1, 1, 5),    // 1 star from 5 kills
                         Mission(12, 1, 2, 10),   //
                         Mission(13, 1, 3, 20),   // two 3-star rows with the same count
                         Mission(14, 1, 3, 20),   //
                         Mission(21, 2, 3, 0),    // another level
                         Mission(31, -1, 3, 0)})  // a challenge
            Conf::MissionReference.Add(row);
    }
};

// An expectedID of nullopt means the query must return nothing for that many kills.
struct KillCase {
    int kills;
    std::optional<int> expectedID;
};

// Takes both the rows and the parameter. Each KillCase runs as a test of its own with a fresh
// SetUp, so no case sees another's changes.
class KillCountTest : public MissionQueryTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillCountTest, PicksTheMostStarsWithinTheKillsAndTheEarlierOfEqualRows) {
    auto row = GlobalConfig::GetMissionReferenceByKillCount(1, GetParam().kills);
    if (!GetParam().expectedID) {
        // The message after << is evaluated only when the check fails, which is when row is set,
        // so row->ID does not dereference an empty pointer here.
        EXPECT_FALSE(row) << "row " << row->ID;
    } else {
        // ASSERT leaves the test on an empty result; EXPECT would go on to dereference it in the
        // next line.
        ASSERT_TRUE(row);
        EXPECT_EQ(row->ID, *GetParam().expectedID);
    }
}

// With 19 kills rows 11 (5 kills) and 12 (10) are within reach but 13 and 14 need 20, so 12 wins
// with 2 stars. At 20 both 3-star rows qualify and the earlier one is kept. 1000 shows that kills
// beyond the highest count still give the best row.
INSTANTIATE_TEST_SUITE_P(Config, KillCountTest,
                         ::testing::Values(KillCase{0, std::nullopt},  // the 0-star row is never chosen
                                           KillCase{4, std::nullopt}, KillCase{5, 11}, KillCase{19, 12},
                                           KillCase{20, 13}, KillCase{1000, 13}));

TEST_F(MissionQueryTest, MaxStarsTakesTheLaterOfEqualRows) {
    ASSERT_TRUE(GlobalConfig::GetMissionReferenceByMaxStars(1));
    EXPECT_EQ(GlobalConfig::GetMissionReferenceByMaxStars(1)->ID, 14);
    // Level -1 is looked up like an ordinary level here, while GetMissionList leaves its row out.
    EXPECT_EQ(GlobalConfig::GetMissionReferenceByMaxStars(-1)->ID, 31);
    EXPECT_FALSE(GlobalConfig::GetMissionReferenceByMaxStars(7));
}

TEST_F(MissionQueryTest, MaxStarsNeverTakesANegativeStarRow) {
    // This is the only row of level 7, so an empty result shows that a negative star count loses
    // even without a rival.
    Conf::MissionReference.Add(Mission(71, 7, -1, 0));
    EXPECT_FALSE(GlobalConfig::GetMissionReferenceByMaxStars(7));
}

TEST_F(MissionQueryTest, MissionListHasTheThreeStarRowsOfLevelsByRowID) {
    Conf::MissionReference.Add(Mission(5, 3, 3, 0));  // a lower ID than level 1's rows, added last
    // Row 5 was added last yet comes first, so the list is sorted and not in table order. Rows 10,
    // 11 and 12 have fewer than 3 stars and 31 belongs to level -1. Both 13 and 14 stay, because
    // equal rows of one level are not merged.
    EXPECT_EQ(Ids(GlobalConfig::GetMissionList()), (std::vector<int>{5, 13, 14, 21}));
}

TEST(MissionReferenceComparer, OrdersByIDWithEmptyFirst) {
    const GlobalConfig::MissionReferenceComparer compare;
    // high and same are separate objects with one ID, so the 0 expected for them shows that the ID
    // decides and not the address. INT_MIN is the lowest possible ID, and a null pointer must
    // still sort before it.
    MissionReference low{.ID = INT_MIN}, high{.ID = 1}, same{.ID = 1};
    EXPECT_EQ(compare.Compare(nullptr, nullptr), 0);
    EXPECT_EQ(compare.Compare(nullptr, &low), -1);
    EXPECT_EQ(compare.Compare(&low, nullptr), 1);
    EXPECT_EQ(compare.Compare(&high, &same), 0);
    // Compared, not subtracted: INT_MIN - 1 would overflow and flip the order.
    EXPECT_EQ(compare.Compare(&low, &high), -1);
    EXPECT_EQ(compare.Compare(&high, &low), 1);
}

class WeaponQueryTest : public test::ConfTest {
protected:
    void SetUp() override {
        test::ConfTest::SetUp();
        using T = Define::WeaponType;
        const std::tuple<int, const char*, int> weapons[] = {
            {201, "Handgun5", T::Handgun}, {301, "Car", T::Car},         {203, "SMG2", T::MachineGun},
            {209, "RPG", T::RPG},          {210, "Dagger1", T::Dagger},  {211, "Dagger2", T::Dagger},
            {204, "SawnOffShotgun", T::ShotGun}};
        for (auto [id, model, type] : weapons)
            Conf::WeaponReference.Add(WeaponReference{.ID = id, .Model = model, .WeaponType = type});
        // Level 2 twice: the first row counts.
        const std::tuple<int, int, int, int> levels[] = {{20101, 201, 1, 10}, {20102, 201, 2, 12}, {29999, 201, 2, 99}};
        // Row 20102 has to be added before 29999, since the test of the level rows expects the
        // first match to win.
        for (auto [id, weapon, level, attack] : levels)
            Conf::WeaponLevelReference.Add(
                WeaponLevelReference{.ID = id, .WeaponID = weapon, .WeaponLevel = level, .Attack = attack});
    }
};

TEST_F(WeaponQueryTest, FindsWeaponsByIDTypeAndModel) {
    EXPECT_EQ(GlobalConfig::GetWeaponReference(203)->Model, "SMG2");
    EXPECT_FALSE(GlobalConfig::GetWeaponReference(999));
    EXPECT_EQ(GlobalConfig::GetWeaponReference("SawnOffShotgun")->ID, 204);
    EXPECT_FALSE(GlobalConfig::GetWeaponReference("sawnoffshotgun"));  // exact, case-sensitive
    EXPECT_EQ(GlobalConfig::GetRPGReference(Define::WeaponType::RPG)->ID, 209);
    EXPECT_EQ(GlobalConfig::GetDaggerReference()->ID, 210);  // the first of its type
}

TEST_F(WeaponQueryTest, ArmoryListLeavesOutTheCarTheRocketLauncherAndTheDagger) {
    // Of the seven weapons added, 301, 209 and both daggers, 210 and 211, drop out.
    EXPECT_EQ(Ids(GlobalConfig::GetWeaponList()), (std::vector<int>{201, 203, 204}));
}

TEST_F(WeaponQueryTest, LevelRowsMatchWeaponAndLevel) {
    EXPECT_FALSE(GlobalConfig::GetWeaponLevelReference(201, 0));  // no level-0 row here
    // Weapon 203 exists in the weapon table but has no level rows, so the result is empty and not
    // a fallback to another weapon.
    EXPECT_FALSE(GlobalConfig::GetWeaponLevelReference(203, 1));
    EXPECT_EQ(GlobalConfig::GetWeaponLevelReference(201, 1)->Attack, 10);
    EXPECT_EQ(GlobalConfig::GetWeaponLevelReference(201, 2)->ID, 20102);
}

class ZombieQueryTest : public test::ConfTest {
protected:
    void SetUp() override {
        test::ConfTest::SetUp();
        using T = Define::ZombieType;
        const std::tuple<int, int, int> zombies[] = {{101, 1, T::Normal}, {1, 1, T::Guide},   {901, -1, T::Normal},
                                                     {102, 1, T::Normal}, {201, 2, T::Normal}, {902, -1, T::Normal},
                                                     {2, 2, T::Guide}};
        for (auto [id, level, type] : zombies)
            Conf::ZombieReference.Add(ZombieReference{.ID = id, .LevelID = level, .ZombieType = type});
    }
};

TEST_F(ZombieQueryTest, LevelZombiesAreTheRoadRowsOfThatLevelInTableOrder) {
    // Row 1 is also at level 1 but is a guide, so it is left out.
    EXPECT_EQ(Ids(GlobalConfig::GetZombieReference(1)), (std::vector<int>{101, 102}));
    EXPECT_TRUE(GlobalConfig::GetZombieReference(3).empty());
}

TEST_F(ZombieQueryTest, TheGuideIsTheFirstTutorialRowWhateverItsLevel) {
    EXPECT_EQ(GlobalConfig::GetGuideZombieReference()->ID, 1);
}

TEST_F(ZombieQueryTest, ChallengeSpawnListHoldsOnlyLevelMinusOneNotYetCreated) {
    auto zombies = ClientData::GetZombies(-1);
    // The size must be asserted before the entries are indexed; reading past the end of a vector
    // is undefined.
    ASSERT_EQ(zombies.size(), 2u);
    EXPECT_EQ(zombies[0].Reference->ID, 901);
    EXPECT_EQ(zombies[1].Reference->ID, 902);
    for (const auto& z : zombies) EXPECT_FALSE(z.BeCreated);
    // The entries share the table's rows.
    EXPECT_EQ(zombies[0].Reference, Conf::ZombieReference.Find(901));
}

using ConfigQueryTest = test::ConfTest;

TEST_F(ConfigQueryTest, EmptyTablesAnswerEmpty) {
    EXPECT_FALSE(GlobalConfig::GetPlayerReference());
    EXPECT_FALSE(GlobalConfig::GetGuideZombieReference());
    EXPECT_FALSE(GlobalConfig::GetBuffReference(1));
    EXPECT_FALSE(GlobalConfig::GetDailyMissionReference(1));
    EXPECT_TRUE(GlobalConfig::GetMissionList().empty());
}

TEST_F(ConfigQueryTest, PlayerIsTheFirstRow) {
    Conf::PlayerReference.Add(PlayerReference{.ID = 5, .Hp = 50});
    // The lower ID is added second, so a query that picked the smallest ID would return 1 and
    // fail.
    Conf::PlayerReference.Add(PlayerReference{.ID = 1, .Hp = 100});
    EXPECT_EQ(GlobalConfig::GetPlayerReference()->ID, 5);
}

}  // namespace
}  // namespace game
