// The data check catches faults seeded into the shipped tables, each reported on one line
// that names the file and the row.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "conf_test_support.h"
#include "game/config/conf.h"
#include "game/config/data_check.h"

namespace game {
namespace {

using test::EditRow;
using test::RemoveRow;

struct SeededFault {
    const char* name;
    std::function<void()> seed;
    std::string expected;  // a whole problem line, or the part of it that names the fault
};

void PrintTo(const SeededFault& c, std::ostream* os) { *os << c.name; }

class DataCheckTest : public test::ConfTest, public ::testing::WithParamInterface<SeededFault> {
protected:
    void SetUp() override {
        test::ConfTest::SetUp();
        test::LoadShippedTables();
    }
};

TEST_P(DataCheckTest, ReportsTheSeededFault) {
    GetParam().seed();
    const auto problems = CheckConfigData();
    bool found = false;
    std::string all;
    for (const auto& problem : problems) {
        all += problem + "\n";
        found |= problem.find(GetParam().expected) != std::string::npos;
        EXPECT_EQ(problem.rfind("Json/", 0), 0u) << "does not start with its file: " << problem;
    }
    EXPECT_TRUE(found) << "expected \"" << GetParam().expected << "\" among:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(
    Config, DataCheckTest,
    ::testing::Values(
        SeededFault{"MissingStarRow", [] { RemoveRow(Conf::MissionReference, 12); },
                    "Json/MissionReference.json: level 1 has no 2-star row"},
        SeededFault{"MissingChallengeRow", [] { RemoveRow(Conf::MissionReference, 9023); },
                    "challenge -2 has no 3-star row"},
        SeededFault{"FirstStarNeedsKills", [] { EditRow(Conf::MissionReference, 11, [](auto& m) { m.Count = 5; }); },
                    "Json/MissionReference.json: row 1 (ID 11): the 1-star row's Count must be 0"},
        SeededFault{"MoreKillsThanZombies",
                    [] { EditRow(Conf::MissionReference, 13, [](auto& m) { m.Count = 999; }); },
                    "(ID 13): 3 stars need 999 kills but level 1 has only"},
        SeededFault{"MagazineBeyondTheHud",
                    [] { EditRow(Conf::WeaponLevelReference, 20305, [](auto& l) { l.BulletCount = 61; }); },
                    "(ID 20305): magazine (BulletCount 61) must be from 1 to 60"},
        SeededFault{"NoLevelZeroRow", [] { RemoveRow(Conf::WeaponLevelReference, 20300); },
                    "(ID 203): no WeaponLevelReference row for level 0"},
        SeededFault{"RepeatedWeaponLevel",
                    [] {
                        Conf::WeaponLevelReference.Add(
                            WeaponLevelReference{.ID = 99999, .WeaponID = 201, .WeaponLevel = 3, .BulletCount = 12});
                    },
                    "(ID 99999): level 3 of weapon 201 is also row"},
        SeededFault{"TopLevelHasAPrice",
                    [] { EditRow(Conf::WeaponLevelReference, 20710, [](auto& l) { l.Price = 5000; }); },
                    "(ID 207): level 10 is the top level, its Price must be -1"},
        SeededFault{"NoHeadShotBuff", [] { RemoveRow(Conf::BuffReference, 2); },
                    "Json/BuffReference.json: no buff with ID 2"},
        SeededFault{"BuffTypeAgainstItsID", [] { EditRow(Conf::BuffReference, 1, [](auto& b) { b.BuffType = 2; }); },
                    "(ID 1): buff 1 must have BuffType 1"},
        SeededFault{"DailyMissionOutOfRange",
                    [] {
                        RemoveRow(Conf::DailyMissionReference, 6);
                        Conf::DailyMissionReference.Add(DailyMissionReference{.ID = 7, .Description = "x", .Count = 1});
                    },
                    "Json/DailyMissionReference.json: no daily mission 6"},
        SeededFault{"UnknownGunModel",
                    [] { EditRow(Conf::WeaponReference, 203, [](auto& w) { w.Model = "SMG3"; }); },
                    "Json/WeaponReference.json: row 3 (ID 203): Model \"SMG3\" is not a gun model"},
        SeededFault{"SharedGunModel",
                    [] { EditRow(Conf::WeaponReference, 205, [](auto& w) { w.Model = "SMG2"; }); },
                    "(ID 205): Model \"SMG2\" is also used by row 3"},
        SeededFault{"NoDagger", [] { RemoveRow(Conf::WeaponReference, 210); }, "no dagger (WeaponType 6)"},
        SeededFault{"UnknownZombieModel",
                    [] { EditRow(Conf::ZombieReference, 101, [](auto& z) { z.Model = "Zombie4"; }); },
                    "(ID 101): Model \"Zombie4\" is not a zombie model"},
        SeededFault{"ZombieOnNoLevel",
                    [] { EditRow(Conf::ZombieReference, 101, [](auto& z) { z.LevelID = 21; }); },
                    "(ID 101): no battle places zombies of level 21"},
        SeededFault{"NoTutorialZombie", [] { RemoveRow(Conf::ZombieReference, 1); },
                    "no tutorial zombie (ZombieType 2)"},
        SeededFault{"TutorialZombieOfAnotherPool",
                    [] { EditRow(Conf::ZombieReference, 1, [](auto& z) { z.Model = "Zombie2"; }); },
                    "(ID 1): the tutorial zombie is made from the Zombie1 pool"},
        SeededFault{"RewardGunNeedsNoFragments",
                    [] { EditRow(Conf::MissionReference, 52, [](auto& m) { m.FirstRewardItem = 201; }); },
                    "(ID 52): FirstRewardItem 201 needs no fragments"},
        SeededFault{"GunThatCannotBeUnlocked",
                    [] { EditRow(Conf::WeaponReference, 202, [](auto& w) { w.NeedFragment = 50; }); },
                    "(ID 202): needs 50 fragments but the levels' first wins pay only 20"},
        SeededFault{"FragmentsAfterTheUnlock",
                    [] {
                        EditRow(Conf::MissionReference, 31, [](auto& m) { m.FirstRewardItem = 202; });
                        EditRow(Conf::MissionReference, 32, [](auto& m) { m.FirstRewardItem = 202; });
                        EditRow(Conf::MissionReference, 33, [](auto& m) { m.FirstRewardItem = 202; });
                    },
                    "level 3 pays fragments of weapon 202, which earlier levels already unlock"},
        SeededFault{"TutorialUpgradeTooDear",
                    [] { EditRow(Conf::WeaponLevelReference, 20101, [](auto& l) { l.Price = 1000; }); },
                    "too few for the tutorial's upgrade (1000)"},
        SeededFault{"SecondPlayerRow", [] { Conf::PlayerReference.Add(PlayerReference{.ID = 2, .Hp = 100}); },
                    "Json/PlayerReference.json: row 2 (ID 2): only the first row is the player"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
