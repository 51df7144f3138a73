// The player's rig on a short road with the shipped tables: firing rules per weapon type,
// magazines and reloads, damage, head shots, the shotgun, the rocket blast, weapon changes,
// bites, death, revive and the win at the final house. The rig is a small hand-made one (gun
// holder and named gun objects, no animators), so what is tested is the rig's own rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/render/render_components.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/core/player_system.h"
#include "game/player/gun.h"
#include "game/player/player.h"
#include "game/world/zombie.h"
#include "game/world/zombie_spawning.h"
#include "game/world/zombie_system.h"
#include "support/game_fixture.h"

using game::Define;
using game::PlayerSystem;
using game::ZombieSystem;

namespace {

constexpr int Handgun = 201;
constexpr int SMG = 203;
constexpr int Shotgun = 206;
constexpr int RPG = 209;
constexpr int Dagger = 210;

// A gun with its muzzle, so tracers can leave from it.
nlohmann::json GunNode(const char* name) {
    return {{"name", name},
            {"active", false},
            {"children",
             {{{"name", "Armature"},
               {"children",
                {{{"name", "weapon"},
                  {"children", {{{"name", "Components"}, {"children", {{{"name", "Muzzle Flash Holder"}}}}}}}}}}}}}};
}

class PlayerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::Conf::InitConfSettings();
        PlayerSystem::IsCompleteGuide = true;
        PlayerSystem::IsCanGuideShoot = true;
        PlayerSystem::IsCanGuideMove = true;
        PlayerSystem::IsCanShoot = true;
        PlayerSystem::IsPlayedCgAnimation = true;
        for (int id : {Handgun, SMG, Shotgun, RPG}) PlayerSystem::SetWeaponLevel(id, 1);
        ZombieSystem::ClearLists();
        game::ZombieSpawning::CreateObjectPools(*world);
        const nlohmann::json scene = {
            {"name", "Scene"},
            {"children",
             {{{"name", "Main Camera"}, {"components", {{{"type", "Camera"}}}}},
              {{"name", "FinalHouse"}, {"position", {0, 0, houseZ}}, {"children", {{{"name", "Quad"}}}}}}}};
        engine::InstantiateNode(*world, scene, nullptr, "player test scene");
        nlohmann::json guns = nlohmann::json::array();
        for (const char* name : {"Handgun5", "SMG2", "Shotgun", "RPG", "Dagger1"}) guns.push_back(GunNode(name));
        const nlohmann::json rig = {{"name", "Player"},
                                    {"components", {{{"type", "CharacterController"}, {"center", {0, 1, 0}}}}},
                                    {"children", {{{"name", "Point"}, {"position", {0.3, 2.2, -1.6}}, {"children", guns}}}}};
        engine::SceneObject* made = engine::InstantiateNode(*world, rig, nullptr, "player test rig");
        player = made->AddComponent<game::Player>();
        PlayerSystem::Target = engine::Ref<engine::Transform>(&made->GetTransform());
    }
    void TearDown() override {
        world.reset();
        ZombieSystem::ClearLists();
        GameFixture::TearDown();
    }
    // Equips `weapon` and starts the battle; the rig may aim and fire once a second has passed.
    void Start(int weapon, bool running = true) {
        PlayerSystem::EquippedWeaponID = weapon;
        Frames(1);
        PlayerSystem::IsStartGame = running;
        Frames(61);
    }
    game::Zombie& Place(float x, float z, int hp = 30) {
        auto row = std::make_shared<game::ZombieReference>();
        row->ID = next++;
        row->Model = "Zombie1";
        row->Hp = hp;
        row->Attack = 1;
        row->AttackRange = 2;
        row->SpeedType = Define::SpeedType::Idle;
        row->SearchRange = 1;
        game::Zombie* zombie = game::ZombieSpawning::CreateZombie(player, {x, 0, z}, row);
        zombie->ChooseIdleState(Define::ZombieIdleState::Idle0, Define::ZombieIdleState::Idle0 + 1);
        ZombieSystem::Add(*zombie);
        return *zombie;
    }
    game::ClientWeapon& Entry(int id) { return PlayerSystem::Weapons.at(id); }
    void Press() { PlayerSystem::OnShoot(true); }
    void Release() { PlayerSystem::OnShoot(false); }
    float RigZ() { return player->GetTransform().Position().z; }

    float houseZ = 400;
    game::Player* player = nullptr;
    int next = 1;
};

