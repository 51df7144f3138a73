// The data check catches faults seeded into the shipped tables, each reported on one line
// that names the file and the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "conf_test_support.h"
#include "game/config/conf.h"
#include "game/config/data_check.h"
#include "game/config/global_config.h"

namespace game {
namespace {

using test::EditRow;
using test::PatchRow;
using test::RemoveRow;

// Plants faults in Conf's tables in memory and checks the problem lines that CheckConfigData
// returns. The shipped tables are loaded afresh before each seeded test, so a reported fault
// stands out from good data, and the base fixture empties Conf afterwards. Cases carry functions
// rather than ready-made changes, because the case lists are built before any table is loaded; the
// test body runs the seed, then the check, then the comparison. The last fixture works the other
// way round and puts one extreme row into otherwise empty tables. This function joins the lines
// for the failure messages.
std::string Lines(const std::vector<std::string>& problems) {
    std::string all;
    for (const auto& problem : problems) all += problem + "\n";
    return all;
}

class ShippedDataCheckTest : public test::ConfTest {
protected:
    void SetUp() override {
        test::ConfTest::SetUp();
        // A failed load is a fatal failure, and GoogleTest then skips the test body, so no seed
        // runs on tables that are not there.
        test::LoadShippedTables();
    }
};

// More zombies for a battle, in rows of five across the road behind the shipped ones.
void AddZombies(int level, std::size_t count) {
    // A copy of a shipped zombie of the same level keeps every field but the ID and the place
    // believable. The level must have at least one zombie, since the first is taken unchecked.
    ZombieReference row = *GlobalConfig::GetZombieReference(level).front();
    for (std::size_t i = 0; i < count; ++i) {
        // IDs start afresh from 800000 at each call, so a second call in the same test would
        // repeat them.
        row.ID = 800'000 + static_cast<int>(i);
        // i % 5 gives X of -3, -1.5, 0, 1.5 and 3, and each full five moves Z on by 1. Zombie 7,
        // for example, stands at X 0, Z 1001, so no two added zombies share a spot.
        row.X = -3.0 + 1.5 * static_cast<double>(i % 5);
        row.Z = 1'000 + static_cast<double>(i / 5);
        Conf::ZombieReference.Add(row);
    }
}

// The seed must wait for the test body, when Conf holds the shipped rows. Run while the case list
// is being built, it would find no row to change.
struct SeededFault {
    const char* name;
    std::function<void()> seed;
    std::string expected;  // a whole problem line, or the part of it that names the fault
};

void PrintTo(const SeededFault& c, std::ostream* os) { *os << c.name; }

class DataCheckTest : public ShippedDataCheckTest, public ::testing::WithParamInterface<SeededFault> {};

TEST_P(DataCheckTest, ReportsTheSeededFault) {
    GetParam().seed();
    const auto problems = CheckConfigData();
    bool found = false;
    for (const auto& problem : problems) {
        // The loop does not stop at a match, because the other lines must still be checked for
        // starting with their file. Further problems are allowed, as one fault can break several
        // rules.
        found |= problem.find(GetParam().expected) != std::string::npos;
        EXPECT_EQ(problem.rfind("Json/", 0), 0u) << "does not start with its file: " << problem;
    }
    EXPECT_TRUE(found) << "expected \"" << GetParam().expected << "\" among:\n" << Lines(problems);
}

// The IDs can be read from their parts: a mission row is level * 10 + stars, so 303 is level 30
// with 3 stars, and a weapon level row is weapon * 100 + level, so 20305 is level 5 of weapon 203.
// The crowd cases rely on the shipped counts: 501 less the zombies of level 1 lands exactly one
// above the limit, and 600 on top of the challenges' own 35 makes the 635 of the message.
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
                        // The ID is new, so what repeats is the pair of weapon and level. This
                        // shows that the rule compares those fields and does not rely on how IDs
                        // are formed.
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
                        // One row goes and another comes, so the table keeps its length and only a
                        // check of the IDs themselves can notice that 6 is missing.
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
                    [] { EditRow(Conf::ZombieReference, 101, [](auto& z) { z.LevelID = 61; }); },
                    "(ID 101): no battle places zombies of level 61 (levels 1-60, -1 for the challenges)"},
        // The campaign is as long as its 3-star rows: a 61st level has no battle scene.
        SeededFault{"CampaignPastTheScenes",
                    [] {
                        // Adds a full set of star rows, 611 to 613, so that level 61 is complete
                        // and the campaign's length is what stands out.
                        for (int stars = 1; stars <= 3; ++stars)
                            Conf::MissionReference.Add(MissionReference{.ID = 610 + stars, .LevelID = 61,
                                                                        .Stars = stars, .FirstRewardItem = 0});
                    },
                    "Json/MissionReference.json: the 3-star rows make a campaign of 61 levels; it must have 20 to 60 "
                    "(the battle scenes are levels 1 to 60)"},
        SeededFault{"CampaignShorterThanTheFirstLoop",
                    [] {
                        // Only the 3-star rows, 113 to 603, are taken away. The other rows of
                        // levels 11 to 60 stay, yet the campaign counts as 10 levels, since its
                        // length follows the 3-star rows.
                        for (int level = 11; level <= 60; ++level) RemoveRow(Conf::MissionReference, level * 10 + 3);
                    },
                    "Json/MissionReference.json: the 3-star rows make a campaign of 10 levels; it must have 20 to 60"},
        // Going on pays at least what the level before paid, star for star (no wrap-like fall).
        SeededFault{"RewardFalls",
                    [] { EditRow(Conf::MissionReference, 303, [](auto& m) { m.StarsGoldReward = 500; }); },
                    "Json/MissionReference.json: row 90 (ID 303): level 30 pays 500 coins for 3 stars, less than the "
                    "1040 of level 29 (row 87): rewards must not fall as the campaign goes on"},
        SeededFault{"NoRewardItemWithFragments",
                    [] { EditRow(Conf::MissionReference, 413, [](auto& m) { m.FirstRewardAmout = 5; }); },
                    "(ID 413): FirstRewardItem 0 pays no fragments, so FirstRewardAmout must be 0, not 5"},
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
                        // Weapon 202 is already complete after level 2, so fragments of it on
                        // level 3 come too late. All three star rows are changed so that every way
                        // to win level 3 pays them.
                        EditRow(Conf::MissionReference, 31, [](auto& m) { m.FirstRewardItem = 202; });
                        EditRow(Conf::MissionReference, 32, [](auto& m) { m.FirstRewardItem = 202; });
                        EditRow(Conf::MissionReference, 33, [](auto& m) { m.FirstRewardItem = 202; });
                    },
                    "level 3 pays fragments of weapon 202, which earlier levels already unlock"},
        // Level 2's first win hands the player weapon 202: its upgrade is the one that must be
        // affordable, not the default weapon's.
        SeededFault{"TutorialUpgradeTooDear",
                    [] { EditRow(Conf::WeaponLevelReference, 20201, [](auto& l) { l.Price = 1000; }); },
                    "Json/PlayerReference.json: row 1 (ID 1): a player reaches level 3 with 315 coins at least "
                    "(DefaultCoin and the least the wins of levels 1 and 2 pay), too few for the tutorial's upgrade "
                    "of weapon 202 (claimed from the first-win fragments of level 2), which costs 1000"},
        SeededFault{"SecondPlayerRow", [] { Conf::PlayerReference.Add(PlayerReference{.ID = 2, .Hp = 100}); },
                    "Json/PlayerReference.json: row 2 (ID 2): only the first row is the player"},
        // Each on a spot of its own, so only their number is wrong.
        SeededFault{"BattleOfTooManyZombies", [] { AddZombies(1, 501 - GlobalConfig::GetZombieReference(1).size()); },
                    "Json/ZombieReference.json: level 1 places 501 zombies, more than the 500 one battle may hold"},
        SeededFault{"ChallengesOfTooManyZombies", [] { AddZombies(-1, 600); },
                    "Json/ZombieReference.json: the challenges (level -1) place 635 zombies, more than the 500 one "
                    "battle may hold"}),
    [](const auto& info) { return std::string(info.param.name); });

