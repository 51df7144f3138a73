// Saved progress: first-run defaults, keys as stored, the daily rotation, overrides.
#include <gtest/gtest.h>

#include <fstream>

#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "support/game_fixture.h"

using game::GlobalConfig;
using game::LocalDateTime;
using game::PlayerSystem;

namespace {

// Turns a literal into a time. A text that does not parse marks the test as failed but does not
// stop it.
LocalDateTime At(const char* text) {
    LocalDateTime t;
    EXPECT_TRUE(LocalDateTime::TryParse(text, t)) << text;
    return t;
}

// Adds a way to play several starts of the game against one save, so a test can check what
// survives a restart.
class SavedProgressTest : public testing_support::GameFixture {
protected:
    // A new start of the game at a given local time: a fresh process with the same save.
    void StartAt(const char* now) {
        // The order matters. The reset drops the state held in memory, so the store and the clock
        // are set up after it, and both must be in place before InitGameData uses them. The time
        // is parsed once and captured by value, so the clock stands still during the start.
        PlayerSystem::ResetForTests();
        OpenStore();
        const LocalDateTime time = At(now);
        PlayerSystem::Now = [time] { return time; };
        PlayerSystem::InitGameData();
    }
};

}  // namespace

// Checks both sides of a first start: the values in the store and the static mirrors that the game
// reads.
TEST_F(SavedProgressTest, FirstStartWritesTheDefaultsAndDrawsDailyMissions) {
    StartAt("2026-12-22 09:00:00");
    auto player = GlobalConfig::GetPlayerReference();
    ASSERT_TRUE(player);
    EXPECT_EQ(store->GetInt("IsInitGameData"), 1);
    EXPECT_EQ(store->GetInt("EquippedWeaponID"), player->DefaultWeaponID);
    EXPECT_EQ(store->GetInt("WeaponLevel" + std::to_string(player->DefaultWeaponID)), 1);
    EXPECT_EQ(store->GetInt("Coin"), player->DefaultCoin);
    EXPECT_EQ(store->GetInt("CurrentMaxLevel"), 1);
    EXPECT_EQ(PlayerSystem::CurrentLevel, 1);
    EXPECT_EQ(PlayerSystem::Coin, player->DefaultCoin);
    EXPECT_EQ(PlayerSystem::SelectedWeaponID, player->DefaultWeaponID);
    EXPECT_TRUE(PlayerSystem::IsBackToMainScene);
    EXPECT_TRUE(PlayerSystem::IsInitDataConfig);

    const std::string ids = store->GetString("DailyMissionIDs");
    const auto missions = GlobalConfig::GetDailyMissionList();
    ASSERT_EQ(missions.size(), 6u);
    // The first mission of the table opens every draw. The comma is part of the match, so an ID of
    // 2 would not be satisfied by a list starting with 21. Two commas mean three missions.
    EXPECT_EQ(ids.rfind(std::to_string(missions[0]->ID) + ",", 0), 0u) << ids;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), ','), 2) << ids;
    EXPECT_EQ(store->GetString("LastRandomDailyMissionsTime"), "2026-12-22 09:00:00");

    // A second call in the same process touches nothing saved and keeps the mirrors.
    PlayerSystem::KillTotalCount = 9;
    // Both values are changed first, so the second call can be seen to reset them while the saved
    // coins stay as they were.
    PlayerSystem::IsGameOver = true;
    PlayerSystem::InitGameData();
    EXPECT_EQ(PlayerSystem::KillTotalCount, 0);
    EXPECT_FALSE(PlayerSystem::IsGameOver);
    EXPECT_EQ(store->GetInt("Coin"), player->DefaultCoin);
}

// LevelChoice is set after the reset and before InitGameData, which applies it. Level 7 is
// accepted although the highest level reached is 3.
TEST_F(SavedProgressTest, AChosenLevelReplacesTheSavedOneButNotTheHighest) {
    StartAt("2026-12-22 09:00:00");
    PlayerSystem::SetCurrentMaxLevel(3);
    PlayerSystem::ResetForTests();
    PlayerSystem::LevelChoice = 7;
    OpenStore();
    PlayerSystem::InitGameData();
    EXPECT_EQ(PlayerSystem::CurrentLevel, 7);
    EXPECT_EQ(PlayerSystem::CurrentMaxLevel, 3);
    EXPECT_EQ(store->GetInt("CurrentMaxLevel"), 3) << "the choice is not saved";
}

