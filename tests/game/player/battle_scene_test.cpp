// The rig and the zombies in a real battle scene, through the scene's own rig, guns, pickups, car,
// HUD and touch controls: a gun box after the gun in hand ran dry, lurkers under the road and
// hit before they are up, a corpse shot again, the car's exit weapon after two gun boxes, the
// camera after a revive, a press on the line between the stick and the fire area, and the
// challenge's analytics.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/host/platform_host.h"
#include "engine/render/render_components.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "game/config/client_weapon.h"
#include "game/config/global_config.h"
#include "game/core/player_system.h"
#include "game/player/joystick.h"
#include "game/world/car.h"
#include "support/battle_fixture.h"

using engine::PointerEvent;
using game::Define;
using game::PlayerSystem;
using game::ZombieSystem;

namespace {

constexpr int Handgun = 201;
constexpr int SMG = 203;
constexpr int Shotgun = 206;
// Right half, clear of the HUD's buttons.
constexpr glm::vec2 FireArea(405, 330);

struct Shots {
    std::vector<bool> presses;
    void PlayerSystem_EventShoot(bool isShoot) { presses.push_back(isShoot); }
};

// Keeps the analytics events the game sends.
class AnalyticsHost final : public engine::PlatformHost {
public:
    std::vector<std::string> events;
    void LogAppEvent(const std::string& name) override { events.push_back(name); }
    void CallActivity(const std::string&, const std::string&) override {}
    void InitAnalytics() override {}
    void ActivateAppEvents() override {}
    void LogDesignEvent(const std::string&, double) override {}
    bool HasVibrator() override { return false; }
    void Vibrate(long long) override {}
    void VibrateDefault() override {}
    void CancelVibration() override {}
};

class BattleSceneTest : public testing_support::BattleFixture {
protected:
    void TearDown() override {
        PlayerSystem::EventShoot.Unsubscribe(&shots, &Shots::PlayerSystem_EventShoot);
        BattleFixture::TearDown();
        engine::PlatformHost::SetCurrent(nullptr);
    }
    void Press(glm::vec2 at = FireArea) {
        world->GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Down, 0, at);
        Frames(1);
    }
    void Release(glm::vec2 at = FireArea) {
        world->GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Up, 0, at);
        Frames(1);
    }
    // A template of the scene's kind placed on the road `ahead` metres in front of the rig.
    engine::SceneObject* PutAhead(const char* path, float ahead, const std::vector<std::string>& guns = {}) {
        const glm::vec3 at = rig->GetTransform().Position();
        nlohmann::json node = {{"template", path}, {"position", {at.x, 0, at.z + ahead}}};
        if (!guns.empty()) node["overrides"] = {{{"path", ""}, {"components", {{"PickUpGun", {{"weapons", guns}}}}}}};
        return templates.Build(*world, node, "battle scene test");
    }
    // Runs frames until `done` holds, at most `limit` of them; false if it never did.
    template <class Done>
    bool RunUntil(Done done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    float RigZ() const { return rig->GetTransform().Position().z; }
    game::ClientWeapon& Entry(int id) { return PlayerSystem::Weapons.at(id); }

    Shots shots;
};

}  // namespace

TEST_F(BattleSceneTest, AGunBoxAfterTheGunInHandRanDryGivesAGunThatFires) {
    ASSERT_TRUE(OpenBattle());
    ClearRoad();
    Frames(60);  // the first second of a battle holds the gun
    Entry(Handgun).CurrentBulletCount = 1;
    Entry(Handgun).RemainingBulletCount = 0;
    Press();
    Release();
    EXPECT_EQ(rig->Shots(), 1);
    EXPECT_FALSE(rig->IsReloadComplete()) << "put away empty";

    PutAhead("Prefabs/Pickups/PickUpGun", 2, {"203,1"});
    ASSERT_TRUE(RunUntil([&] { return rig->CurrentWeapon()->ID == SMG; }));
    EXPECT_TRUE(rig->IsReloadComplete()) << "a full magazine: nothing to wait for";
    Frames(61);
    Press();
    Frames(30);
    Release();
    EXPECT_GT(rig->Shots(), 1) << "the picked-up gun fires";
    EXPECT_LT(Entry(SMG).CurrentBulletCount, 30);
}

