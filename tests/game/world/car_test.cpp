// The pickup truck on a short road: getting in, twelve seconds of oil, steering with the roll
// and the yaw easing back, running zombies over and what counts as a kill, getting out with
// the right weapon, and the empty car's explosion. The player is a bare body on the player's
// layer walked into the car; what the rig does with the events is its own tests' business.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/character_controller.h"
#include "engine/render/render_components.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "game/audio/audio_manager.h"
#include "game/config/global_config.h"
#include "game/player/joystick.h"
#include "game/player/stand_in_player.h"
#include "game/world/car.h"
#include "game/world/zombie.h"
#include "game/world/zombie_spawning.h"
#include "game/world/zombie_system.h"
#include "support/game_fixture.h"

using game::Define;
using game::PlayerSystem;
using game::ZombieSystem;

namespace {

constexpr int CarID = 301;
constexpr int Handgun = 201;
constexpr int SMG = 203;
constexpr float CarZ = 20;

// What the car tells the rest of the game.
class Recorder final : public engine::Component {
public:
    // Weapon id, from the car, picked up, level: the order of the event's arguments, which the
    // comparison in the last test depends on.
    std::vector<std::tuple<int, bool, bool, int>> weaponChanges;
    std::vector<std::pair<float, float>> oil;
    std::vector<bool> shownPlayer;
    void PlayerSystem_EventChangeWeapon(int id, bool fromCar, bool pickedUp, int level) {
        weaponChanges.emplace_back(id, fromCar, pickedUp, level);
    }
    void PlayerSystem_EventRefreshOil(float left, float total) { oil.emplace_back(left, total); }
    void PlayerSystem_EventRefreshShowPlayer(bool shown) { shownPlayer.push_back(shown); }

protected:
    // The events are static and outlive this component, so each subscription made here has its
    // counterpart in OnDestroyed; otherwise an event could reach a destroyed recorder in a later
    // test.
    void OnCreated() override {
        PlayerSystem::EventChangeWeapon.Subscribe(this, &Recorder::PlayerSystem_EventChangeWeapon);
        PlayerSystem::EventRefreshOil.Subscribe(this, &Recorder::PlayerSystem_EventRefreshOil);
        PlayerSystem::EventRefreshShowPlayer.Subscribe(this, &Recorder::PlayerSystem_EventRefreshShowPlayer);
    }
    void OnDestroyed() override {
        PlayerSystem::EventChangeWeapon.Unsubscribe(this, &Recorder::PlayerSystem_EventChangeWeapon);
        PlayerSystem::EventRefreshOil.Unsubscribe(this, &Recorder::PlayerSystem_EventRefreshOil);
        PlayerSystem::EventRefreshShowPlayer.Unsubscribe(this, &Recorder::PlayerSystem_EventRefreshShowPlayer);
    }
};

// Every hit the zombies are told of.
class HitRecorder final : public engine::Component {
public:
    // The zombie pointers are kept to compare identities, and the list is in the order in which
    // the hits were raised.
    std::vector<std::tuple<game::BaseZombie*, int, bool, int>> hits;
    void ZombieSystem_EventRefreshAttacked(game::BaseZombie* z, int attack, bool fly, int type) {
        hits.emplace_back(z, attack, fly, type);
    }

protected:
    void OnCreated() override { ZombieSystem::EventRefreshAttacked.Subscribe(this, &HitRecorder::ZombieSystem_EventRefreshAttacked); }
    void OnDestroyed() override {
        ZombieSystem::EventRefreshAttacked.Unsubscribe(this, &HitRecorder::ZombieSystem_EventRefreshAttacked);
    }
};

class CarTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::Conf::InitConfSettings();
        // The zombie lists are static, so each test clears them before its world gets any zombies.
        ZombieSystem::ClearLists();
        game::ZombieSpawning::CreateObjectPools(*world);
        PlayerSystem::IsStartGame = true;
        PlayerSystem::IsCompleteGuide = true;
        // The weapon the player falls back on when the car is left without a loaded picked-up gun.
        PlayerSystem::EquippedWeaponID = Handgun;
        // The canvas brings the joystick that the steering test looks up as "Canvas/Joystick".
        ASSERT_NE(engine::InstantiateResource(*world, "Prefabs/Battle/BattleCanvas"), nullptr);
        // The house stands at 400. The longest drive ends near 20 + 180 + 15 = 215, so no test
        // reaches it.
        const nlohmann::json scene = {
            {"name", "Road"},
            {"children",
             {{{"name", "Main Camera"}, {"rotation", {9, 0, 0}}, {"components", {{{"type", "Camera"}}}}},
              {{"name", "FinalHouse"}, {"position", {0, 0, 400}}}}}};
        engine::InstantiateNode(*world, scene, nullptr, "car test road");
        // The trigger box is what the walker enters. It is 5.4 long and centred on the car, so its
        // back face lies at 20 - 2.7 = 17.3.
        const nlohmann::json car = {
            {"name", "Car"},
            {"layer", Define::Layer::Car},
            {"position", {0, 0, CarZ}},
            {"components",
             {{{"type", "Car"}, {"WeaponID", CarID}},
              {{"type", "CharacterController"}, {"center", {0, 0.9, 0}}, {"radius", 1.0}, {"height", 1.8}},
              {{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 0.9, 0}}, {"size", {2.6, 1.8, 5.4}}}}},
            {"children", {{{"name", "Smoke Particles"}, {"components", {{{"type", "ParticleSystem"}, {"playOnAwake", false}}}}}}}};
        car_ = engine::InstantiateNode(*world, car, nullptr, "car test car")->GetComponent<game::Car>();
        // The zombies' player stands far behind; the body that walks into the car is apart from it.
        engine::SceneObject* far = world->CreateObject("Player");
        far->GetTransform().SetPosition({0, 0, -500});
        // The zombies are made with this player as their target; at -500 it is far outside their
        // search range and cannot touch the car.
        standIn = far->AddComponent<game::StandInPlayer>();
        standIn->SetCurrentHp(100);
        // A body with nothing but the player's layer and a controller, enough to set off the car's
        // trigger without any of the player's own code.
        const nlohmann::json body = {{"name", "Walker"},
                                     {"layer", Define::Layer::Player},
                                     {"components", {{{"type", "CharacterController"}, {"center", {0, 1, 0}}}}}};
        walker = engine::InstantiateNode(*world, body, nullptr, "car test walker");
        recorder = world->CreateObject("Recorder")->AddComponent<Recorder>();
        hitRecorder = world->CreateObject("Hits")->AddComponent<HitRecorder>();
        Frames(1);
    }
    void TearDown() override {
        // The world goes first, while the static lists still hold what its zombies registered; the
        // lists are then emptied for the next test, and the base class finishes.
        world.reset();
        ZombieSystem::ClearLists();
        GameFixture::TearDown();
    }

    // Walks the body into the back of the car and waits for the camera to settle behind it.
    void GetIn() {
        // One move from the origin to z = 17.5, which is 0.2 inside the back of the trigger. The
        // car takes the player within this call, before any frame runs.
        walker->GetComponent<engine::CharacterController>()->Move({0, 0, CarZ - 2.5f});
        ASSERT_TRUE(PlayerSystem::IsDriveCar);
        // 31 frames are just over half a second, enough for the camera to arrive; the car follows
        // its driving rules only from then on.
        Frames(31);
        ASSERT_TRUE(car_->isCameraFollow);
    }
    engine::Transform& Camera() { return world->Find("Road/Main Camera")->GetTransform(); }
    float Roll() { return Camera().LocalEulerAngles().z; }
    float Yaw() { return car_->GetTransform().LocalEulerAngles().y; }
    // Brings an angle from 0 to 360 into the range around zero: a roll of -9 is read back as 351,
    // and 351 - 360 gives -9 again.
    float WrapAngle(float a) { return a > 180 ? a - 360 : a; }
    size_t Sounds(const std::string& name) {
        size_t n = 0;
        engine::SceneObject& o = game::AudioManager::GetInstance()->Object();
        for (size_t i = 0; i < o.ChildCount(); ++i) n += o.Child(i)->Name() == name;
        return n;
    }
    // The method has the same name as the type, so the type is written as game::Zombie inside the
    // fixture.
    game::Zombie& Zombie(float x, float z, int hp) {
        auto row = std::make_shared<game::ZombieReference>();
        // One more than the number of zombies so far. Each zombie is added to the list at the end,
        // so ids do not repeat within a test.
        row->ID = static_cast<int>(ZombieSystem::AllZombies.size()) + 1;
        row->Model = "Zombie1";
        row->Hp = hp;
        row->Attack = 1;
        row->Speed = 1;
        row->SearchRange = 1;  // they stand where they are put
        row->AttackRange = 1;
        row->BornRange = 40;
        game::Zombie* zombie = game::ZombieSpawning::CreateZombie(standIn, {x, 0, z}, row);
        EXPECT_NE(zombie, nullptr);
        zombie->ChooseIdleState(Define::ZombieIdleState::Idle0, Define::ZombieIdleState::Idle0 + 1);
        // Placed again after creation, so that it stands exactly at the given spot; the distances
        // in the tests depend on it.
        zombie->GetTransform().SetPosition({x, 0, z});
        // Puts the zombie on the static list that the tests walk through and that the next id is
        // taken from.
        ZombieSystem::Add(*zombie);
        return *zombie;
    }

    game::Car* car_ = nullptr;
    game::Player* standIn = nullptr;
    engine::SceneObject* walker = nullptr;
    Recorder* recorder = nullptr;
    HitRecorder* hitRecorder = nullptr;
};

}  // namespace