TEST_F(SavedProgressTest, AFirstStartThatFailsWritesNothingAndTheNextOneRetries) {
    // The shipped tables, but a player table without its row.
    const std::filesystem::path broken = dataDir / "assets";
    // The shipped tables are copied so that only the player table differs. Its replacement, an
    // empty array, is still valid JSON, so what is missing is the row and not the file.
    std::filesystem::create_directories(broken / "Json");
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(DER_ASSETS_DIR) / "Json"))
        std::filesystem::copy(entry.path(), broken / "Json" / entry.path().filename());
    { std::ofstream(broken / "Json" / "PlayerReference.json", std::ios::trunc) << "[]"; }
    {
        // Nothing takes this object as an argument: while it exists, InitGameData reads its tables
        // from the broken directory. The block ends its life before the next start, which needs
        // the normal tables.
        engine::Assets brokenAssets(broken);
        PlayerSystem::Now = [] { return At("2026-12-22 09:00:00"); };
        EXPECT_THROW(PlayerSystem::InitGameData(), std::runtime_error);
    }
    // A first start is all or nothing. IsInitGameData matters most here: if it stayed behind, the
    // next start would take the save as already set up and leave out the defaults.
    for (const char* key : {"IsInitGameData", "EquippedWeaponID", "Coin", "CurrentMaxLevel", "DailyMissionIDs"})
        EXPECT_FALSE(store->HasKey(key)) << key << " was written by a first start that failed";

    StartAt("2026-12-22 09:05:00");
    auto player = GlobalConfig::GetPlayerReference();
    ASSERT_TRUE(player);
    EXPECT_EQ(store->GetInt("IsInitGameData"), 1);
    EXPECT_EQ(store->GetInt("EquippedWeaponID"), player->DefaultWeaponID);
    EXPECT_EQ(store->GetInt("Coin"), player->DefaultCoin);
}

// The counter is the real witness. A new draw could happen to give the same IDs, but it would also
// set the counter back from 1 to 0.
TEST_F(SavedProgressTest, ASecondRotationTheSameDayChangesNothing) {
    StartAt("2026-12-22 09:00:00");
    const std::string ids = store->GetString("DailyMissionIDs");
    const int mission = GlobalConfig::GetDailyMissionList()[0]->ID;
    PlayerSystem::SetDailyMission(mission);
    EXPECT_EQ(PlayerSystem::LastRandomDailyMissionsTime, At("2026-12-22 09:00:00")) << "the mirror follows the draw";
    PlayerSystem::RotateDailyMissions();
    EXPECT_EQ(PlayerSystem::GetDailyMission(mission), 1);
    EXPECT_EQ(store->GetString("DailyMissionIDs"), ids);
}