// Values no balance would use, written as a file could carry them. Each is reported once, on
// a line of its own that stays readable however long or repeated the fault is.
struct BrokenValue {
    const char* name;
    std::function<void()> seed;
    // A function, because some lines depend on the loaded tables, such as a row's place or the
    // number of rows, and can be built only after the seed has run.
    std::function<std::string()> expected;  // the whole line
};

void PrintTo(const BrokenValue& c, std::ostream* os) { *os << c.name; }

class BrokenValueTest : public ShippedDataCheckTest, public ::testing::WithParamInterface<BrokenValue> {};

TEST_P(BrokenValueTest, IsReportedOnceOnAShortLine) {
    GetParam().seed();
    const auto problems = CheckConfigData();
    const std::string expected = GetParam().expected();
    // std::count compares whole strings, so a line that differs in any character counts as zero
    // and a fault reported twice also fails.
    EXPECT_EQ(std::count(problems.begin(), problems.end(), expected), 1)
        << "expected once:\n" << expected << "\namong:\n" << Lines(problems);
    // The limit is in bytes, not characters: a name cut to 60 letters of two bytes each already
    // takes 120. It holds for every line reported, not just the expected one.
    for (const auto& problem : problems) EXPECT_LT(problem.size(), 400u) << problem;
}

// Repeats a whole piece, which may be a character of several bytes; the string constructor that
// takes a count can repeat only a single char.
std::string Repeat(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Every zombie row, or every other one, gets the same bad Speed.
void SpeedOnEvery(std::size_t step) {
    // Rows in a table are shared and cannot be changed in place, so the table is rebuilt from
    // copies in the same order.
    ServerBase::Config::ConfigTable<ZombieReference> edited;
    std::size_t index = 0;
    for (const auto& row : Conf::ZombieReference) {
        ZombieReference copy = *row;
        // The index counts from 0, so a step of 1 marks every row and a step of 2 marks indexes 0,
        // 2, 4, which the report calls rows 1, 3, 5.
        if (index++ % step == 0) copy.Speed = 100000;
        edited.Add(std::move(copy));
    }
    // Replaced only after the loop, which is still walking the old table until then.
    Conf::ZombieReference = std::move(edited);
}

// Seeds through PatchRow pass the table reader again and so prove that a file could carry the
// value. Those through EditRow set the field directly. Where many rows share one fault, the check
// folds them into one line, and the cases below cover each form of the row list: an unbroken
// range, a scattered list cut short, and a few rows with neighbours joined.
INSTANTIATE_TEST_SUITE_P(
    Config, BrokenValueTest,
    ::testing::Values(
        // Added to the first wins' coins, this once overflowed 32 bits inside the check.
        BrokenValue{"OverflowingDefaultCoin",
                    [] { PatchRow(Conf::PlayerReference, 1, R"({"DefaultCoin": 2147483647})"); },
                    [] {
                        return "Json/PlayerReference.json: row 1 (ID 1): DefaultCoin must be from 0 to 10000000 "
                               "(coins), not 2147483647";
                    }},
        BrokenValue{"HugeZombieHp", [] { PatchRow(Conf::ZombieReference, 101, R"({"Hp": 2147483647})"); },
                    [] {
                        return "Json/ZombieReference.json: row 2 (ID 101): Hp must be from 0 to 100000 (hit points), "
                               "not 2147483647";
                    }},
        // The reader takes any finite number.
        BrokenValue{"RangeOf1e308", [] { PatchRow(Conf::WeaponLevelReference, 20305, R"({"Range": 1e308})"); },
                    [] {
                        // IndexOf counts from 0 and the report from 1, hence the + 1.
                        return "Json/WeaponLevelReference.json: row " +
                               std::to_string(Conf::WeaponLevelReference.IndexOf(20305) + 1) +
                               " (ID 20305): Range must be from 0 to 1000 (a distance), not 1e+308";
                    }},
        BrokenValue{"ZombieOffTheRoad", [] { PatchRow(Conf::ZombieReference, 101, R"({"X": -12.5})"); },
                    [] {
                        return "Json/ZombieReference.json: row 2 (ID 101): X must be from -10 to 10 (a place across "
                               "the road), not -12.5";
                    }},
        BrokenValue{"RepeatedOnEveryRow", [] { SpeedOnEvery(1); },
                    [] {
                        // Every row is at fault, so the list is one range from 1 to the table's
                        // size, and the size appears again as the count.
                        const auto rows = std::to_string(Conf::ZombieReference.Size());
                        return "Json/ZombieReference.json: rows 1–" + rows + " (" + rows +
                               " rows): Speed must be from 0 to 1000 (a speed), not 100000";
                    }},
        BrokenValue{"RepeatedOnScatteredRows", [] { SpeedOnEvery(2); },
                    [] {
                        const std::size_t size = Conf::ZombieReference.Size();
                        // The last odd row number, by integer division: 10 rows give 9 / 2 * 2 + 1
                        // = 9, and 11 rows give 10 / 2 * 2 + 1 = 11. The count below rounds up in
                        // the same way, to 5 and 6.
                        const std::size_t last = (size - 1) / 2 * 2 + 1;
                        return "Json/ZombieReference.json: rows 1, 3, 5, … " + std::to_string(last) + " (" +
                               std::to_string((size + 1) / 2) +
                               " rows): Speed must be from 0 to 1000 (a speed), not 100000";
                    }},
        BrokenValue{"RepeatedOnAFewRows",
                    [] {
                        // IDs 101, 103 and 104 are in rows 2, 4 and 5. Rows 4 and 5 are neighbours
                        // and join into a range, while row 2 stands alone.
                        for (int id : {101, 103, 104})
                            EditRow(Conf::ZombieReference, id, [](auto& z) { z.Speed = 100000; });
                    },
                    [] {
                        return "Json/ZombieReference.json: rows 2, 4–5 (3 rows): Speed must be from 0 to 1000 "
                               "(a speed), not 100000";
                    }},
        BrokenValue{"LongModelCut",
                    [] { EditRow(Conf::WeaponReference, 203, [](auto& w) { w.Model = std::string(10000, 'A'); }); },
                    [] {
                        // Two limits are at work: a text may have up to 100 characters, but one
                        // that is refused is quoted only to its first 60, followed by its full
                        // length.
                        return "Json/WeaponReference.json: row 3 (ID 203): Model must be at most 100 characters, "
                               "not \"" +
                               std::string(60, 'A') + "…\" (10000 characters)";
                    }},
        // Cut between characters, never inside one, and counted in characters.
        BrokenValue{"LongNameCutBetweenCharacters",
                    [] { EditRow(Conf::BuffReference, 1, [](auto& b) { b.Name = Repeat("é", 10000); }); },
                    [] {
                        // Each é takes two bytes in UTF-8, so the name is 20000 bytes long but
                        // must be reported as 10000 characters, and the quote must hold 60 whole
                        // letters.
                        return "Json/BuffReference.json: row 1 (ID 1): Name must be at most 100 characters, not \"" +
                               Repeat("é", 60) + "…\" (10000 characters)";
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// The upgrade tutorial on level 3 shows the first armory weapon's Price; the armory upgrades
// the weapon in hand then, claimed from the first wins of levels 1 and 2 when their fragments
// complete one. Exactly one problem names both when the two prices differ.
struct TutorialPath {
    const char* name;
    std::function<void()> seed;
    std::string expected;
};

void PrintTo(const TutorialPath& c, std::ostream* os) { *os << c.name; }

class TutorialPriceTest : public ShippedDataCheckTest, public ::testing::WithParamInterface<TutorialPath> {};

TEST_P(TutorialPriceTest, NamesTheShownPriceAndTheWeaponInHand) {
    GetParam().seed();
    const auto problems = CheckConfigData();
    std::vector<std::string> tutorial;
    // A changed reward or price can also break other rules, so only the lines about the upgrade
    // tutorial are kept for the comparison.
    std::copy_if(problems.begin(), problems.end(), std::back_inserter(tutorial),
                 [](const std::string& p) { return p.find("the upgrade tutorial on level 3") != std::string::npos; });
    // Comparing whole lists demands exactly one such line, with exactly this text; none at all or
    // a second one fails.
    EXPECT_EQ(tutorial, std::vector<std::string>{GetParam().expected}) << "among:\n" << Lines(problems);
}

// Gives the three star rows of a level the same first-win reward, so the result does not depend on
// how well the level is won. FragmentsOfLevel(2, 203, 20), for example, changes the rows 21, 22
// and 23.
void FragmentsOfLevel(int level, int weapon, int amount) {
    for (int stars = 1; stars <= 3; ++stars) {
        EditRow(Conf::MissionReference, level * 10 + stars, [&](auto& m) {
            m.FirstRewardItem = weapon;
            m.FirstRewardAmout = amount;
        });
    }
}

// The start shared by all the expected lines. No case here changes weapon 201's own row, so the
// price shown stays 260, and what varies is the weapon in hand and its upgrade price.
constexpr const char* kShown =
    "Json/WeaponReference.json: row 1 (ID 201): the upgrade tutorial on level 3 shows this Price, 260, but there the "
    "armory upgrades ";

INSTANTIATE_TEST_SUITE_P(
    Config, TutorialPriceTest,
    ::testing::Values(
        TutorialPath{"LevelTwoCompletesAnotherWeapon", [] { FragmentsOfLevel(2, 203, 20); },
                     std::string(kShown) +
                         "weapon 203 (claimed from the first-win fragments of level 2) for 320, the Price of its "
                         "level-1 row (Json/WeaponLevelReference.json, ID 20301)"},
        TutorialPath{"NothingCompletedKeepsTheDefaultWeapon",
                     [] {
                         // The two wins pay 5 + 5 = 10 fragments of weapon 202, too few to
                         // complete it, so the player still holds the default weapon 201.
                         FragmentsOfLevel(1, 202, 5);
                         FragmentsOfLevel(2, 202, 5);
                     },
                     std::string(kShown) +
                         "weapon 201 (the default weapon) for 200, the Price of its level-1 row "
                         "(Json/WeaponLevelReference.json, ID 20101)"},
        // Only a 3-star win of level 2 completes weapon 202; fewer stars leave the default weapon.
        TutorialPath{"OnlyThreeStarsComplete",
                     [] {
                         // The order matters: the helper sets all three star rows to 5, and only
                         // then is the 3-star row, ID 23, raised to 10. The other way round the
                         // helper would overwrite the 10.
                         FragmentsOfLevel(2, 202, 5);
                         EditRow(Conf::MissionReference, 23, [](auto& m) { m.FirstRewardAmout = 10; });
                     },
                     std::string(kShown) +
                         "weapon 201 (the default weapon) for 200, the Price of its level-1 row "
                         "(Json/WeaponLevelReference.json, ID 20101)"},
        TutorialPath{"UpgradeRepriced",
                     [] { EditRow(Conf::WeaponLevelReference, 20201, [](auto& l) { l.Price = 300; }); },
                     std::string(kShown) +
                         "weapon 202 (claimed from the first-win fragments of level 2) for 300, the Price of its "
                         "level-1 row (Json/WeaponLevelReference.json, ID 20201)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A table far longer than the game could use is refused by its length alone, before the
// rules that compare its rows with each other run.
TEST_F(ShippedDataCheckTest, ATableOfTooManyRowsIsRefusedAlone) {
    // All 2000 rows name level 1 with 3 stars, which would give rules that compare rows plenty to
    // report. The expected list has none of that, so it shows that those rules did not run.
    for (int i = 0; i < 2'000; ++i)
        Conf::MissionReference.Add(MissionReference{.ID = 500'000 + i, .LevelID = 1, .Stars = 3, .Count = i});
    // 31000 added rows pass the limit of 30501 whatever the shipped table holds. Two tables are
    // too long at once, so the refusal must name both and not stop at the first.
    AddZombies(1, 31'000);
    const auto problems = CheckConfigData();
    EXPECT_EQ(problems,
              (std::vector<std::string>{"Json/ZombieReference.json: " +
                                            std::to_string(Conf::ZombieReference.Size()) +
                                            " rows, more than the 30501 this table may hold (no other rule was checked)",
                                        "Json/MissionReference.json: " + std::to_string(Conf::MissionReference.Size()) +
                                            " rows, more than the 1000 this table may hold (no other rule was checked)"}))
        << Lines(problems);
}

// A row whose every number is the largest its type holds and every text 10,000 characters
// long: each field must be refused by name, so no field of any table goes unbounded.
class FieldBoundsTest : public test::ConfTest {
protected:
    template <class T>
    void ExpectEveryFieldRefused(ServerBase::Config::ConfigTable<T>& table, std::string_view file) {
        T row;
        // VisitFields hands over each field's name and member pointer, so a field added to a row
        // type's visit is tested with no change here.
        T::VisitFields([&](const char*, auto member) {
            auto& field = row.*member;
            using Field = std::remove_cvref_t<decltype(field)>;
            // The choice is made at compile time, since an int cannot be assigned a string.
            // Whatever is neither int nor double is taken for text, so a field of a type that
            // cannot hold a string stops the build here.
            if constexpr (std::is_same_v<Field, int>)
                field = std::numeric_limits<int>::max();
            else if constexpr (std::is_same_v<Field, double>)
                field = 1e308;
            else
                field = std::string(10000, 'x');
        });
        // The shipped tables are not loaded in this fixture, so this is the sole row in Conf and
        // is reported as row 1. The check may also complain about what the empty tables lack,
        // which is why the search below ignores other lines.
        table.Add(row);
        const auto problems = CheckConfigData();
        T::VisitFields([&](const char* name, auto) {
            // The ID was set to the largest int like the other whole numbers, so it appears as
            // 2147483647 in every line. The ID field is visited too, so it needs a bound of its
            // own.
            const std::string start = std::string(file) + ": row 1 (ID 2147483647): " + name + " must be ";
            // Only the start of a line is compared, up to the words "must be", so the test asks
            // that a bound exists and does not fix its value.
            EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                    [&](const std::string& p) { return p.rfind(start, 0) == 0; }))
                << name << " of " << file << " has no sane bound; problems:\n" << Lines(problems);
        });
        // Leaves Conf empty for the next table, so that each one is checked with its own row
        // alone.
        table.Clear();
    }
};

// Tables are listed by hand: a new one is covered only once it has a line here, while new fields
// of the listed ones come in through VisitFields.
TEST_F(FieldBoundsTest, HoldEveryFieldOfEveryTable) {
    ExpectEveryFieldRefused(Conf::BuffReference, "Json/BuffReference.json");
    ExpectEveryFieldRefused(Conf::DailyMissionReference, "Json/DailyMissionReference.json");
    ExpectEveryFieldRefused(Conf::MissionReference, "Json/MissionReference.json");
    ExpectEveryFieldRefused(Conf::PlayerReference, "Json/PlayerReference.json");
    ExpectEveryFieldRefused(Conf::WeaponLevelReference, "Json/WeaponLevelReference.json");
    ExpectEveryFieldRefused(Conf::WeaponReference, "Json/WeaponReference.json");
    ExpectEveryFieldRefused(Conf::ZombieReference, "Json/ZombieReference.json");
}

}  // namespace
}  // namespace game