TEST_F(CarTest, GettingInPutsThePlayerInTheCarWhichDrivesForItsTwelveSecondsOfOil) {
    GetIn();
    EXPECT_EQ(recorder->shownPlayer, std::vector<bool>{false});
    EXPECT_TRUE(PlayerSystem::IsInvincible);
    EXPECT_EQ(PlayerSystem::Target.Get(), &car_->GetTransform());
    // The car has held the player for 31 frames, yet the tank is full to within a frame and a
    // half: no oil burns while the camera is still on its way.
    EXPECT_NEAR(PlayerSystem::Weapons.at(CarID).OilMass, 12.0f, 1.5f / 60) << "a fresh entry, full of oil";
    EXPECT_TRUE(car_->smoke->IsPlaying());
    const glm::vec3 behind = Camera().Position() - car_->GetTransform().Position();
    EXPECT_NEAR(behind.y, 3.1f, 0.05f);
    EXPECT_NEAR(behind.z, -10.0f, 0.3f);

    // Drops the readings from getting in, so that their number can be compared with the frames
    // counted below.
    recorder->oil.clear();
    int frames = 0;
    // The limit, about 33 s, ends the loop if the oil never runs out.
    while (PlayerSystem::IsDriveCar && frames < 2000) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 12.0, 1.5 / 60) << "twelve seconds of driving";
    EXPECT_EQ(recorder->oil.size(), static_cast<size_t>(frames)) << "the gauge hears of every frame";
    EXPECT_FLOAT_EQ(recorder->oil.back().second, 12.0f);
    // The last frame can take more than what is left, so the reading may end slightly below zero.
    EXPECT_LE(recorder->oil.back().first, 0.0f);
    // 20 + 15 * 12 = 200. The start is still CarZ because the car stood still while the camera
    // settled.
    EXPECT_NEAR(car_->GetTransform().Position().z, CarZ + 15 * 12, 1.0f) << "15 m/s up the road";
    EXPECT_EQ(recorder->shownPlayer.back(), true);
    ASSERT_TRUE(car_->isBomb);

    // The empty car rolls on for a second, then the blast, and the car is gone.
    const float emptyAt = car_->GetTransform().Position().z;
    // 59 frames are 0.983 s, just before the blast; the two after them pass the full second at 61
    // / 60 = 1.017 s.
    Frames(59);
    EXPECT_TRUE(car_->Object().ActiveSelf());
    EXPECT_NEAR(car_->GetTransform().Position().z - emptyAt, 15 * 59 / 60.0f, 0.5f);
    Frames(2);
    EXPECT_FALSE(car_->Object().ActiveSelf());
    EXPECT_NE(world->Find("Bomb"), nullptr);
}

