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
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/global_config.h"
#include "game/core/player_system.h"
#include "game/player/player.h"
#include "game/scenes/global.h"
#include "game/world/zombie_system.h"
#include "support/app_world_fixture.h"

using game::PlayerSystem;

namespace {

class BattleTest : public testing_support::AppWorldFixture {
protected:
    BattleTest() : AppWorldFixture("battle", 11) {}
    void SetUp() override {
        AppWorldFixture::SetUp();
        PlayerSystem::InitGameData();
        PlayerSystem::CurrentLevel = 1;
        PlayerSystem::IsCompleteGuide = true;
        PlayerSystem::IsCanGuideShoot = true;
        PlayerSystem::IsCanGuideMove = true;
        PlayerSystem::IsCanShoot = true;
        ASSERT_TRUE(scenes.LoadSceneNow("1"));
    }
};

}  // namespace

TEST_F(BattleTest, TheAutopilotFightsLevelOneToItsEnd) {
    app::Autopilot pilot;
    nlohmann::json& summary = world.Summary();
    // One frame without the autopilot, so the state is read before any input reaches the battle.
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(world.WriteSummary().value("state", ""), "waiting") << "the rig is still falling";
    int frames = 0;
    // At most 7200 frames, which is 120 seconds of game time; a battle still undecided by then
    // fails the state check below.
    for (; frames < 60 * 120 && !pilot.Finished(world); ++frames) {
        pilot.BeforeFrame(world);
        world.RunFrame(1.0 / 60);
    }
    // The summary variable refers to the world's own object, so the final values have to be
    // written before they are read.
    world.WriteSummary();
    const std::string state = summary.value("state", "");
    EXPECT_TRUE(state == "won" || state == "lost") << summary.dump();
    EXPECT_GT(summary.value("shots", 0), 10) << summary.dump();
    EXPECT_GT(summary.value("kills", 0), 0) << summary.dump();
    EXPECT_EQ(summary.value("level", 0), 1);
    EXPECT_EQ(summary.value("weapon", ""), "Handgun5");
    // The fallbacks of -1 differ from the expected 0, so a key absent from the summary fails the
    // check instead of passing as zero.
    if (state == "won") {
        EXPECT_EQ(summary.value("distance_left", -1.0), 0.0);
        EXPECT_EQ(PlayerSystem::GetCurrentMaxLevel(), 2) << "the win is saved";
    } else {
        EXPECT_EQ(summary.value("hp", -1), 0);
    }
    EXPECT_TRUE(PlayerSystem::IsPlayedCgAnimation) << "the drop from the sky is played once per installation";
}

TEST_F(BattleTest, TheHudFollowsTheMagazineThroughShotsAReloadAndAGunPickedUp) {
    // Until the rig has landed and the HUD is up.
    for (int i = 0; i < 600 && !PlayerSystem::IsStartGame; ++i) world.RunFrame(1.0 / 60);
    // The wait gives up after 600 frames, ten seconds of game time. Everything below needs the
    // landed rig and its panel, so the test stops here without them.
    ASSERT_TRUE(PlayerSystem::IsStartGame);
    engine::SceneObject* hud = world.Find("Canvas/GamePanel");
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->ActiveSelf());
    auto* counter = hud->Find<engine::Text>("Bullet/Text");
    engine::SceneObject* pictures = hud->Find("Bullet/Bullets");
    ASSERT_TRUE(counter && pictures);
    // Counts the active pictures that carry the weapon's full-bullet sprite: three active ones,
    // two of them full, give 2. The Image is fetched only for active pictures, and each of those
    // must have one.
    auto fullPictures = [&](const game::WeaponReference& weapon) {
        engine::SpritePtr full = game::Global::spriteAtlases["Shadow"]->Get(weapon.BulletIcon);
        int n = 0;
        for (size_t i = 0; i < pictures->ChildCount(); ++i) {
            engine::SceneObject* p = pictures->Child(i);
            n += p->ActiveSelf() && p->GetComponent<engine::Image>()->GetSprite() == full;
        }
        return n;
    };
    // Compares the panel with the weapon's own counts: 7 in the magazine and 21 in reserve must
    // read "7/21" with 7 full pictures. The id must already be in Weapons, since at() throws
    // otherwise.
    auto expectHudMatches = [&](int id, const char* when) {
        const game::ClientWeapon& carried = PlayerSystem::Weapons.at(id);
        EXPECT_EQ(counter->GetText(),
                  std::to_string(carried.CurrentBulletCount) + "/" + std::to_string(carried.RemainingBulletCount))
            << when;
        EXPECT_EQ(fullPictures(*carried.Reference), carried.CurrentBulletCount) << when;
    };
    const int handgun = PlayerSystem::EquippedWeaponID;
    expectHudMatches(handgun, "at the start");

    // Taps on the fire area, one shot each, until the magazine has run dry and been reloaded.
    engine::Input& input = world.GetSystem<engine::Input>();
    const glm::vec2 fire(405, 330);
    auto* rig = world.Find<game::Player>("Player");
    ASSERT_NE(rig, nullptr);
    bool sawShot = false, sawReload = false;
    int lowest = 99;
    // Runs for up to 1800 frames, 30 seconds of game time. The finger goes down on frames 0, 20,
    // 40 and up on 10, 30, 50, so each tap lasts ten frames and three fit into a second.
    for (int frame = 0; frame < 60 * 30 && !sawReload; ++frame) {
        if (frame % 20 == 0) input.InjectPointer(engine::PointerEvent::Kind::Down, 1, fire);
        if (frame % 20 == 10) input.InjectPointer(engine::PointerEvent::Kind::Up, 1, fire);
        world.RunFrame(1.0 / 60);
        const int inMagazine = PlayerSystem::Weapons.at(handgun).CurrentBulletCount;
        // The flag makes this check run once, right after the frame that fired, so the panel has
        // to follow the shot within that same frame.
        if (rig->Shots() > 0 && !sawShot) {
            sawShot = true;
            expectHudMatches(handgun, "after the first shot");
        }
        // The minimum never rises again, so once it is 0 any positive count means a refill: counts
        // of 1, 0, 0, 7 leave it at 0, and the 7 is taken as the reload.
        lowest = std::min(lowest, inMagazine);
        if (lowest == 0 && inMagazine > 0) {
            sawReload = true;
            expectHudMatches(handgun, "after the reload");
        }
    }
    EXPECT_TRUE(sawShot);
    EXPECT_TRUE(sawReload) << "the magazine ran dry and was refilled within 30 s";

    // A gun box's SMG: its magazine and its silhouette.
    PlayerSystem::OnChangeWeapon(203, false, true, 1);
    // One frame for the panel to take up the new gun before it is compared.
    world.RunFrame(1.0 / 60);
    expectHudMatches(203, "after picking up the SMG");
    EXPECT_EQ(hud->Find<engine::Image>("Bullet/Image")->GetSprite(), game::Global::spriteAtlases["Shadow"]->Get("Shadow_SMG2"));
}
