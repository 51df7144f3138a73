// A gun model's answers to the rig: how long each model's reload takes before it reports its
// end, the put-away flag, the report after every shot, the RPG's loaded rocket and the
// dagger's alternating stabs.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/core/player_system.h"
#include "game/player/gun.h"
#include "support/game_fixture.h"

using game::Define;
using game::Gun;
using game::PlayerSystem;

namespace {

// Counts the gun's reports.
class Reports final : public engine::Component {
public:
    // PlayerSystem's events are static, so these counts take in the reports of every gun alive,
    // not of one chosen gun. A test that expects an exact number has to reset them or keep other
    // guns out of the world.
    int reloads = 0;
    int shotsDone = 0;
    void PlayerSystem_EventReloadComplete(bool) { ++reloads; }
    void PlayerSystem_EventDaggerShootComplete(int) { ++shotsDone; }

protected:
    // The events outlive the test's world, so each subscription made here has its counterpart in
    // OnDestroyed. Without it an event would keep the address of a destroyed component.
    void OnCreated() override {
        PlayerSystem::EventReloadComplete.Subscribe(this, &Reports::PlayerSystem_EventReloadComplete);
        PlayerSystem::EventDaggerShootComplete.Subscribe(this, &Reports::PlayerSystem_EventDaggerShootComplete);
    }
    void OnDestroyed() override {
        PlayerSystem::EventReloadComplete.Unsubscribe(this, &Reports::PlayerSystem_EventReloadComplete);
        PlayerSystem::EventDaggerShootComplete.Unsubscribe(this, &Reports::PlayerSystem_EventDaggerShootComplete);
    }
};

class GunTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::Conf::InitConfSettings();
        reports = world->CreateObject("Reports")->AddComponent<Reports>();
    }
    // The model name is both the object's name and the key to its weapon row. The row is set by
    // hand right after the component is added, before any frame runs.
    Gun& Make(const std::string& model, nlohmann::json children = nlohmann::json::array()) {
        const nlohmann::json node = {{"name", model}, {"children", std::move(children)}};
        engine::SceneObject* object = engine::InstantiateNode(*world, node, nullptr, "gun test");
        Gun* gun = object->AddComponent<Gun>();
        gun->weaponReference = game::GlobalConfig::GetWeaponReference(model);
        return *gun;
    }
    Reports* reports = nullptr;
};

}  // namespace

TEST_F(GunTest, EachModelReportsTheEndOfItsReloadAfterItsOwnTime) {
    struct Case {
        const char* model;
        float seconds;
    } cases[] = {{"Shotgun", 1.0f}, {"AssaultRifle3", 2.0f}, {"Handgun5", 1.6f}, {"Revolver1", 1.9f},
                 {"AssaultRifle", 1.8f}, {"SMG5", 1.9f}, {"SMG2", 1.8f}, {"RPG", 2.5f}, {"SawnOffShotgun", 1.9f}};
    for (const Case& c : cases) {
        Gun& gun = Make(c.model);
        reports->reloads = 0;
        gun.SetAnimator(Define::GunState::Reload);
        // The cast truncates, and the window of four frames leaves room for that. For the shotgun,
        // 1.0 s gives 58 silent frames, so its one report has to fall in frames 59 to 62.
        const int before = static_cast<int>(c.seconds * 60) - 2;
        Frames(before);
        EXPECT_EQ(reports->reloads, 0) << c.model;
        Frames(4);
        EXPECT_EQ(reports->reloads, 1) << c.model;
        // The old gun goes, and a frame passes, before the next model is made, so no late report
        // of its own can reach the next case's count.
        world->Destroy(&gun.Object());
        Frames(1);
    }
    // A model without a reload never reports one.
    Gun& dagger = Make("Dagger1");
    dagger.SetAnimator(Define::GunState::Reload);
    reports->reloads = 0;
    // 300 frames are 5 s, twice the longest reload in the table above.
    Frames(300);
    EXPECT_EQ(reports->reloads, 0);
}

TEST_F(GunTest, PutAwayAfterAThirdOfASecondEvenWhenBroughtUpMeanwhile) {
    Gun& gun = Make("Handgun5");
    gun.SetAnimator(Define::GunState::Down);
    Frames(10);
    // Up clears the flag at once but leaves the report that Down started pending. It comes due 20
    // frames after Down, 0.33 s, which is the end of the second wait of ten.
    gun.SetAnimator(Define::GunState::Up);
    EXPECT_FALSE(gun.isDown);
    Frames(10);
    EXPECT_TRUE(gun.isDown) << "the delayed report still arrives";
    gun.SetAnimator(Define::GunState::Up);
    EXPECT_FALSE(gun.isDown);
}

TEST_F(GunTest, EveryShotReportsItsEndAndTheRocketHidesForAFifthOfASecond) {
    Gun& rpg = Make("RPG", nlohmann::json::array({{{"name", "rpg_projectile"}}}));
    engine::SceneObject* loaded = rpg.Object().Find("rpg_projectile");
    rpg.SetAnimator(Define::GunState::Shoot);
    EXPECT_FALSE(loaded->ActiveSelf());
    Frames(10);
    EXPECT_FALSE(loaded->ActiveSelf());
    Frames(4);
    EXPECT_TRUE(loaded->ActiveSelf()) << "back in the launcher 0.2 s after the shot";
    rpg.SetAnimator(Define::GunState::Shoot);
    // The second shot came 14 frames, about 0.23 s, after the first. A count of two shows that a
    // new shot does not cancel the report still owed for the one before.
    Frames(30);
    EXPECT_EQ(reports->shotsDone, 2) << "two shots less than 0.4 s apart, two reports";
}

TEST_F(GunTest, TheDaggerAlternatesItsStabsAndStartsAgainAfterAPause) {
    Gun& dagger = Make("Dagger1");
    Frames(1);
    EXPECT_EQ(dagger.NextStab(), Define::ShootType::Shoot1);
    dagger.SetAnimator(Define::GunState::Shoot);
    // Asking does not move the sequence on; entering the Shoot state does.
    EXPECT_EQ(dagger.NextStab(), Define::ShootType::Shoot2);
    Frames(30);
    dagger.SetAnimator(Define::GunState::Shoot);
    EXPECT_EQ(dagger.NextStab(), Define::ShootType::Shoot1);
    dagger.SetAnimator(Define::GunState::Shoot);
    EXPECT_EQ(dagger.NextStab(), Define::ShootType::Shoot2);
    // 65 frames are 1.08 s. The answer just before was Shoot2, so Shoot1 can only come from the
    // pause; the 30 frames further up, 0.5 s, were too short to restart the sequence.
    Frames(65);
    EXPECT_EQ(dagger.NextStab(), Define::ShootType::Shoot1) << "more than a second since the last stab";
}