TEST_F(CarTest, SteeringRollsAndTurnsAtOnceThenEasesBackAt35And25DegreesASecond) {
    GetIn();
    game::Joystick* stick = world->Find<game::Joystick>("Canvas/Joystick");
    ASSERT_NE(stick, nullptr);
    // Raises the joystick's own event with the stick fully to the right, as the on-screen stick
    // would.
    stick->OnValueChanged.Invoke({1, 0});
    Frames(1);
    EXPECT_NEAR(WrapAngle(Roll()), -9, 0.01f);
    EXPECT_NEAR(Yaw(), 8, 0.01f);
    // Letting go ends the steering; without it the angles would not ease back.
    PlayerSystem::OnPointUp();
    // 35 * 0.1 = 3.5 degrees of roll and 25 * 0.1 = 2.5 of yaw are given back, leaving -5.5 and
    // 5.5.
    Frames(6);  // 0.1 s
    EXPECT_NEAR(WrapAngle(Roll()), -9 + 3.5f, 0.05f);
    EXPECT_NEAR(Yaw(), 8 - 2.5f, 0.05f);
    // Another half second. The roll needs 9 / 35 = 0.26 s in all and the yaw 8 / 25 = 0.32 s, so
    // both have arrived and must stay at zero without swinging past it.
    Frames(30);
    EXPECT_NEAR(WrapAngle(Roll()), 0, 0.01f);
    EXPECT_NEAR(Yaw(), 0, 0.01f);

    // Held to the right, the car stops at the road's edge.
    for (int i = 0; i < 120; ++i) {
        // The event is raised again before each frame to stand for a stick that is held, for two
        // seconds in all.
        stick->OnValueChanged.Invoke({1, 0});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(car_->GetTransform().Position().x, 10.0f);
}

TEST_F(CarTest, OnlyThePlayersLayerGetsIn) {
    // The same walk as in GetIn, with only the layer changed, so the layer alone decides the
    // outcome.
    walker->SetLayer(0);
    walker->GetComponent<engine::CharacterController>()->Move({0, 0, CarZ - 2.5f});
    Frames(1);
    EXPECT_FALSE(PlayerSystem::IsDriveCar);
}

TEST_F(CarTest, EveryZombieTheCarTouchesDiesButOnlyThoseItsAttackCoversAreCountedKills) {
    // The car's attack is 9999. The first zombie has exactly that much health and counts as a
    // kill; the second has one point more, is not counted, and still dies.
    Zombie(0, CarZ + 12, 9999);
    Zombie(0.5f, CarZ + 20, 10000);
    GetIn();
    // 1.5 s at 15 m/s takes the car from 20 to about 42.5, past the zombies at 32 and 40.
    Frames(90);
    ASSERT_EQ(hitRecorder->hits.size(), 2u);
    for (const auto& [zombie, attack, fly, type] : hitRecorder->hits) {
        EXPECT_EQ(attack, 9999);
        EXPECT_EQ(type, Define::HeadShotType::Car);
    }
    EXPECT_EQ(PlayerSystem::KillTotalCount, 1);
    for (const auto& ref : ZombieSystem::AllZombies) EXPECT_LE(ref->GetCurrentHp(), 0) << "the car kills whatever it hits";
}

TEST_F(CarTest, TheBlastHitsTheDeadToAndPlaysBombOncePerZombieInReach) {
    GetIn();
    const float z = car_->GetTransform().Position().z;
    // Where the empty car will be when it explodes: one second of rolling at 15 m/s ahead.
    game::Zombie& dead = Zombie(3, z + 15, 10);
    // Already dead but still on the list, so the blast is expected to reach it as well.
    dead.SetCurrentHp(0);
    // 20 to the side and 20 ahead make sqrt(800) = 28.3. With the next one at 30.5 left out, the
    // reach is pinned between the two.
    Zombie(-20, z + 15 + 20, 10);        // 28.3 away
    Zombie(0, z + 15 + 30.5f, 10);       // out of reach
    // A frame burns 1 / 60 = 0.0167, far more than this, so the very next frame empties the tank.
    PlayerSystem::Weapons.at(CarID).OilMass = 0.001f;
    Frames(1);
    ASSERT_TRUE(car_->isBomb);
    hitRecorder->hits.clear();
    // Counted beforehand so that only the sounds added by the blast are compared: one for each of
    // the two zombies hit.
    const size_t bombs = Sounds("Bomb");
    const int kills = PlayerSystem::KillTotalCount;
    Frames(61);
    ASSERT_FALSE(car_->Object().ActiveSelf());
    ASSERT_EQ(hitRecorder->hits.size(), 2u);
    EXPECT_EQ(std::get<0>(hitRecorder->hits[0]), &dead);
    for (const auto& [zombie, attack, fly, type] : hitRecorder->hits) {
        EXPECT_TRUE(fly);
        EXPECT_EQ(type, Define::HeadShotType::Bomb);
    }
    EXPECT_EQ(Sounds("Bomb"), bombs + 2);
    EXPECT_EQ(PlayerSystem::KillTotalCount, kills) << "the blast's kills are not counted";
}

TEST_F(CarTest, TheWeaponToGetOutWith) {
    struct Case {
        const char* what;
        std::vector<std::tuple<int, bool, int, int>> carried;  // id, picked up, magazine, reserve
        // Magazine and reserve both count as ammunition: in the first case the picked-up gun has
        // an empty magazine and 30 in reserve, and it is still chosen.
        int expected;
        bool pickedUp;
    } cases[] = {
        {"a picked-up gun with ammunition", {{Handgun, false, 12, 48}, {SMG, true, 0, 30}}, SMG, true},
        {"a picked-up gun run dry: the equipped one", {{Handgun, false, 3, 0}, {SMG, true, 0, 0}}, Handgun, false},
        {"the equipped gun empty too: the dagger", {{Handgun, false, 0, 0}, {SMG, true, 0, 0}}, 210, false},
        {"the challenge, nothing equipped carried: the dagger", {{210, false, 0, 0}}, 210, false},
    };
    GetIn();
    for (const Case& c : cases) {
        // Back in the car with a fresh tank, carrying what the case says.
        PlayerSystem::Weapons.erase(Handgun);
        // Entries left by the previous case would change the choice, so all three guns are
        // removed. The car's own entry stays, since its oil is set below.
        PlayerSystem::Weapons.erase(SMG);
        PlayerSystem::Weapons.erase(210);
        for (const auto& [id, picked, magazine, reserve] : c.carried) {
            game::ClientWeapon entry;
            entry.IsPickUp = picked;
            entry.CurrentBulletCount = magazine;
            entry.RemainingBulletCount = reserve;
            // The entry takes its reference from the loaded configuration, so the ids in the cases
            // must exist there.
            entry.Reference = game::GlobalConfig::GetWeaponReference(id);
            PlayerSystem::Weapons[id] = entry;
        }
        PlayerSystem::Weapons.at(CarID).OilMass = 0.001f;
        recorder->weaponChanges.clear();
        Frames(1);
        // Getting out announces the weapon once, in the same frame in which the tank runs dry.
        ASSERT_EQ(recorder->weaponChanges.size(), 1u) << c.what;
        EXPECT_EQ(recorder->weaponChanges[0], std::make_tuple(c.expected, true, c.pickedUp, 0)) << c.what;
        // Drive again for the next case.
        car_->isBomb = false;
        // Only one frame has passed since the tank ran dry, far less than the second before the
        // blast, so the car is still there. Setting the flags back by hand spares another walk
        // into the trigger.
        PlayerSystem::IsDriveCar = true;
        car_->isCameraFollow = true;
    }
}
