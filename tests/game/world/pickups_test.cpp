// Pickups and obstacles walked into by a bare body on the player's layer: what each one
// raises, counts towards the daily missions and plays, whether it goes, and that nothing
// else (a zombie, the car) sets one off. Gun boxes with broken lists stop the scene's loading.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/character_controller.h"
#include "engine/render/render_components.h"
#include "engine/res/assets.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "game/audio/audio_manager.h"
#include "game/config/global_config.h"
#include "game/world/pick_up_gun.h"
#include "support/game_fixture.h"

using game::Define;
using game::PlayerSystem;

namespace {

// Stands in for the listeners the game would have: it subscribes to five player events and keeps
// what each one carried, so a test can compare the whole list in order. The events belong to
// PlayerSystem, not to the test's world, so every Subscribe in OnCreated needs its matching
// Unsubscribe in OnDestroyed; without it an event would go on calling a destroyed component.
class Recorder final : public engine::Component {
public:
    int ammo = 0, rockets = 0;
    std::vector<std::pair<int, bool>> buffs;
    std::vector<std::pair<float, float>> jumps;
    std::vector<std::pair<int, int>> guns;
    void PlayerSystem_EventSupplementBullet() { ++ammo; }
    void PlayerSystem_EventSupplementRPGBullet() { ++rockets; }
    void PlayerSystem_EventRefreshBuff(int id, bool shown) { buffs.emplace_back(id, shown); }
    void PlayerSystem_EventJump(float speed, bool, float gravity) { jumps.emplace_back(speed, gravity); }
    // Only changes that come from a pickup and not from the car are kept, so other weapon changes
    // cannot slip into the expected list.
    void PlayerSystem_EventChangeWeapon(int id, bool fromCar, bool pickedUp, int level) {
        if (!fromCar && pickedUp) guns.emplace_back(id, level);
    }

protected:
    void OnCreated() override {
        PlayerSystem::EventSupplementBullet.Subscribe(this, &Recorder::PlayerSystem_EventSupplementBullet);
        PlayerSystem::EventSupplementRPGBullet.Subscribe(this, &Recorder::PlayerSystem_EventSupplementRPGBullet);
        PlayerSystem::EventRefreshBuff.Subscribe(this, &Recorder::PlayerSystem_EventRefreshBuff);
        PlayerSystem::EventJump.Subscribe(this, &Recorder::PlayerSystem_EventJump);
        PlayerSystem::EventChangeWeapon.Subscribe(this, &Recorder::PlayerSystem_EventChangeWeapon);
    }
    void OnDestroyed() override {
        PlayerSystem::EventSupplementBullet.Unsubscribe(this, &Recorder::PlayerSystem_EventSupplementBullet);
        PlayerSystem::EventSupplementRPGBullet.Unsubscribe(this, &Recorder::PlayerSystem_EventSupplementRPGBullet);
        PlayerSystem::EventRefreshBuff.Unsubscribe(this, &Recorder::PlayerSystem_EventRefreshBuff);
        PlayerSystem::EventJump.Unsubscribe(this, &Recorder::PlayerSystem_EventJump);
        PlayerSystem::EventChangeWeapon.Unsubscribe(this, &Recorder::PlayerSystem_EventChangeWeapon);
    }
};

class PickupsTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::Conf::InitConfSettings();
        // The world owns the recorder, so this plain pointer is good only as long as the world is.
        recorder = world->CreateObject("Recorder")->AddComponent<Recorder>();
    }

    // A pickup at z = 10: its component and a trigger box.
    engine::SceneObject* Place(nlohmann::json component, const std::string& name = "Pickup") {
        // With its centre at 0.8 and a size of 1.6 the box reaches from y 0 to 1.6 and from z 9.2
        // to 10.8, so a body moving along the ground at x 0 meets it, while one at z 0 is well
        // clear.
        const nlohmann::json node = {
            {"name", name},
            {"position", {0, 0, 10}},
            {"components", {component, {{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 0.8, 0}}, {"size", {1.6, 1.6, 1.6}}}}}};
        engine::SceneObject* made = engine::InstantiateNode(*world, node, nullptr, "pickups test");
        Frames(1);
        return made;
    }
    // A body on `layer` walked through the pickup and back `times` times.
    void WalkThrough(int layer, int times = 1) {
        // The body is made at the first walk and reused by later ones, which is why the layer is
        // set again at each call.
        if (!body) {
            const nlohmann::json node = {{"name", "Body"}, {"components", {{{"type", "CharacterController"}, {"center", {0, 1, 0}}}}}};
            body = engine::InstantiateNode(*world, node, nullptr, "pickups test body");
        }
        body->SetLayer(layer);
        auto* controller = body->GetComponent<engine::CharacterController>();
        for (int i = 0; i < times; ++i) {
            // Move takes a displacement, so the distance still missing is passed: 10 from the
            // start, then -10 on the way back. Each move gets its own frame, so the body is seen
            // inside the box and then outside it, and the next pass counts as a new entry.
            controller->Move({0, 0, 10 - body->GetTransform().Position().z});
            Frames(1);
            controller->Move({0, 0, -body->GetTransform().Position().z});
            Frames(1);
        }
    }
    size_t Sounds(const std::string& name) {
        size_t n = 0;
        engine::SceneObject& o = game::AudioManager::GetInstance()->Object();
        // The comparison adds 1 for each child of the audio manager's object that bears the name,
        // so the result is the number of sounds started under it that are still there.
        for (size_t i = 0; i < o.ChildCount(); ++i) n += o.Child(i)->Name() == name;
        return n;
    }

    Recorder* recorder = nullptr;
    engine::SceneObject* body = nullptr;
};

}  // namespace