TEST_F(BattleSceneTest, ALurkerHitBeforeItStoodUpStillRisesAndRuns) {
    ASSERT_TRUE(OpenBattle());
    ClearRoad();
    PlayerSystem::IsStartGame = false;  // the rig waits where it is; the zombie comes to it
    game::Zombie& lurker = Place(0, RigZ() + 16, Define::SpeedType::Fast);
    ASSERT_EQ(lurker.State(), Define::ZombieState::Idle3);
    ASSERT_TRUE(RunUntil([&] { return lurker.State() == Define::ZombieState::StandUp; }, 5));
    // Hit while it climbs out, before its stand-up event.
    ZombieSystem::OnRefreshAttacked(&lurker, 1, false, Define::HeadShotType::Normal);
    ASSERT_EQ(lurker.State(), Define::ZombieState::Hit);
    ASSERT_FALSE(lurker.IsStandUp());
    const float placedZ = lurker.GetTransform().Position().z;
    ASSERT_TRUE(RunUntil([&] { return lurker.State() == Define::ZombieState::Run0 || lurker.State() == Define::ZombieState::Run1; },
                         300))
        << "it stands up again and runs; state " << static_cast<int>(lurker.State());
    EXPECT_TRUE(lurker.IsStandUp());
    Frames(10);
    EXPECT_LT(lurker.GetTransform().Position().z, placedZ) << "towards the player";
    EXPECT_FLOAT_EQ(lurker.GetTransform().Position().y, 0) << "on the road";
}

TEST_F(BattleSceneTest, AZombieUnderTheRoadIsNeitherShotNorBites) {
    ASSERT_TRUE(OpenBattle());
    ClearRoad();
    PlayerSystem::IsStartGame = false;
    Frames(60);
    // Two lurkers that sense nobody: one in the lane within the handgun's reach, one at the
    // rig's feet, in reach of a bite.
    game::Zombie& far = Place(0, RigZ() + 20, Define::SpeedType::Fast);
    game::Zombie& near = Place(0, RigZ() + 1.5f, Define::SpeedType::Fast);
    for (game::Zombie* lurker : {&far, &near}) const_cast<game::ZombieReference&>(*lurker->Reference()).SearchRange = 1;
    const int hp = rig->GetCurrentHp();
    Press();
    Release();
    Frames(30);
    EXPECT_EQ(rig->Shots(), 1);
    EXPECT_EQ(far.GetCurrentHp(), 30 + 5) << "not aimed at under the road";
    EXPECT_EQ(rig->RememberedTarget(), nullptr);
    EXPECT_EQ(rig->GetCurrentHp(), hp) << "no bite from under the road";
    EXPECT_LT(near.GetTransform().Position().y, -1);
}

TEST_F(BattleSceneTest, AZombieKilledByARocketIsNotCountedAgainWhenTheHandgunHitsItsBody) {
    ASSERT_TRUE(OpenBattle());
    ClearRoad();
    Frames(60);
    game::Zombie& zombie = Place(0, RigZ() + 20);
    Press();
    Release();
    ASSERT_EQ(rig->RememberedTarget(), &zombie) << "hit, not killed";
    ASSERT_GT(zombie.GetCurrentHp(), 0);
    PlayerSystem::OnRPGAttackZombies(zombie.GetTransform().Position());  // a rocket explodes by it
    ASSERT_EQ(zombie.GetCurrentHp(), 0);
    EXPECT_EQ(PlayerSystem::KillTotalCount, 1);
    Frames(30);
    Press();
    Release();
    EXPECT_EQ(rig->Shots(), 2);
    EXPECT_EQ(PlayerSystem::KillTotalCount, 1) << "one zombie, one kill";
    EXPECT_EQ(rig->RememberedTarget(), nullptr);
}

