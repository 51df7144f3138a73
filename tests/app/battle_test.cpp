// Level 1 fought to its end by the autopilot, headless: the rig drops from the sky, walks the
// road, shoots what comes, and the battle ends won or lost with its keys in the summary.
// The tutorial is marked done (and its controls released with it), so the battle runs without
// the first battle's hints; a fresh start with them is the runner's end-to-end test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/autopilot.h"
#include "app/runtime.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "game/core/player_system.h"
#include "game/world/zombie_system.h"

using game::PlayerSystem;

namespace {

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::RegisterAllComponents();
        PlayerSystem::ResetForTests();
        std::filesystem::remove_all(dataDir);
        store = std::make_unique<engine::KeyValueStore>(dataDir / "save.db");
        PlayerSystem::InitGameData();
        PlayerSystem::CurrentLevel = 1;
        PlayerSystem::IsCompleteGuide = true;
        PlayerSystem::IsCanGuideShoot = true;
        PlayerSystem::IsCanGuideMove = true;
        PlayerSystem::IsCanShoot = true;
        world.SetScreenSize({540, 960});
        ASSERT_TRUE(scenes.LoadSceneNow("1"));
    }
    void TearDown() override {
        scenes.LoadSceneNow("Showcase");
        game::ZombieSystem::ClearLists();
        PlayerSystem::ResetForTests();
        store.reset();
        std::filesystem::remove_all(dataDir);
    }

    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("der-battle-" + std::to_string(::getpid()));
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Assets assets{DER_ASSETS_DIR};
    engine::Templates templates{assets};
    engine::World world{11};
    engine::SceneManager scenes{world, assets, templates};
};

}  // namespace

TEST_F(BattleTest, TheAutopilotFightsLevelOneToItsEnd) {
    app::Autopilot pilot;
    nlohmann::json& summary = world.Summary();
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(world.WriteSummary().value("state", ""), "waiting") << "the rig is still falling";
    int frames = 0;
    for (; frames < 60 * 120 && !pilot.Finished(world); ++frames) {
        pilot.BeforeFrame(world);
        world.RunFrame(1.0 / 60);
    }
    world.WriteSummary();
    const std::string state = summary.value("state", "");
    EXPECT_TRUE(state == "won" || state == "lost") << summary.dump();
    EXPECT_GT(summary.value("shots", 0), 10) << summary.dump();
    EXPECT_GT(summary.value("kills", 0), 0) << summary.dump();
    EXPECT_EQ(summary.value("level", 0), 1);
    EXPECT_EQ(summary.value("weapon", ""), "Handgun5");
    if (state == "won") {
        EXPECT_EQ(summary.value("distance_left", -1.0), 0.0);
        EXPECT_EQ(PlayerSystem::GetCurrentMaxLevel(), 2) << "the win is saved";
    } else {
        EXPECT_EQ(summary.value("hp", -1), 0);
    }
    EXPECT_TRUE(PlayerSystem::IsPlayedCgAnimation) << "the drop from the sky is played once per installation";
}