// Two passes but one refill: the box is switched off by the first, so the second finds nothing to
// touch.
TEST_F(PickupsTest, AnAmmunitionBoxRefillsCountsAPickupAndGoes) {
    engine::SceneObject* box = Place({{"type", "BulletSupply"}});
    WalkThrough(Define::Layer::Player, 2);
    EXPECT_EQ(recorder->ammo, 1) << "used once";
    EXPECT_FALSE(box->ActiveSelf());
    EXPECT_EQ(PlayerSystem::GetDailyMission(Define::DailyMissionID::PickUpBulletsTimes), 1);
    EXPECT_EQ(Sounds("BulletSupply"), 1u);
}

TEST_F(PickupsTest, ARocketBoxAddsALaunchersLoadAndCountsNothing) {
    // The load is read from the weapon table, so the test holds when the table changes. Starting
    // from 1 round shows that the load is added to what is there and does not replace it.
    const int load = game::GlobalConfig::GetRPGReference(Define::WeaponType::RPG)->BulletCount;
    PlayerSystem::RPGBulletCount = 1;
    engine::SceneObject* box = Place({{"type", "RPGBulletSupply"}});
    WalkThrough(Define::Layer::Player);
    EXPECT_EQ(PlayerSystem::RPGBulletCount, 1 + load);
    EXPECT_EQ(recorder->rockets, 1);
    EXPECT_FALSE(box->ActiveSelf());
    EXPECT_EQ(PlayerSystem::GetDailyMission(Define::DailyMissionID::PickUpBulletsTimes), 0);
}

TEST_F(PickupsTest, ABuffGrantsItselfAtEveryTouchAndStays) {
    engine::SceneObject* buff = Place({{"type", "Buff"}, {"BuffID", Define::BuffType::HeadshotProbability}});
    WalkThrough(Define::Layer::Player, 2);
    // Each pass gives one entry, the buff's ID 2 with the flag set, because the buff stays active
    // and can be entered again.
    EXPECT_EQ(recorder->buffs, (std::vector<std::pair<int, bool>>{{2, true}, {2, true}}));
    EXPECT_EQ(Sounds("Buff"), 2u);
    EXPECT_TRUE(buff->ActiveSelf());
}

TEST_F(PickupsTest, AnObstacleHidesItsBoxAndMakesThePlayerJumpAtEveryCrossing) {
    // The node is written out here because Place makes no MeshRenderer, and the test needs one to
    // see it switched off.
    const nlohmann::json node = {
        {"name", "RoadBlock"},
        {"position", {0, 0, 10}},
        {"components",
         {{{"type", "Obstacle"}, {"speedNote", 12}, {"gravity", 40}},
          {{"type", "MeshRenderer"}, {"mesh", "Box"}},
          {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {4, 1, 1}}}}}};
    engine::SceneObject* obstacle = engine::InstantiateNode(*world, node, nullptr, "pickups test");
    // Checked before any frame has run, so the renderer must already be off when InstantiateNode
    // returns.
    EXPECT_FALSE(obstacle->GetComponent<engine::MeshRenderer>()->Enabled()) << "an invisible zone over what is seen";
    WalkThrough(Define::Layer::Player, 2);
    // Each pair is the obstacle's own speedNote and gravity, passed on unchanged by the jump
    // event.
    EXPECT_EQ(recorder->jumps, (std::vector<std::pair<float, float>>{{12, 40}, {12, 40}}));
    EXPECT_EQ(PlayerSystem::GetDailyMission(Define::DailyMissionID::AcrossObstacleTimes), 2);
}