TEST_F(SavedProgressTest, OverrideAppliesOnlyWithItsSwitchesAndAValue) {
    using game::TuningOverride;
    // One row of the table: the switches and the value to set, and whether the override must then
    // apply. The usual rule is master switch on, own flag on and a value above 0. The stay percent
    // also accepts 0 but needs the search range, and hiding the HUD ignores the value.
    struct Case {
        const char* what;
        bool master, flag;
        int value;
        bool searchRange;  // the search-range override on with a value of 5
        TuningOverride which;
        bool applies;
    };
    const Case cases[] = {
        {"all on", true, true, 999, false, TuningOverride::HandgunAttack, true},
        {"master switch off", false, true, 999, false, TuningOverride::HandgunAttack, false},
        {"own flag off", true, false, 999, false, TuningOverride::HandgunAttack, false},
        {"value 0", true, true, 0, false, TuningOverride::CarSpeed, false},
        {"negative value", true, true, -3, false, TuningOverride::ZombieHp, false},
        {"stay percent 0 with a search range", true, true, 0, true, TuningOverride::ZombieStayPercent, true},
        {"stay percent without a search range", true, true, 50, false, TuningOverride::ZombieStayPercent, false},
        {"stay percent below 0", true, true, -1, true, TuningOverride::ZombieStayPercent, false},
        {"hide the HUD needs no value", true, true, 0, false, TuningOverride::HideGameUI, true},
    };
    for (const Case& c : cases) {
        // Each row starts from cleared mirrors. Otherwise the search range switched on by the
        // sixth row would still be on in the seventh, which expects the override not to apply
        // without it.
        PlayerSystem::ResetForTests();
        PlayerSystem::SetIsPlayerConfig(c.master);
        PlayerSystem::SetOverrideFlag(c.which, c.flag);
        // An override without a value key has no number to store, so the row's value is left out
        // for it.
        if (game::TuningOverrideOf(c.which).valueKey) PlayerSystem::SetOverrideValue(c.which, c.value);
        if (c.searchRange) {
            PlayerSystem::SetIsZombieSearchRangeConfig(true);
            PlayerSystem::SetZombieSearchRangeConfig(5);
        }
        EXPECT_EQ(PlayerSystem::OverrideApplies(c.which), c.applies) << c.what;
    }
}

// The counter and the reward flag are set once and then watched over several starts, since a
// rotation clears both.
TEST_F(SavedProgressTest, DailyMissionsRotateOnlyAfterTwentyFourHours) {
    StartAt("2026-12-22 09:00:00");
    const std::string firstDraw = store->GetString("DailyMissionIDs");
    const int someMission = GlobalConfig::GetDailyMissionList()[0]->ID;
    PlayerSystem::SetDailyMission(someMission);
    PlayerSystem::SetIsGetDailyMissionReward(someMission, true);

    struct Case {
        const char* now;
        bool rotates;
    };
    // The starts share one save, so their order counts. The two that must not rotate come first
    // and leave the saved time at 22 December 09:00; the last, 86400 seconds after it, rotates and
    // moves that time forward.
    for (const Case& c : {Case{"2026-12-23 08:59:59", false},   // a day less a second; midnight passed
                          Case{"2026-12-21 09:00:00", false},   // the clock went backwards
                          Case{"2026-12-23 09:00:00", true}}) {  // exactly 24 hours
        StartAt(c.now);
        EXPECT_EQ(PlayerSystem::GetDailyMission(someMission) == 0, c.rotates) << c.now;
        EXPECT_EQ(PlayerSystem::GetIsGetDailyMissionReward(someMission), !c.rotates) << c.now;
    }
    EXPECT_EQ(store->GetString("LastRandomDailyMissionsTime"), "2026-12-23 09:00:00");

    // 24 hours and one second after that rotation: new draw again, counters zeroed.
    PlayerSystem::SetDailyMission(someMission);
    StartAt("2026-12-24 09:00:01");
    EXPECT_EQ(PlayerSystem::GetDailyMission(someMission), 0);
    EXPECT_EQ(store->GetString("LastRandomDailyMissionsTime"), "2026-12-24 09:00:01");
    (void)firstDraw;
}

// The first text has the wrong layout, the second the right layout but a day that does not exist.
// Both read as the default time instead of raising an error.
TEST_F(SavedProgressTest, AnUnreadableStoredTimeCountsAs1970) {
    store->SetString("LastRandomDailyMissionsTime", "22/12/2026 9:00 AM");
    EXPECT_EQ(PlayerSystem::GetLastRandomDailyMissionsTime(), LocalDateTime{});
    store->SetString("LastRandomDailyMissionsTime", "2026-02-30 09:00:00");
    EXPECT_EQ(PlayerSystem::GetLastRandomDailyMissionsTime(), LocalDateTime{});
}