TEST_F(BattleSceneTest, TheCarLetsThePlayerOutWithTheFirstGunPickedUp) {
    ASSERT_TRUE(OpenBattle());
    ClearRoad();
    // The shotgun comes first on the road, the SMG (a lower ID) second, then the car.
    PutAhead("Prefabs/Pickups/PickUpGun", 2, {"206,1"});
    PutAhead("Prefabs/Pickups/PickUpGun", 5, {"203,1"});
    PutAhead("Prefabs/Battle/Car", 9);
    ASSERT_TRUE(RunUntil([] { return PlayerSystem::IsDriveCar; }));
    ASSERT_TRUE(PlayerSystem::Weapons.contains(Shotgun) && PlayerSystem::Weapons.contains(SMG));
    for (auto& [id, entry] : PlayerSystem::Weapons)
        if (entry.Reference->WeaponType == Define::WeaponType::Car) entry.OilMass = 0.01f;
    ASSERT_TRUE(RunUntil([] { return !PlayerSystem::IsDriveCar; }));
    EXPECT_EQ(rig->CurrentWeapon()->ID, Shotgun);
}

TEST_F(BattleSceneTest, ARevivedPlayerLooksAtTheRoadAsAtTheStart) {
    ASSERT_TRUE(OpenBattle());
    ClearRoad();
    engine::Transform& camera = engine::Camera::Main(*world)->GetTransform();
    // How far the camera is turned from where it looked at the start, in degrees.
    const glm::quat start = camera.LocalRotation();
    auto turnedFromStart = [&] { return glm::degrees(glm::angle(glm::inverse(start) * camera.LocalRotation())); };
    ASSERT_NEAR(camera.LocalEulerAngles().x, 9, 1e-3) << "the scene tilts the camera down at the road";
    PlayerSystem::OnRefreshAttacked(rig->GetCurrentHp());
    Frames(60 * 4);  // the death sequence, to the defeat screen
    ASSERT_NEAR(turnedFromStart(), 59, 0.1) << "fallen back, looking 50 degrees up";
    PlayerSystem::OnRevive();
    Frames(30);
    EXPECT_NEAR(turnedFromStart(), 0, 0.01);
}

TEST_F(BattleSceneTest, APressOnTheLineBetweenTheHalvesTakesBothTheStickAndTheFireArea) {
    ASSERT_TRUE(OpenBattle());
    ClearRoad();
    PlayerSystem::EventShoot.Subscribe(&shots, &Shots::PlayerSystem_EventShoot);
    auto* stick = world->Find<game::Joystick>("Canvas/Joystick");
    ASSERT_NE(stick, nullptr);
    const glm::vec2 line(270, 600);  // half of 540
    Press(line);
    EXPECT_TRUE(stick->IsDraging());
    EXPECT_EQ(shots.presses, (std::vector<bool>{true}));
    Release(line);
    EXPECT_FALSE(stick->IsDraging());
    EXPECT_EQ(shots.presses, (std::vector<bool>{true, false}));

    // Either side of it, only its own half.
    Press({269, 600});
    Release({269, 600});
    Press({271, 600});
    Release({271, 600});
    EXPECT_EQ(shots.presses, (std::vector<bool>{true, false, true, false}));
}