TEST_F(PickupsTest, AGunBoxGivesTheGunItDrewAtItsLevelOnce) {
    // An entry is a weapon ID and a level joined by a comma. A list of one leaves the draw no
    // choice, so the gun given can be checked exactly.
    engine::SceneObject* box = Place({{"type", "PickUpGun"}, {"weapons", {"205,3"}}});
    WalkThrough(Define::Layer::Player, 2);
    EXPECT_EQ(recorder->guns, (std::vector<std::pair<int, int>>{{205, 3}}));
    EXPECT_FALSE(box->ActiveSelf());
    EXPECT_EQ(PlayerSystem::GetDailyMission(Define::DailyMissionID::PickUpDropBoxTimes), 1);

    // Of several, each box keeps the one it drew; over many boxes each entry comes up.
    std::set<int> drawn;
    // Forty boxes make a missing entry very unlikely: if both are equally likely, the chance that
    // one never comes up is 2 x 0.5^40, about 2 in a million million.
    for (int i = 0; i < 40; ++i) {
        auto* gun = Place({{"type", "PickUpGun"}, {"weapons", {"203,1", "207,2"}}})->GetComponent<game::PickUpGun>();
        drawn.insert(gun->weaponID);
        // The level must come from the same entry as the ID: 203 goes with 1 and 207 with 2, never
        // crossed.
        EXPECT_EQ(gun->weaponLevel, gun->weaponID == 203 ? 1 : 2);
    }
    EXPECT_EQ(drawn, (std::set<int>{203, 207}));
}

TEST_F(PickupsTest, NothingButThePlayerSetsAPickupOff) {
    // The same body walks in both rounds and only its layer changes, so the layer alone decides
    // whether a pickup reacts.
    for (int layer : {0, Define::Layer::Car}) {
        recorder->ammo = 0;
        engine::SceneObject* box = Place({{"type", "BulletSupply"}});
        engine::SceneObject* buff = Place({{"type", "Buff"}, {"BuffID", 1}});
        WalkThrough(layer);
        EXPECT_EQ(recorder->ammo, 0) << "layer " << layer;
        // Unlike ammo, the buff list is not cleared between rounds, so it has to stay empty
        // through both.
        EXPECT_TRUE(recorder->buffs.empty()) << "layer " << layer;
        EXPECT_TRUE(box->ActiveSelf());
        // Both pickups go, and a frame passes, before the next round, so that its body meets only
        // the new pair.
        world->Destroy(box);
        world->Destroy(buff);
        Frames(1);
    }
}

TEST_F(PickupsTest, AGunBoxWithABrokenListStopsTheScenesLoadingSayingWhere) {
    // Each case is a list and a part of the message it must cause: wrong separator, missing level,
    // leading space, a third number, a negative level, a bad entry after a good one, an unknown
    // weapon and an empty list. The last is written as json::array() because empty braces would
    // give a null value instead of a list.
    struct Case {
        nlohmann::json weapons;
        const char* says;
    } cases[] = {
        {{"203;1"}, "'203;1' is not a weapon ID and a level"},
        {{"203,"}, "'203,' is not"},
        {{" 203,1"}, "' 203,1' is not"},
        {{"203,1,2"}, "'203,1,2' is not"},
        {{"203,-1"}, "'203,-1' is not"},
        {{"203,1", "x,1"}, "'x,1' is not"},
        {{"999,1"}, "names weapon 999, which Json/WeaponReference does not have"},
        {nlohmann::json::array(), "lists no guns"},
    };
    for (const Case& c : cases) {
        try {
            Place({{"type", "PickUpGun"}, {"weapons", c.weapons}}, "GunBox7");
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error for " << c.weapons.dump();
        } catch (const engine::AssetError& e) {
            const std::string message = e.what();
            // The message has to name the scene object as well as the bad entry, which is why the
            // box gets a name of its own here.
            EXPECT_NE(message.find("the gun box 'GunBox7'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}