// Pins the exact spelling of the keys, including IsFistPassLevel, IsBounsGun and the capitals in
// IsPlayedCGAnimation. Progress already saved is found by these names, so a corrected spelling
// would lose it.
TEST_F(SavedProgressTest, PerItemKeysAreSpelledAsStored) {
    PlayerSystem::SetWeaponLevel(201, 4);
    // SetWeaponFragment adds to the stored number: 2 and then 3 make the 5 checked below.
    // SetDailyMission likewise counts one step for each call.
    PlayerSystem::SetWeaponFragment(203, 2);
    PlayerSystem::SetWeaponFragment(203, 3);
    PlayerSystem::SetStars(-1, 3);
    PlayerSystem::SetIsBounsGun(true);
    PlayerSystem::SetIsPlayedCgAnimation(true);
    for (int i = 0; i < 3; ++i) PlayerSystem::SetDailyMission(2);
    // The stored value is the reverse of the name. A missing key reads as a first pass, and
    // setting false stores 1, which then reads as false.
    EXPECT_TRUE(PlayerSystem::GetIsFirstPassLevel(7));
    PlayerSystem::SetIsFirstPassLevel(7, false);

    EXPECT_EQ(store->GetInt("WeaponLevel201"), 4);
    EXPECT_EQ(PlayerSystem::GetWeaponLevel(201), 4) << "read back by the same name";
    // The limit is applied on reading, so even a number written straight into the store cannot
    // give a level above MaxWeaponLevel.
    store->SetInt("WeaponLevel-7", 1'000'000);
    EXPECT_EQ(PlayerSystem::GetWeaponLevel(-7), PlayerSystem::MaxWeaponLevel) << "a damaged level is taken to the top";
    EXPECT_EQ(store->GetInt("WeaponFragment203"), 5);
    EXPECT_EQ(store->GetInt("Stars-1"), 3) << "negative numbers keep their minus sign";
    EXPECT_EQ(store->GetInt("IsBounsGun"), 1);
    EXPECT_EQ(store->GetInt("IsPlayedCGAnimation"), 1);
    EXPECT_EQ(store->GetInt("DailyMission2"), 3);
    EXPECT_EQ(store->GetInt("IsFistPassLevel7"), 1);
    EXPECT_FALSE(PlayerSystem::GetIsFirstPassLevel(7));

    store->SetInt("IsCompleteGuide", 2);
    EXPECT_FALSE(PlayerSystem::GetIsCompleteGuide()) << "only a stored 1 reads as true";
    // No draw was made in this test, so the getter falls back to its default list, and the store
    // holds that list afterwards.
    EXPECT_EQ(PlayerSystem::GetDailyMissionIDS(), "1,2,3");
    EXPECT_EQ(store->GetString("DailyMissionIDs"), "1,2,3");
}

// SetCoin takes a change, not a new total: 30 and then -50 leave -20. The handler reads Coin
// during the raise, so the mirror must be updated before the event is raised.
TEST_F(SavedProgressTest, SetCoinRaisesItsEventAndStoresWithoutALowerBound) {
    struct Label {
        std::vector<int> shown;
        void PlayerSystem_EventRefreshCoin() { shown.push_back(PlayerSystem::Coin); }
    } label;
    PlayerSystem::EventRefreshCoin.Subscribe(&label, &Label::PlayerSystem_EventRefreshCoin);
    PlayerSystem::SetCoin(30);
    PlayerSystem::SetCoin(-50);
    EXPECT_EQ(label.shown, (std::vector<int>{30, -20}));
    EXPECT_EQ(store->GetInt("Coin"), -20);
}

// The setters write to the store and the reset clears only the mirrors. Seeing 0 before InitGmData
// proves that the 999 afterwards was read back from the store. The stay percent is read even
// though its own switch was not turned on.
TEST_F(SavedProgressTest, InitGmDataReadsEveryOverride) {
    PlayerSystem::SetIsPlayerConfig(true);
    PlayerSystem::SetIsHandgunAttackConfig(true);
    PlayerSystem::SetHandgunAttackConfig(999);
    PlayerSystem::SetZombieStayPercentConfig(40);
    PlayerSystem::ResetForTests();
    EXPECT_EQ(PlayerSystem::HandgunAttackConfig, 0);
    PlayerSystem::InitGmData();
    EXPECT_TRUE(PlayerSystem::IsPlayerConfig);
    EXPECT_TRUE(PlayerSystem::IsHandgunAttackConfig);
    EXPECT_EQ(PlayerSystem::HandgunAttackConfig, 999);
    EXPECT_EQ(PlayerSystem::ZombieStayPercentConfig, 40);
    EXPECT_FALSE(PlayerSystem::IsCarSpeedConfig);
    EXPECT_EQ(store->GetInt("HandgunAttackConfig"), 999);
}