// A road of three metres: the house is reached in about forty steps.
class ShortRoadTest : public PlayerTest {
protected:
    ShortRoadTest() { houseZ = 3; }
};

// Arrival comes with the first step that moves the rig past 1.5 m.
class DeathAtTheHouseTest : public PlayerTest {
protected:
    DeathAtTheHouseTest() { houseZ = 1.5f; }
};

// Changes a shipped table row for one test and puts it back afterwards.
template <class Row, class Field>
class TableChange {
public:
    TableChange(const Row& row, Field Row::*field, Field value)
        : row(const_cast<Row&>(row)), field(field), saved(row.*field) {
        this->row.*field = value;
    }
    ~TableChange() { row.*field = saved; }

private:
    Row& row;
    Field Row::*field;
    Field saved;
};

}  // namespace

TEST_F(PlayerTest, AHandgunPressInsideItsIntervalIsLostAndAnEmptyMagazineIgnoresPresses) {
    Start(Handgun);
    ASSERT_EQ(player->CurrentWeapon()->ID, Handgun);
    EXPECT_EQ(Entry(Handgun).CurrentBulletCount, 12);
    EXPECT_EQ(Entry(Handgun).RemainingBulletCount, 60);
    Press();
    EXPECT_EQ(player->Shots(), 1);
    Frames(10);  // 0.17 s of its 0.35 s
    Press();
    EXPECT_EQ(player->Shots(), 1) << "lost, not queued";
    Frames(12);
    EXPECT_EQ(player->Shots(), 1);
    Press();
    EXPECT_EQ(player->Shots(), 2);
    EXPECT_EQ(Entry(Handgun).CurrentBulletCount, 10);

    // Empty with no reserve: a press does nothing at all.
    Entry(Handgun).CurrentBulletCount = 0;
    Entry(Handgun).RemainingBulletCount = 0;
    Frames(30);
    Press();
    EXPECT_EQ(player->Shots(), 2);
}

TEST_F(PlayerTest, AMachineGunFiresOnWholePhysicsStepsWhileHeld) {
    Start(SMG);
    Press();
    // 110 ms a shot is 7 steps of 1/60 s (6.6 rounded up): 60 steps hold 8 or 9 shots.
    Frames(60);
    EXPECT_GE(player->Shots(), 8);
    EXPECT_LE(player->Shots(), 9);
    Release();
    const int fired = player->Shots();
    Frames(30);
    EXPECT_EQ(player->Shots(), fired);
    EXPECT_EQ(Entry(SMG).CurrentBulletCount, 30 - fired);
}

TEST_F(PlayerTest, AnEmptyMagazineReloadsWhenTheGunReportsItsReloadEnd) {
    Start(Handgun);
    Entry(Handgun).CurrentBulletCount = 1;
    Entry(Handgun).RemainingBulletCount = 5;
    Press();
    EXPECT_FALSE(player->IsReloadComplete());
    Frames(60);  // 1 s of the handgun's 1.6 s reload
    EXPECT_FALSE(player->IsReloadComplete());
    EXPECT_EQ(Entry(Handgun).CurrentBulletCount, 0);
    Frames(40);
    EXPECT_TRUE(player->IsReloadComplete());
    EXPECT_EQ(Entry(Handgun).CurrentBulletCount, 5) << "the whole reserve, as it is less than a magazine";
    EXPECT_EQ(Entry(Handgun).RemainingBulletCount, 0);
}

TEST_F(PlayerTest, TheDoubleAttackBuffRoundsItsDamageDown) {
    Start(Handgun);
    TableChange noHeadShots(*game::GlobalConfig::GetWeaponLevelReference(Handgun, 1), &game::WeaponLevelReference::HeadShot, 0);
    TableChange oneAndAHalf(*game::GlobalConfig::GetBuffReference(1), &game::BuffReference::Value, 1.5);
    PlayerSystem::IsPlayerConfig = true;
    PlayerSystem::IsHandgunAttackConfig = true;
    PlayerSystem::HandgunAttackConfig = 7;
    game::Zombie& target = Place(0, RigZ() + 20, 100);
    Press();
    EXPECT_EQ(target.GetCurrentHp(), 93);
    PlayerSystem::OnRefreshBuff(1, true);
    ASSERT_TRUE(player->IsBonusAttack());
    Frames(25);
    Press();
    EXPECT_EQ(target.GetCurrentHp(), 83) << "7 x 1.5 is 10";
    // The buff lasts its ten seconds and then ends by itself.
    Frames(60 * 10);
    EXPECT_FALSE(player->IsBonusAttack());
}

