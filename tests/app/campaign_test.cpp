// Battles the autopilot plays through the real screens, in one process: a level won in the car,
// and a death followed by the revive and a win. The test sets the stage (where the car stands,
// how hurt the player is); the autopilot plays by taps and drags only.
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
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "game/core/player_system.h"
#include "game/player/player.h"
#include "game/world/car.h"
#include "game/world/zombie_system.h"
#include "support/app_world_fixture.h"
#include "support/later_start.h"

using game::PlayerSystem;

namespace {

class CampaignTest : public testing_support::AppWorldFixture {
protected:
    CampaignTest() : AppWorldFixture("campaign", 8) {}
    // The level's battle under the main menu, as a later start of the game has it.
    void OpenLevel(int level) {
        testing_support::PretendLaterStart(level);
        ASSERT_TRUE(scenes.LoadSceneNow(std::to_string(level)));
    }
    void Run(app::Autopilot& pilot, int frames) {
        for (int i = 0; i < frames && !pilot.Finished(world); ++i) {
            pilot.BeforeFrame(world);
            world.RunFrame(1.0 / 60);
        }
    }
};

}  // namespace

TEST_F(CampaignTest, ALevelWithACarIsWonInTheCar) {
    OpenLevel(6);
    world.RunFrame(1.0 / 60);
    auto cars = world.FindComponents<game::Car>();
    ASSERT_EQ(cars.size(), 1u);
    engine::SceneObject* house = world.Find("FinalHouse");
    ASSERT_NE(house, nullptr);
    // Close enough to the house for its twelve seconds of oil to get there.
    const float houseZ = house->GetTransform().Position().z;
    cars[0]->GetTransform().SetPosition({0, 0, houseZ - 120});
    app::Autopilot pilot;
    Run(pilot, 60 * 200);
    const nlohmann::json& summary = world.WriteSummary();
    EXPECT_EQ(summary.value("state", ""), "won") << summary.dump();
    EXPECT_EQ(summary.value("weapon", ""), "Car") << "still at the wheel at the house";
    EXPECT_TRUE(PlayerSystem::IsDriveCar);
}

TEST_F(CampaignTest, ADeathIsRevivedAndTheLevelStillWon) {
    OpenLevel(2);
    app::Autopilot pilot;
    int won = 0, revives = -1;
    pilot.SetCampaign(2, [&](const nlohmann::json& battle) {
        ++won;
        revives = battle.value("revives", -1);
    });
    // Into the battle, then a player with one hit point left: the next bite kills.
    for (int i = 0; i < 600 && !PlayerSystem::IsStartGame; ++i) {
        pilot.BeforeFrame(world);
        world.RunFrame(1.0 / 60);
    }
    ASSERT_TRUE(PlayerSystem::IsStartGame);
    auto* rig = world.Find<game::Player>("Player");
    ASSERT_NE(rig, nullptr);
    rig->SetCurrentHp(1);
    Run(pilot, 60 * 300);
    EXPECT_EQ(won, 1);
    EXPECT_GE(revives, 1) << "died, revived, and went on to the house";
    EXPECT_EQ(pilot.Revives(), revives);
}