TEST_F(BattleSceneTest, AFingerOnTheLineStopsFiringWhenItLiftsWhateverAnotherFingerDoes) {
    ASSERT_TRUE(OpenBattle());
    ClearRoad();
    PlayerSystem::EventShoot.Subscribe(&shots, &Shots::PlayerSystem_EventShoot);
    engine::Input& input = world->GetSystem<engine::Input>();
    const glm::vec2 line(270, 600), left(100, 700);
    input.InjectPointer(PointerEvent::Kind::Down, 0, line);  // fires, and takes the stick
    Frames(1);
    input.InjectPointer(PointerEvent::Kind::Down, 1, left);  // a second finger on the stick
    Frames(1);
    input.InjectPointer(PointerEvent::Kind::Up, 0, line);
    Frames(1);
    EXPECT_EQ(shots.presses, (std::vector<bool>{true, false})) << "the firing finger's release stops the gun";
    input.InjectPointer(PointerEvent::Kind::Up, 1, left);
    Frames(1);
    EXPECT_EQ(shots.presses, (std::vector<bool>{true, false})) << "the stick's finger never fired";
}

TEST_F(BattleSceneTest, AChallengeStartsAndFinishesUnderItsOwnNumber) {
    AnalyticsHost host;
    engine::PlatformHost::SetCurrent(&host);
    PlayerSystem::SceneType = Define::SceneType::Special;
    PlayerSystem::CurrentSpecialLevel = -1;
    ASSERT_TRUE(OpenBattle(15, "-1"));
    engine::SceneObject* house = world->Find("FinalHouse");
    ASSERT_NE(house, nullptr);
    rig->GetTransform().SetPosition({0, 0, house->GetTransform().Position().z - 0.01f});
    ASSERT_TRUE(RunUntil([] { return PlayerSystem::IsGameOver; }, 10));
    Frames(70);  // the battle is over, for its director, when the result screen opens a second later
    std::vector<std::string> levels;
    for (const std::string& e : host.events)
        if (e.rfind("start_level", 0) == 0 || e.rfind("finish_level", 0) == 0) levels.push_back(e);
    EXPECT_EQ(levels, (std::vector<std::string>{"start_level-1", "finish_level-1"}));
}

TEST_F(BattleSceneTest, GameplayReportsTheEndAndTheDirectorOpensTheResultScreen) {
    AnalyticsHost host;
    engine::PlatformHost::SetCurrent(&host);
    PlayerSystem::SceneType = Define::SceneType::Special;
    PlayerSystem::CurrentSpecialLevel = -2;
    ASSERT_TRUE(OpenBattle(10, "-2"));
    PlayerSystem::OnRefreshAttacked(100000);  // a bite the rig does not survive
    engine::SceneObject* result = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            result = world->Find("Canvas/SettlementPanel");
            return result && result->ActiveInHierarchy();
        },
        400))
        << "the death sequence ends on the result screen";
    EXPECT_TRUE(world->Find("Canvas/SettlementPanel/MissionFailed")->ActiveInHierarchy());
    EXPECT_NE(std::find(host.events.begin(), host.events.end(), "death_level-2"), host.events.end())
        << "under the challenge's own number";
}