// The level is taken modulo the number of missions, and a remainder of 0 becomes 20. With 60
// missions, 61 gives 1, while 60, 120 and 0 give 20.
TEST_F(SavedProgressTest, GetReallyLevelWrapsOntoTheMissionTable) {
    PlayerSystem::InitGameData();
    const int n = static_cast<int>(GlobalConfig::GetMissionList().size());
    ASSERT_EQ(n, 60);
    struct Case {
        int level, expected;
    };
    // Levels past the table start it again; a multiple of its length plays level 20.
    for (const Case& c : {Case{1, 1}, Case{20, 20}, Case{21, 21}, Case{59, 59}, Case{60, 20}, Case{61, 1},
                          Case{120, 20}, Case{121, 1}, Case{0, 20}})
        EXPECT_EQ(PlayerSystem::GetReallyLevel(c.level), c.expected) << c.level;

    // A table of twelve levels: 12 and 24 play level 20 too, 13 plays level 1.
    game::ServerBase::Config::ConfigTable<game::MissionReference> twelve;
    // The rows are copied into a new table, which replaces the old one only after the loop,
    // because the loop is still walking the old one.
    for (const auto& row : game::Conf::MissionReference)
        if (row->LevelID <= 12) twelve.Add(*row);
    game::Conf::MissionReference = std::move(twelve);
    ASSERT_EQ(GlobalConfig::GetMissionList().size(), 12u);
    // The 20 is a fixed level and does not depend on the table: 12 and 24 leave no remainder and
    // give 20, although this table ends at 12.
    for (const Case& c : {Case{12, 20}, Case{24, 20}, Case{13, 1}, Case{11, 11}})
        EXPECT_EQ(PlayerSystem::GetReallyLevel(c.level), c.expected) << c.level;

    game::Conf::Clear();  // no missions at all: levels come back as they are, 0 still gives 20
    // A modulo by zero missions would be undefined, so the empty table needs its own path.
    EXPECT_EQ(PlayerSystem::GetReallyLevel(37), 37);
    EXPECT_EQ(PlayerSystem::GetReallyLevel(0), 20);
}

TEST(LocalDateTimeTest, TextRoundTripAndDaySpans) {
    LocalDateTime t;
    ASSERT_TRUE(LocalDateTime::TryParse("2024-02-29 23:59:59", t));
    EXPECT_EQ(t.ToText(), "2024-02-29 23:59:59");
    EXPECT_EQ(LocalDateTime::FromCivilSeconds(t.CivilSeconds()), t);
    EXPECT_FALSE(LocalDateTime::TryParse("2023-02-29 00:00:00", t)) << "no 29 February in 2023";
    // Month and day need two digits, so a value that looks readable is still refused.
    EXPECT_FALSE(LocalDateTime::TryParse("2024-1-5 00:00:00", t));

    LocalDateTime a, b;
    LocalDateTime::TryParse("2026-12-31 12:00:00", a);
    LocalDateTime::TryParse("2027-01-01 11:59:59", b);
    // The span is 86399 seconds, so it counts as no whole day even though the date and the year
    // have changed. One second more makes it 1, and the same span backwards is -1.
    EXPECT_EQ(b.WholeDaysSince(a), 0);
    LocalDateTime::TryParse("2027-01-01 12:00:00", b);
    EXPECT_EQ(b.WholeDaysSince(a), 1);
    EXPECT_EQ(a.WholeDaysSince(b), -1);
    EXPECT_GT(LocalDateTime::Now().WholeDaysSince(LocalDateTime{}), 20000) << "the epoch is long past";
}