TEST_F(PlayerTest, HeadShotChanceOfAThousandAlwaysAndNoneWithoutIt) {
    Start(Handgun);
    for (int chance : {1000, 0}) {
        TableChange headShots(*game::GlobalConfig::GetWeaponLevelReference(Handgun, 1), &game::WeaponLevelReference::HeadShot,
                              chance);
        int kills = 0;
        for (int i = 0; i < 8; ++i) {
            game::Zombie& target = Place(0, RigZ() + 15, 1000);
            Press();
            kills += target.GetCurrentHp() == 0;
            ZombieSystem::RemoveFromZombies(target);
            Frames(25);
        }
        EXPECT_EQ(kills, chance == 1000 ? 8 : 0) << "HeadShot " << chance;
    }
}

TEST_F(PlayerTest, TheShotgunHitsEveryQualifyingZombieAndTheBlastKillsWithinTwenty) {
    Start(Shotgun);
    const float z = RigZ();
    game::Zombie& a = Place(0, z + 12, 200);
    game::Zombie& b = Place(0.5f, z + 14, 200);
    game::Zombie& side = Place(4.5f, z + 14, 200);  // outside the lane band
    Press();
    EXPECT_EQ(a.GetCurrentHp(), 130);
    EXPECT_EQ(b.GetCurrentHp(), 130);
    EXPECT_EQ(side.GetCurrentHp(), 200);
    EXPECT_EQ(PlayerSystem::KillTotalCount, 0);

    game::Zombie& far = Place(0, z + 60, 50);
    const int countedBefore = PlayerSystem::GetDailyMission(Define::DailyMissionID::AttackZombiesTimes);
    static int commits = 0;
    commits = 0;
    engine::KeyValueStore::SetCommitHook([](const std::filesystem::path&) { ++commits; });
    PlayerSystem::OnRPGAttackZombies({0, 0, z + 20});
    engine::KeyValueStore::SetCommitHook(nullptr);
    EXPECT_EQ(a.GetCurrentHp(), 0);
    EXPECT_EQ(b.GetCurrentHp(), 0);
    EXPECT_EQ(side.GetCurrentHp(), 0);
    EXPECT_EQ(far.GetCurrentHp(), 50) << "40 from the blast";
    EXPECT_EQ(PlayerSystem::KillTotalCount, 3);
    // The blast's three kills reach the save together, and by the time it is over.
    EXPECT_EQ(commits, 1);
    EXPECT_FALSE(engine::KeyValueStore::Current()->HasUnsavedChanges());
    EXPECT_EQ(PlayerSystem::GetDailyMission(Define::DailyMissionID::AttackZombiesTimes), countedBefore + 3);
}

TEST_F(PlayerTest, TheDaggerNeverRunsDryAndAPickedUpGunGoesBackToTheEquippedOneWhenEmpty) {
    Start(Handgun);
    // Picked up: the SMG at level 1, then emptied.
    PlayerSystem::OnChangeWeapon(SMG, false, true, 1);
    EXPECT_EQ(player->CurrentWeapon()->ID, SMG);
    EXPECT_TRUE(Entry(SMG).IsPickUp);
    Frames(61);
    Entry(SMG).CurrentBulletCount = 1;
    Entry(SMG).RemainingBulletCount = 0;
    Press();
    Frames(2);
    Release();
    EXPECT_EQ(player->CurrentWeapon()->ID, Handgun) << "back to the equipped weapon, which has bullets";
    EXPECT_EQ(PlayerSystem::CurrentWeaponType, Define::WeaponType::Handgun);

    PlayerSystem::OnChangeWeapon(Dagger, false, false, 0);
    // The interval counts only once the dagger is ready, a second after the change.
    Frames(60 + 30);
    for (int i = 0; i < 5; ++i) {
        Press();
        Frames(30);
    }
    EXPECT_EQ(player->Shots(), 6);
    EXPECT_EQ(Entry(Dagger).CurrentBulletCount, 1);
}