TEST_F(BattleSceneTest, ABiteLowersTheHealthBarByItsDamage) {
    ASSERT_TRUE(OpenBattle());
    ClearRoad();
    auto* bar = world->Find<engine::Slider>("Canvas/GamePanel/Health/Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
    const int full = rig->FullHp();
    PlayerSystem::OnRefreshAttacked(full / 4);
    Frames(1);
    EXPECT_NEAR(bar->GetValue(), static_cast<float>(full - full / 4) / full, 1e-5);
    EXPECT_GT(world->Find<engine::Image>("Canvas/GamePanel/HurtFlash")->GetColor().a, 0.3f);
}

namespace {

// What a battle is at a moment: the rig, the kills and every zombie, in numbers.
std::string BattleState(engine::World& world, const game::Player& rig) {
    std::string state = std::to_string(rig.GetCurrentHp()) + " " + std::to_string(PlayerSystem::KillTotalCount) + " " +
                        std::to_string(PlayerSystem::NowDistance);
    const glm::vec3 at = rig.GetTransform().Position();
    state += " rig " + std::to_string(at.x) + "," + std::to_string(at.z);
    for (const auto& zombie : game::ZombieSystem::AllZombies) {
        if (!zombie) continue;
        const glm::vec3 z = zombie->GetTransform().Position();
        state += " | " + std::to_string(zombie->GetCurrentHp()) + " " + std::to_string(static_cast<int>(zombie->State())) +
                 " " + std::to_string(z.x) + "," + std::to_string(z.y) + "," + std::to_string(z.z);
    }
    return state + " t" + std::to_string(world.Time());
}

}  // namespace

TEST_F(BattleSceneTest, ABattlePausedForTenSecondsGoesOnAsIfItHadNeverStopped) {
    engine::Input* input = nullptr;
    auto key = [&](engine::Key k) {
        input->InjectKey(k, true);
        Frames(1);
        input->InjectKey(k, false);
    };
    std::string paused, straight;
    for (const bool pause : {true, false}) {
        SCOPED_TRACE(pause ? "paused" : "straight");
        if (!pause) {  // the same battle again, from the same start, in a world of its own
            TearDown();
            world = std::make_unique<engine::World>(1);
            SetUp();
        }
        ASSERT_TRUE(OpenBattle(3));
        input = &world->GetSystem<engine::Input>();
        PlayerSystem::OnShoot(true);  // the machine gun of a held finger keeps the battle busy
        Frames(120);
        if (pause) {
            key(engine::Key::P);  // this frame still runs; the battle stands from the next
            ASSERT_TRUE(world->GamePaused());
            engine::SceneObject* screen = world->Find("Canvas/PausePanel");
            ASSERT_NE(screen, nullptr);
            EXPECT_TRUE(screen->ActiveInHierarchy());
            Frames(600);
            key(engine::Key::P);  // resumes, from the pause screen
            EXPECT_FALSE(world->GamePaused());
            EXPECT_FALSE(screen->ActiveInHierarchy());
        } else {
            Frames(1);
        }
        Frames(299);
        (pause ? paused : straight) = BattleState(*world, *rig);
    }
    EXPECT_EQ(paused, straight);
}

TEST_F(BattleSceneTest, ThePauseScreensButtonsResumeRestartAndLeaveForTheMenu) {
    ASSERT_TRUE(OpenBattle(2));
    engine::SceneObject* button = world->Find("Canvas/GamePanel/PauseButton");
    ASSERT_NE(button, nullptr);
    Tap(ScreenCentre(*button));
    Frames(30);  // the HUD's button acts after its press effect
    ASSERT_TRUE(world->GamePaused());
    const double time = world->Time();
    Tap(ScreenCentre(*world->Find("Canvas/PausePanel/Frame/ResumeButton")));
    EXPECT_FALSE(world->GamePaused()) << "the pause screen's buttons act at once";
    EXPECT_EQ(world->Time(), time);

    Tap(ScreenCentre(*button));
    Frames(30);
    const int coins = PlayerSystem::GetCoin();
    Tap(ScreenCentre(*world->Find("Canvas/PausePanel/Frame/RestartButton")));
    Frames(2);
    EXPECT_FALSE(world->GamePaused());
    EXPECT_EQ(world->SceneName(), "2") << "the level again";
    EXPECT_EQ(PlayerSystem::GetCoin(), coins) << "given up: nothing paid";

    ASSERT_TRUE(OpenBattle(2));
    Tap(ScreenCentre(*world->Find("Canvas/GamePanel/PauseButton")));
    Frames(30);
    Tap(ScreenCentre(*world->Find("Canvas/PausePanel/Frame/MainMenuButton")));
    Frames(30);  // the title's start-up opens the current level's road under the menu
    engine::SceneObject* menu = world->Find("Canvas/MainPanel");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->ActiveInHierarchy());
    EXPECT_FALSE(PlayerSystem::IsStartGame) << "back on the menu, not in a battle";
}
