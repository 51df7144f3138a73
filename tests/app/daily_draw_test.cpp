// Daily missions drawn by real starts of the game: without a seed every run draws its own, so
// all of the missions come round; with a seed a run repeats exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "app/runtime.h"
#include "game/core/player_system.h"

namespace {

using game::LocalDateTime;
using game::PlayerSystem;

class DailyDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("der-daily-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override {
        PlayerSystem::ResetForTests();
        std::filesystem::remove_all(dataDir);
    }

    // A start of the game on the given day (a fresh process: fresh state, a fresh world);
    // returns the daily missions it leaves saved.
    std::string StartOnDay(int day, std::optional<uint32_t> seed, const std::filesystem::path& folder) {
        PlayerSystem::ResetForTests();
        LocalDateTime now;
        now.year = 2026, now.month = 12, now.day = day, now.hour = 9;
        PlayerSystem::Now = [now] { return now; };
        app::RuntimeConfig config;
        config.assetsDir = DER_ASSETS_DIR;
        config.dataDir = folder;
        config.seed = seed;
        app::Runtime runtime(config);
        PlayerSystem::InitGameData();
        return runtime.GetStore().GetString("DailyMissionIDs");
    }

    std::filesystem::path dataDir;
};

}  // namespace

TEST_F(DailyDrawTest, WithoutASeedTheDrawsDifferFromDayToDay) {
    std::set<std::string> lists;
    for (int day = 1; day <= 6; ++day) lists.insert(StartOnDay(day, std::nullopt, dataDir));
    EXPECT_GT(lists.size(), 1u) << "six days drew the same daily missions: " << *lists.begin();
}

TEST_F(DailyDrawTest, TheSameSeedDrawsTheSameList) {
    const std::string first = StartOnDay(1, 12345u, dataDir / "a");
    const std::string second = StartOnDay(1, 12345u, dataDir / "b");
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first.empty());
}