TEST_F(PlayerTest, TheMagazineOverrideAppliesToEveryWeaponAdded) {
    PlayerSystem::IsPlayerConfig = true;
    PlayerSystem::IsMachineGunBulletCountConfig = true;
    PlayerSystem::MachineGunBulletCountConfig = 3;
    Start(Handgun);
    EXPECT_EQ(Entry(Handgun).CurrentBulletCount, 3);
    PlayerSystem::OnChangeWeapon(Shotgun, false, true, 1);
    EXPECT_EQ(Entry(Shotgun).CurrentBulletCount, 3);
}

TEST_F(PlayerTest, BitesDeathAndRevive) {
    Start(Handgun);
    ASSERT_EQ(player->GetCurrentHp(), 100);
    PlayerSystem::OnRefreshAttacked(99);
    EXPECT_EQ(player->GetCurrentHp(), 1);
    game::Zombie& near = Place(0, RigZ() + 10);
    game::Zombie& far = Place(0, RigZ() + 40);
    PlayerSystem::OnRefreshAttacked(1);
    EXPECT_EQ(player->GetCurrentHp(), 0);
    const float z = RigZ();
    Frames(60);
    EXPECT_EQ(RigZ(), z) << "a dead rig does not walk";
    Frames(150);  // the sequence ends on the defeat screen after about 2.9 s

    PlayerSystem::OnRevive();
    EXPECT_EQ(player->GetCurrentHp(), 100);
    EXPECT_EQ(near.GetCurrentHp(), 0);
    EXPECT_EQ(near.GetTransform().Position().y, -20.0f);
    EXPECT_GT(far.GetCurrentHp(), 0);
    Frames(30);
    EXPECT_GT(RigZ(), z) << "walking again";
}

TEST_F(ShortRoadTest, ReachingTheHouseWinsAndOpensTheLevelAfterTheOneWon) {
    PlayerSystem::CurrentLevel = 4;
    PlayerSystem::SetCurrentMaxLevel(4);
    Start(Handgun);
    EXPECT_TRUE(PlayerSystem::IsGameOver);
    Frames(70);  // the result screen opens a second after the arrival, and the win is saved with it
    EXPECT_EQ(PlayerSystem::CurrentMaxLevel, 5);
    EXPECT_EQ(PlayerSystem::GetCurrentMaxLevel(), 5) << "saved";
}

TEST_F(ShortRoadTest, AReplayedLevelOpensNothingNew) {
    PlayerSystem::CurrentLevel = 1;
    PlayerSystem::SetCurrentMaxLevel(5);
    Start(Handgun);
    Frames(70);
    EXPECT_TRUE(PlayerSystem::IsGameOver);
    EXPECT_EQ(PlayerSystem::GetCurrentMaxLevel(), 5) << "level 6 stays closed until level 5 is won";
}

TEST_F(DeathAtTheHouseTest, DeathInTheStepOfArrivalIsNoWin) {
    PlayerSystem::CurrentMaxLevel = 4;
    PlayerSystem::EquippedWeaponID = Handgun;
    Frames(1);
    PlayerSystem::IsStartGame = true;
    // One step short of the house, bitten to death: the death comes before the step's move.
    while (houseZ - RigZ() > 0.08f) Frames(1);
    PlayerSystem::OnRefreshAttacked(1000);
    Frames(30);
    EXPECT_FALSE(PlayerSystem::IsGameOver);
    EXPECT_EQ(PlayerSystem::CurrentMaxLevel, 4);
}

TEST_F(PlayerTest, AWeaponLevelWithoutARowIsReportedOnceAndFiresNothing) {
    engine::LogCapture log;
    PlayerSystem::SetWeaponLevel(Handgun, 11);  // the table stops at 10
    Start(Handgun);
    EXPECT_TRUE(log.Contains("Json/WeaponLevelReference: no row for weapon 201 at level 11")) << log.Text();
    EXPECT_EQ(Entry(Handgun).CurrentBulletCount, 0);
    Press();
    Frames(30);
    Press();
    EXPECT_EQ(player->Shots(), 0) << "an empty magazine, not a crash";
    EXPECT_EQ(log.ErrorCount(), 1) << "said once";
}
