// The whole campaign played three times over in one process by the autopilot, from a fresh
// save each time, with every scene load in between: the memory the process holds stays flat
// from the first round to the last, and nothing is said in error. A long run, left out of
// ./check: ctest --test-dir build -L soak.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/autopilot.h"
#include "app/runtime.h"
#include "engine/core/log.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "game/core/player_system.h"
#include "game/world/zombie_system.h"

using game::PlayerSystem;

namespace {

constexpr int LastLevel = 20;
constexpr long long FrameLimit = 60LL * 60 * 30 * LastLevel;

// What the process holds in memory now (resident set), in megabytes.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

TEST(CampaignSoakTest, ThreeCampaignsInOneProcessKeepMemoryFlatAndSayNoError) {
    app::RegisterAllComponents();
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("der-soak-" + std::to_string(::getpid()));
    engine::Assets assets{DER_ASSETS_DIR};
    engine::Templates templates{assets};
    engine::World world{5};
    world.SetScreenSize({540, 960});
    engine::SceneManager scenes{world, assets, templates};
    engine::LogCapture log;
    double afterFirst = 0;
    for (int round = 0; round < 3; ++round) {
        std::filesystem::remove_all(dataDir);
        PlayerSystem::ResetForTests();
        game::ZombieSystem::ClearLists();
        auto store = std::make_unique<engine::KeyValueStore>(dataDir / "save.db");
        app::Autopilot pilot;
        int won = 0;
        pilot.SetCampaign(LastLevel, [&won](const nlohmann::json&) { ++won; });
        ASSERT_TRUE(scenes.LoadSceneNow("Main"));
        long long frames = 0;
        for (; frames < FrameLimit && !pilot.Finished(world); ++frames) {
            pilot.BeforeFrame(world);
            world.RunFrame(1.0 / 60);
        }
        EXPECT_EQ(won, LastLevel) << "round " << round;
        // Back to a neutral scene before the next round's fresh save.
        scenes.LoadSceneNow("Showcase");
        store.reset();
        if (round == 0) afterFirst = ResidentMegabytes();
    }
    const double afterLast = ResidentMegabytes();
    ::testing::Test::RecordProperty("resident_mb_after_first", std::to_string(afterFirst));
    ::testing::Test::RecordProperty("resident_mb_after_last", std::to_string(afterLast));
    std::printf("resident memory: %.1f MB after the first campaign, %.1f MB after the third\n", afterFirst, afterLast);
    EXPECT_LT(afterLast - afterFirst, 16.0) << "grew from " << afterFirst << " MB to " << afterLast << " MB";
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text().substr(0, 2000);
    PlayerSystem::ResetForTests();
    std::filesystem::remove_all(dataDir);
}
