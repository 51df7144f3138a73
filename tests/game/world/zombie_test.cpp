// Zombies on a stretch of road with a stand-in player: how they are born, wait, notice the
// player, walk, run, rise out of the ground, bite, take hits, die, fly and sink, and how they
// react to the player's death, revival and the tutorial.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/audio/audio_manager.h"
#include "game/player/stand_in_player.h"
#include "game/world/bleed_factory.h"
#include "game/world/zombie.h"
#include "game/world/zombie1_factory.h"
#include "game/world/zombie_spawning.h"
#include "game/world/zombie_system.h"
#include "support/game_fixture.h"

using game::Define;
using game::PlayerSystem;
using game::Zombie;
using game::ZombieReference;
using game::ZombieReferencePtr;
using game::ZombieSpawning;
using game::ZombieSystem;
using State = game::Define::ZombieState;

namespace {

// Counts the bites that reach the player.
class BiteCounter final : public engine::Component {
public:
    // The number of bites and their summed damage are kept apart, so a test can tell many small
    // bites from one large one.
    int bites = 0;
    int damage = 0;
    void PlayerSystem_EventRefreshAttacked(int attack) {
        ++bites;
        damage += attack;
    }

protected:
    // The event is static and outlives the world, so the subscription must end with the component;
    // a later bite would otherwise call a destroyed object.
    void OnCreated() override { PlayerSystem::EventRefreshAttacked.Subscribe(this, &BiteCounter::PlayerSystem_EventRefreshAttacked); }
    void OnDestroyed() override {
        PlayerSystem::EventRefreshAttacked.Unsubscribe(this, &BiteCounter::PlayerSystem_EventRefreshAttacked);
    }
};

// The defaults describe a walker: 2 units a second, search range 30, bite at 2 units, 10 hit
// points, made within 40 units of the player. Tests change just the values they are about.
struct RowSpec {
    std::string model = "Zombie1";
    int speedType = Define::SpeedType::Normal;
    int speed = 2;
    double searchRange = 30;
    double attackRange = 2;
    int attack = 1;
    int hp = 10;
    int zombieType = Define::ZombieType::Normal;
    double bornRange = 40;
};

// Z is not filled in, because Spawn passes the position directly; a test of the creation pass must
// set it. The id becomes the end of the object's name, as in "Zombie1_26".
std::shared_ptr<ZombieReference> Row(const RowSpec& s, int id = 7) {
    auto row = std::make_shared<ZombieReference>();
    row->ID = id;
    row->Model = s.model;
    row->SpeedType = s.speedType;
    row->Speed = s.speed;
    row->SearchRange = s.searchRange;
    row->AttackRange = s.attackRange;
    row->Attack = s.attack;
    row->Hp = s.hp;
    row->ZombieType = s.zombieType;
    row->BornRange = s.bornRange;
    return row;
}

// Keeps the walker's search range of 30 and attack range of 2, which the distances in the runner
// tests count on.
RowSpec Runner() {
    RowSpec s;
    s.model = "Zombie2";
    s.speedType = Define::SpeedType::Fast;
    s.speed = 8;
    return s;
}

// With speed 0 it stays where it is put, so a bite depends on where the target is placed. The
// search range is shortened to 5.
RowSpec Stander() {
    RowSpec s;
    s.speedType = Define::SpeedType::Idle;
    s.speed = 0;
    s.searchRange = 5;
    return s;
}

class ZombieTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The lists are static and would otherwise still hold entries from an earlier test. The
        // pools must exist before the first Spawn.
        ZombieSystem::ClearLists();
        ZombieSpawning::CreateObjectPools(*world);
        engine::SceneObject* rig = world->CreateObject("Player");
        player = rig->AddComponent<game::StandInPlayer>();
        player->SetCurrentHp(100);
        bites = rig->AddComponent<BiteCounter>();
        PlayerSystem::Target = engine::Ref<engine::Transform>(&rig->GetTransform());
        // The tutorial counts as done unless a test says otherwise. The flag decides which idle
        // kinds a new zombie may draw, so tests set it before spawning.
        PlayerSystem::IsCompleteGuide = true;
    }
    void TearDown() override {
        // The world goes first, so that the zombies are destroyed and have given up their
        // subscriptions before the count is checked. The lists are emptied after that.
        world.reset();
        EXPECT_EQ(ZombieSystem::EventRefreshAttacked.Count(), 0u) << "every zombie unsubscribed when destroyed";
        ZombieSystem::ClearLists();
        GameFixture::TearDown();
    }

    // Makes the zombie through its model's factory but past the creation pass, so it has to be
    // added to the lists here. The height is given as 0; the zombie's idle kind decides where it
    // really lies.
    Zombie& Spawn(const RowSpec& s, float x, float z, int id = 7) {
        Zombie* zombie = ZombieSpawning::CreateZombie(player, {x, 0, z}, Row(s, id));
        EXPECT_NE(zombie, nullptr);
        ZombieSystem::Add(*zombie);
        return *zombie;
    }
    // A zombie in a chosen idle kind, as a level's draw could give it.
    Zombie& SpawnInKind(const RowSpec& s, float x, float z, int kind) {
        Zombie& zombie = Spawn(s, x, z);
        // The upper end of the range is excluded, so `kind` is the one possible draw. It replaces
        // the kind drawn at creation.
        zombie.ChooseIdleState(kind, kind + 1);
        return zombie;
    }
    void PlaceTarget(float x, float z) { PlayerSystem::Target->SetPosition({x, 0, z}); }
    static glm::vec3 At(const Zombie& z) { return z.GetTransform().Position(); }
    static bool Dying(const Zombie& z) {
        return z.State() == State::Death0 || z.State() == State::Death1 || z.State() == State::Death2;
    }
    // Each playing of a sound is looked for as a child of the audio manager with the sound's name,
    // so tests compare counts before and after.
    size_t Sounds(const std::string& name) {
        size_t n = 0;
        engine::SceneObject& o = game::AudioManager::GetInstance()->Object();
        for (size_t i = 0; i < o.ChildCount(); ++i) n += o.Child(i)->Name() == name;
        return n;
    }
    int Bleeds() { return game::BleedFactory::Instance->Pool()->ActiveCount(); }

    game::Player* player = nullptr;
    BiteCounter* bites = nullptr;
};

}  // namespace

TEST_F(ZombieTest, TheCreationPassMakesAZombieAtExactlyItsBornRangeAndNotBeyond) {
    struct Case {
        float distance;
        bool created;
    } cases[] = {{40.0f, true}, {40.01f, false}, {12.0f, true}};
    // The row stands at z = 100 and the target is set short of it by the case's distance: z = 60
    // is exactly in range, 59.99 is not. Each case has a plan of its own, while the zombie lists
    // add up over the cases.
    for (const Case& c : cases) {
        auto row = Row(RowSpec{});
        row->Z = 100;
        std::vector<game::ClientZombie> plan{{row, false}};
        PlaceTarget(0, 100 - c.distance);
        EXPECT_EQ(ZombieSpawning::CreateZombies(plan, player), c.created ? 1 : 0) << c.distance;
        EXPECT_EQ(plan[0].BeCreated, c.created) << c.distance;
    }
    // Two of the three cases made a zombie, and the pass itself entered them in both lists.
    EXPECT_EQ(ZombieSystem::Zombies.size(), 2u);
    EXPECT_EQ(ZombieSystem::AllZombies.size(), 2u);

    // The test screen's birth range replaces the rows'; 0 leaves them as they are.
    PlayerSystem::IsPlayerConfig = true;
    PlayerSystem::IsZombieBornRangeConfig = true;
    PlayerSystem::ZombieBornRangeConfig = 0;
    // Both switches are on, yet a configured range of 0 counts as not set, so the row's own 40
    // holds.
    EXPECT_FLOAT_EQ(ZombieSpawning::BornRange(*Row(RowSpec{})), 40.0f);
    PlayerSystem::ZombieBornRangeConfig = 90;
    EXPECT_FLOAT_EQ(ZombieSpawning::BornRange(*Row(RowSpec{})), 90.0f);

    // A row of a model with no factory is marked created and makes nothing.
    RowSpec unknown;
    unknown.model = "Zombie9";
    std::vector<game::ClientZombie> plan{{Row(unknown), false}};
    EXPECT_EQ(ZombieSpawning::CreateZombies(plan, player), 0);
    EXPECT_TRUE(plan[0].BeCreated);
}

TEST_F(ZombieTest, AFactoryPlacesNamesAndTurnsItsZombieAndLiftsAStanderOntoTheRoad) {
    PlayerSystem::IsCompleteGuide = false;  // every zombie stands: kinds 2 to 4
    // The factory is called directly, so this zombie and its twin are not in the ZombieSystem
    // lists.
    Zombie* zombie = game::Zombie1Factory::Instance->CreateZombie1(player, {3, 9, 40}, Row(RowSpec{}, 26));
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->Object().Name(), "Zombie1_26");
    EXPECT_EQ(At(*zombie), glm::vec3(3, 0, 40)) << "y of the position is ignored; a standing kind lifts it to 0";
    EXPECT_NEAR(zombie->GetTransform().EulerAngles().y, 180.0f, 0.01f);
    EXPECT_EQ(zombie->GetCurrentHp(), 10);
    EXPECT_FALSE(zombie->Restore()) << "a zombie never goes back to its pool during a battle";
    // Two zombies of the same row share one name, so a name does not identify a zombie.
    Zombie* twin = game::Zombie1Factory::Instance->CreateZombie1(player, {0, 0, 50}, Row(RowSpec{}, 26));
    EXPECT_EQ(twin->Object().Name(), "Zombie1_26");

    // Hit points grow with the level, unless the test screen sets them.
    PlayerSystem::CurrentLevel = 4;
    // At level 4 the row's 10 hit points have become 30.
    EXPECT_EQ(Spawn(RowSpec{}, 0, 60).GetCurrentHp(), 30);
    PlayerSystem::IsPlayerConfig = true;
    PlayerSystem::IsZombieHpConfig = true;
    PlayerSystem::ZombieHpConfig = 3;
    // The level is still 4 here, so the configured 3 replaces both the row's value and its growth.
    EXPECT_EQ(Spawn(RowSpec{}, 0, 70).GetCurrentHp(), 3);
}

TEST_F(ZombieTest, IdleKindsFollowTheTutorialTheSpeedAndTheTestScreen) {
    struct Case {
        const char* what;
        bool completeGuide;
        RowSpec row;
        int zombieType;
        // Exactly the kinds that may be drawn: a kind outside the set fails the case, and so does
        // one that never comes up.
        std::set<int> kinds;
    } cases[] = {
        {"walker after the tutorial", true, RowSpec{}, Define::ZombieType::Normal, {1, 2, 3, 4}},
        {"runner after the tutorial", true, Runner(), Define::ZombieType::Normal, {5}},
        {"runner during the tutorial", false, Runner(), Define::ZombieType::Normal, {2, 3, 4}},
        {"the tutorial's zombie", true, Stander(), Define::ZombieType::Guide, {2, 3, 4}},
    };
    for (Case& c : cases) {
        PlayerSystem::IsCompleteGuide = c.completeGuide;
        c.row.zombieType = c.zombieType;
        std::set<int> seen;
        // If the four kinds are equally likely, the chance that 40 draws miss one of them is about
        // 4 * 0.75^40, or 1 in 25,000.
        for (int i = 0; i < 40; ++i) {
            Zombie& z = Spawn(c.row, 0, 100.0f + i);
            seen.insert(z.IdleState());
            const float y = At(z).y;
            if (z.IdleState() == Define::ZombieIdleState::Idle3) {
                EXPECT_EQ(y, -5.0f) << c.what << ": a lurker lies below the road";
                EXPECT_EQ(z.State(), State::Idle3);
                EXPECT_FALSE(z.IsStandUp());
            } else {
                EXPECT_EQ(y, 0.0f) << c.what;
                // A patrolling zombie starts in the walk state. For the standing kinds the state's
                // number is one less than the kind's, so kind 2 goes with state 1.
                EXPECT_EQ(z.State(), z.IdleState() == Define::ZombieIdleState::Patrol ? State::Walk
                                                                                     : State(z.IdleState() - 1));
            }
        }
        EXPECT_EQ(seen, c.kinds) << c.what;
    }

    // The test screen's stay chance: standing kinds only, and at 100 % every zombie waits.
    PlayerSystem::IsPlayerConfig = true;
    PlayerSystem::IsZombieStayPercentConfig = true;
    PlayerSystem::ZombieStayPercentConfig = 100;
    PlayerSystem::IsZombieSearchRangeConfig = true;
    PlayerSystem::ZombieSearchRangeConfig = 30;
    // This runner would lie below the road as kind 5 by the usual rule; the stay chance gives it a
    // standing kind and marks it as standing by.
    Zombie& waiting = Spawn(Runner(), 0, 200);
    EXPECT_TRUE(waiting.IsStandBy());
    EXPECT_GE(waiting.IdleState(), 2);
    EXPECT_LE(waiting.IdleState(), 4);
    // The master switch alone changes nothing: zombies still take their kinds on the road.
    PlayerSystem::IsZombieStayPercentConfig = false;
    Zombie& plain = Spawn(RowSpec{}, 0, 210);
    EXPECT_FALSE(plain.IsStandBy());
    EXPECT_NE(plain.State(), State::None);
    EXPECT_EQ(At(plain).y, 0.0f);
}

TEST_F(ZombieTest, AWalkerOutOfSearchRangeOfTheRoadPointStaysButStillBites) {
    // Its road point is (0, 0, 0): 50 away, beyond its search range of 30.
    Zombie& walker = SpawnInKind(RowSpec{}, 0, 50, Define::ZombieIdleState::Idle0);
    // The player is now 10 away, well inside the search range, but the walker goes by its road
    // point and stays.
    PlaceTarget(0, 40);
    Frames(60);
    EXPECT_EQ(At(walker), glm::vec3(0, 0, 50));
    EXPECT_EQ(walker.State(), State::Idle0);
    EXPECT_EQ(bites->bites, 0);
    // 1.8 away, inside the attack range of 2. Biting depends on the distance to the player, not on
    // the road point.
    PlaceTarget(0, 48.2f);
    Frames(30);
    EXPECT_EQ(At(walker), glm::vec3(0, 0, 50));
    EXPECT_EQ(walker.State(), State::Attack);
    EXPECT_GT(bites->bites, 0);

    // In range of its road point it walks down the road at its speed.
    Zombie& near = SpawnInKind(RowSpec{}, 4, 20, Define::ZombieIdleState::Idle1);
    PlaceTarget(0, 0);
    Frames(60);
    EXPECT_EQ(near.State(), State::Walk);
    EXPECT_EQ(near.IdleState(), Define::ZombieIdleState::None);
    // 60 frames at 2 units a second take it from 20 to 18.
    EXPECT_NEAR(At(near).z, 18.0f, 0.1f);
    EXPECT_NEAR(At(near).x, 4.0f, 0.01f) << "a walker heads for its own lane's road point";
}

TEST_F(ZombieTest, ARunnerFixesItsTargetPointEightAheadOfThePlayerAndRunsThere) {
    PlayerSystem::IsCompleteGuide = false;  // standing, so it runs at once
    Zombie& runner = SpawnInKind(Runner(), 2, 36, Define::ZombieIdleState::Idle0);  // 28 from its point
    PlaceTarget(0, 0);
    Frames(1);
    // The player's place plus 8 along z. The runner's own x of 2 plays no part, unlike a walker,
    // which keeps to its lane.
    EXPECT_EQ(runner.TargetPosition(), glm::vec3(0, 0, 8));
    EXPECT_TRUE(runner.State() == State::Run0 || runner.State() == State::Run1);
    // A point that followed the player would now be (-3, 0, 13).
    PlaceTarget(-3, 5);
    // Five seconds at 8 units a second cover 40 units, more than the 28 to the point, so the
    // runner has had time to arrive and stop.
    Frames(300);
    EXPECT_EQ(runner.TargetPosition(), glm::vec3(0, 0, 8)) << "not after the moving player";
    const float left = glm::distance(glm::vec3(At(runner).x, 0, At(runner).z), glm::vec3(0, 0, 8));
    EXPECT_LE(left, 2.5f) << "it stops about its attack range from the point";
    EXPECT_GT(At(runner).z, 8.0f) << "never past it";
    EXPECT_TRUE(runner.State() == State::Run0 || runner.State() == State::Run1);
}

TEST_F(ZombieTest, ALurkerRisesWhenThePlayerComesNearAndRunsOnlyAfterItsStandUpEvent) {
    // After the tutorial a runner draws the lurking kind without fail, so no kind is forced here.
    Zombie& lurker = Spawn(Runner(), 0, 60);
    ASSERT_EQ(lurker.State(), State::Idle3);
    PlaceTarget(0, 0);  // its point (0, 0, 8) is 52 away
    Frames(30);
    EXPECT_EQ(At(lurker), glm::vec3(0, -5, 60)) << "hidden below the road";

    // The point is now at z = 33, and 60 - 33 = 27 is inside the search range of 30.
    PlaceTarget(0, 25);  // now 27 away
    Frames(1);
    EXPECT_EQ(lurker.State(), State::StandUp);
    // The first frame brings it from -5 up to about -1.5 at once; the rest of the way is a gradual
    // rise.
    EXPECT_NEAR(At(lurker).y, -1.5f, 0.15f);
    Frames(18);  // 0.32 s: rising, not yet moving
    EXPECT_GT(At(lurker).y, -1.5f);
    EXPECT_LT(At(lurker).y, 0.0f);
    EXPECT_EQ(At(lurker).z, 60.0f);
    EXPECT_FALSE(lurker.IsStandUp());
    // 41 frames since it noticed the player. The stand-up event comes at a tenth of the clip, 0.5
    // s, and the zombie may not run before it.
    Frames(22);  // 0.68 s: a tenth of its 5 s stand-up clip has played
    EXPECT_TRUE(lurker.IsStandUp());
    EXPECT_EQ(At(lurker).y, 0.0f);
    EXPECT_TRUE(lurker.State() == State::Run0 || lurker.State() == State::Run1);
    EXPECT_LT(At(lurker).z, 60.0f);
}

TEST_F(ZombieTest, ABiteLandsOncePerFrameOfTheFirstFifthOfASecondInReach) {
    // Exactly 2 from the player, so the edge of the attack range counts as in reach.
    Zombie& zombie = SpawnInKind(Stander(), 0, 2, Define::ZombieIdleState::Idle0);
    PlaceTarget(0, 0);
    Frames(60);
    // 0.2 s is 12 frames; one more is allowed for where the time limit falls within a frame.
    EXPECT_GE(bites->bites, 12);
    EXPECT_LE(bites->bites, 13);
    // The row's attack is 1, so each bite adds exactly 1 to the damage.
    EXPECT_EQ(bites->damage, bites->bites);
    EXPECT_EQ(zombie.State(), State::Attack);
    const int landed = bites->bites;
    Frames(60);
    EXPECT_EQ(bites->bites, landed) << "once attacking it does nothing more";

    // Killed while attacking, it keeps its attack and makes no death sound.
    ZombieSystem::OnRefreshAttacked(&zombie, 100, false, Define::HeadShotType::Normal);
    Frames(2);
    // A zombie killed in another state takes a death state on its next frame; one that was
    // attacking does not.
    EXPECT_EQ(zombie.State(), State::Attack);
    EXPECT_EQ(Sounds("ZombieDeath"), 0u);
}

TEST_F(ZombieTest, NoBiteAbovePlayersHitPointsWhileInvincibleOrAtTheCar) {
    // Bites and the state are checked separately because they can differ: at the car the zombie
    // goes into its attack, yet no bite reaches the player.
    struct Case {
        const char* what;
        int attack;
        int playerHp;
        bool invincible;
        int weaponType;
        bool bites;
        State state;
    } cases[] = {
        {"Attack 3 against 2 hit points", 3, 2, false, Define::WeaponType::Handgun, false, State::Idle0},
        {"Attack 3 against 3 hit points", 3, 3, false, Define::WeaponType::Handgun, true, State::Attack},
        {"invincible", 1, 100, true, Define::WeaponType::Handgun, false, State::Idle0},
        {"the car", 1, 100, true, Define::WeaponType::Car, false, State::Attack},
    };
    float z = 2;
    for (const Case& c : cases) {
        RowSpec s = Stander();
        s.attack = c.attack;
        // A bite needs the player to have at least as many hit points as the attack: 3 against 2
        // leaves the zombie idle, 3 against 3 bites.
        player->SetCurrentHp(c.playerHp);
        PlayerSystem::IsInvincible = c.invincible;
        PlayerSystem::CurrentWeaponType = c.weaponType;
        // Puts the player exactly at the attack range of this case's zombie. The zombies stand 50
        // apart, so the ones from earlier cases are out of reach.
        PlaceTarget(0, z - 2);
        Zombie& zombie = SpawnInKind(s, 0, z, Define::ZombieIdleState::Idle0);
        // The counter is shared by the cases, so it starts from 0 in each.
        bites->bites = 0;
        Frames(40);  // every bite begun lands within the case
        EXPECT_EQ(bites->bites > 0, c.bites) << c.what;
        EXPECT_EQ(zombie.State(), c.state) << c.what;
        z += 50;
    }
}

TEST_F(ZombieTest, EachHeadShotTypeHitsAsItShould) {
    // Normal takes the attack off the hit points. The other types kill a zombie of 10 hit points
    // outright, even with an attack of 0 or 1, and leave 0 rather than a negative number.
    struct Case {
        int headShotType;
        int attack;
        int hpLeft;
        bool dies;
        bool headShotDeath;
    } cases[] = {
        {Define::HeadShotType::Normal, 4, 6, false, false}, {Define::HeadShotType::Normal, 10, 0, true, false},
        {Define::HeadShotType::HeadShot, 1, 0, true, true}, {Define::HeadShotType::Car, 0, 0, true, false},
        {Define::HeadShotType::Bomb, 0, 0, true, false},    {Define::HeadShotType::Dagger, 1, 0, true, false},
    };
    // The target stays at the origin, 100 or more away and beyond the search range, so what a
    // zombie does here comes from the hit.
    float z = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE("head-shot type " + std::to_string(c.headShotType) + ", attack " + std::to_string(c.attack));
        Zombie& zombie = SpawnInKind(RowSpec{}, 0, z, Define::ZombieIdleState::Idle0);
        z += 20;
        // Missions, bursts and sounds add up over the cases, so each case compares with the counts
        // taken just before its hit.
        const int missions = PlayerSystem::GetDailyMission(Define::DailyMissionID::AttackZombiesTimes);
        const int bleeds = Bleeds();
        const size_t deathSounds = Sounds("ZombieDeath");
        ZombieSystem::OnRefreshAttacked(&zombie, c.attack, false, c.headShotType);
        EXPECT_EQ(zombie.GetCurrentHp(), c.hpLeft);
        EXPECT_EQ(Bleeds(), bleeds + 1) << "every hit shows a burst";
        // Checked before any frame runs: a killed zombie stops being a target within the call
        // itself.
        EXPECT_EQ(ZombieSystem::IsTargetable(zombie), !c.dies);
        EXPECT_EQ(PlayerSystem::GetDailyMission(Define::DailyMissionID::AttackZombiesTimes), missions + (c.dies ? 1 : 0));
        if (!c.dies) {
            EXPECT_EQ(zombie.State(), State::Hit);
            Frames(60);
            EXPECT_EQ(zombie.State(), State::Walk) << "the end of the hit clip sets it walking";
            continue;
        }
        // A head shot sets its death state at once and makes no death sound. The other deaths
        // leave the state alone until the next frame, which picks the death and plays the sound.
        EXPECT_EQ(zombie.State(), c.headShotDeath ? State::Death2 : State::Idle0);
        Frames(1);
        EXPECT_TRUE(Dying(zombie));
        EXPECT_EQ(Sounds("ZombieDeath"), deathSounds + (c.headShotDeath ? 0 : 1));
        // Dead, it still takes a hit in full.
        ZombieSystem::OnRefreshAttacked(&zombie, 1, false, Define::HeadShotType::Normal);
        EXPECT_EQ(Bleeds(), bleeds + 2);
        // One for the kill and one for the hit on the corpse: a hit on a dead zombie raises the
        // mission count again.
        EXPECT_EQ(PlayerSystem::GetDailyMission(Define::DailyMissionID::AttackZombiesTimes), missions + 2);
    }

    // Hits that name no zombie, or another one, change nothing.
    Zombie& bystander = SpawnInKind(RowSpec{}, 0, 400, Define::ZombieIdleState::Idle0);
    ZombieSystem::OnRefreshAttacked(nullptr, 50, false, Define::HeadShotType::Normal);
    EXPECT_EQ(bystander.GetCurrentHp(), 10);
}

TEST_F(ZombieTest, AThrownZombieFliesUpAndAlongLandsAsFarAgainAndSinks) {
    Zombie& zombie = SpawnInKind(RowSpec{}, 1, 30, Define::ZombieIdleState::Idle0);
    // The third argument throws the zombie. The attack of 5 would leave 5 of its hit points, but a
    // car hit kills whatever the attack.
    ZombieSystem::OnRefreshAttacked(&zombie, 5, true, Define::HeadShotType::Car);
    EXPECT_EQ(Sounds("CarHit"), 1u);
    EXPECT_TRUE(zombie.State() == State::Death0 || zombie.State() == State::Death1);
    Frames(30);  // 0.5 s: at the top
    const glm::vec3 top = At(zombie);
    const float height = top.y;
    // The height is a whole number from 2 to 7, drawn for each throw, so the checks below use the
    // height that came out.
    EXPECT_EQ(height, std::round(height));
    EXPECT_GE(height, 2.0f);
    EXPECT_LE(height, 7.0f);
    // A higher throw carries less far: 35 - 4 * 2 = 27 units along by the top for the lowest, 35 -
    // 4 * 7 = 7 for the highest.
    EXPECT_NEAR(top.z, 30 + 35 - 4 * height, 0.01f);
    EXPECT_NEAR(top.x, 1.0f, 0.01f);
    Frames(66);  // 1.6 s: landed as far along again
    EXPECT_NEAR(At(zombie).y, 0.0f, 0.01f);
    // The way down covers as much ground as the way up. With a height of 5 it is 15 and 15, so the
    // zombie lands at z = 60.
    EXPECT_NEAR(At(zombie).z, 30 + 2 * (35 - 4 * height), 0.01f);
    Frames(166);  // 4.4 s: still lying there
    EXPECT_NEAR(At(zombie).y, 0.0f, 0.01f);
    Frames(80);  // 5.7 s: sunk five below the road
    EXPECT_NEAR(At(zombie).y, -5.0f, 0.01f);
    // A thrown zombie is heard through the car's hit sound instead of its own death sound.
    EXPECT_EQ(Sounds("ZombieDeath"), 0u);
}

TEST_F(ZombieTest, AShotZombieSinksThreeSecondsAfterItsDeath) {
    Zombie& zombie = SpawnInKind(RowSpec{}, 0, 30, Define::ZombieIdleState::Idle0);
    ZombieSystem::OnRefreshAttacked(&zombie, 100, false, Define::HeadShotType::Normal);
    // 2.83 s, just before the sinking starts.
    Frames(170);
    EXPECT_EQ(At(zombie).y, 0.0f);
    // 4.08 s in all, by which time it lies at its full depth of 5.
    Frames(75);
    EXPECT_NEAR(At(zombie).y, -5.0f, 0.01f);
    EXPECT_FALSE(zombie.Restore());
}

TEST_F(ZombieTest, ThePlayersReviveSendsRunnersBelowTheRoadAndTheyRiseEachTime) {
    // Five zombies' worth of rules meet here, so the flags are switched between the spawns: each
    // zombie takes its kind and its stand-by mark from the flags that hold when it is made.
    PlayerSystem::IsCompleteGuide = false;
    Zombie& walker = SpawnInKind(RowSpec{}, 3, 200, Define::ZombieIdleState::Idle1);
    Zombie& deadRunner = SpawnInKind(Runner(), -3, 200, Define::ZombieIdleState::Idle0);
    ZombieSystem::OnRefreshAttacked(&deadRunner, 100, false, Define::HeadShotType::Normal);
    // The stay chance of 100 % makes the next runner wait. The master switch goes off again before
    // the lurker is made, so that one draws its kind by the usual rule.
    PlayerSystem::IsPlayerConfig = true;
    PlayerSystem::IsZombieStayPercentConfig = true;
    PlayerSystem::ZombieStayPercentConfig = 100;
    PlayerSystem::IsZombieSearchRangeConfig = true;
    PlayerSystem::ZombieSearchRangeConfig = 30;
    Zombie& waiting = Spawn(Runner(), 0, 220);
    PlayerSystem::IsPlayerConfig = false;
    PlayerSystem::IsCompleteGuide = true;
    Zombie& lurker = Spawn(Runner(), 0, 60);
    // Near enough for the lurker to fix its point at z = 33, rise and start to run within the
    // second below.
    PlaceTarget(0, 25);
    Frames(60);
    ASSERT_TRUE(lurker.State() == State::Run0 || lurker.State() == State::Run1);

    // A point worked out afresh would be (0, 0, 8), well over 30 from the lurker, and it would
    // stay hidden. That it rises again below shows that it keeps the point fixed earlier.
    PlaceTarget(0, 0);
    PlayerSystem::OnRevive();
    // The dead runner is sent down in the same way as the living one. The walker and the runner on
    // stand-by, checked after this, keep their places and states.
    for (Zombie* z : {&deadRunner, &lurker}) {
        EXPECT_EQ(At(*z).y, -5.0f);
        EXPECT_EQ(z->State(), State::Idle3);
        EXPECT_FALSE(z->IsStandUp());
    }
    EXPECT_EQ(At(walker).y, 0.0f);
    EXPECT_EQ(walker.State(), State::Idle1);
    EXPECT_EQ(waiting.State(), State(waiting.IdleState() - 1));

    // Sent down, the lurker climbs out again: its fixed point is still in its search range.
    Frames(1);
    EXPECT_NEAR(At(lurker).y, -1.5f, 0.15f);
    Frames(60);
    EXPECT_EQ(At(lurker).y, 0.0f);
    EXPECT_TRUE(lurker.State() == State::Run0 || lurker.State() == State::Run1);
}

TEST_F(ZombieTest, ThePlayersFirstDeathStandsEveryLivingZombieStillOnce) {
    Zombie& walker = SpawnInKind(RowSpec{}, 0, 20, Define::ZombieIdleState::Idle0);
    Zombie& dead = SpawnInKind(RowSpec{}, 2, 20, Define::ZombieIdleState::Patrol);
    // A head shot, so the zombie is in Death2 at once, and the player's death below must not
    // replace that state.
    ZombieSystem::OnRefreshAttacked(&dead, 100, false, Define::HeadShotType::HeadShot);
    PlaceTarget(0, 0);
    Frames(10);
    ASSERT_EQ(walker.State(), State::Walk);
    player->SetCurrentHp(0);
    Frames(1);
    // Kinds 2 to 4 are the standing ones; the walker draws one of them in the frame after the
    // player's death.
    EXPECT_GE(walker.IdleState(), 2);
    EXPECT_LE(walker.IdleState(), 4);
    EXPECT_EQ(walker.State(), State(walker.IdleState() - 1));
    EXPECT_EQ(dead.State(), State::Death2);
    const float z = At(walker).z;
    Frames(30);
    EXPECT_EQ(At(walker).z, z) << "standing still while the player is down";

    // A second death in the same battle changes nothing.
    player->SetCurrentHp(100);
    // With the player alive again, the walker goes back to walking by itself.
    Frames(10);
    ASSERT_EQ(walker.State(), State::Walk);
    // The reaction is used up for this battle, so the walker keeps walking although the player has
    // no hit points.
    player->SetCurrentHp(0);
    Frames(5);
    EXPECT_EQ(walker.State(), State::Walk);
}

TEST_F(ZombieTest, ZombiesStandStillInTheTutorialAndPatrolOtherwise) {
    // 100 from the player and beyond the search range, so the movement measured is the patrol and
    // not a hunt.
    Zombie& patrol = SpawnInKind(RowSpec{}, 0, 100, Define::ZombieIdleState::Patrol);
    PlaceTarget(0, 0);
    Frames(60);
    EXPECT_NEAR(At(patrol).z, 98.0f, 0.05f) << "patrolling at 2 units a second";
    EXPECT_EQ(At(patrol).y, 0.0f);
    // The flag works on a zombie already on the road: within a frame it gives up its patrol for a
    // standing kind.
    PlayerSystem::IsGuide = true;
    Frames(1);
    EXPECT_GE(patrol.IdleState(), 2);
    EXPECT_LE(patrol.IdleState(), 4);
    const glm::vec3 at = At(patrol);
    Frames(60);
    EXPECT_EQ(At(patrol), at);
}

TEST_F(ZombieTest, ZombiesLeftBehindOrClearedByTheReviveCanNoLongerBeAimedAt) {
    Zombie& passed = SpawnInKind(RowSpec{}, 0, 10, Define::ZombieIdleState::Idle0);
    Zombie& cleared = SpawnInKind(RowSpec{}, 0, 40, Define::ZombieIdleState::Idle0);
    // The first zombie is now 5.01 behind the player and no longer a target; the second is still
    // ahead.
    PlaceTarget(0, 15.01f);
    Frames(1);
    EXPECT_FALSE(ZombieSystem::IsTargetable(passed));
    EXPECT_TRUE(ZombieSystem::IsTargetable(cleared));
    // The revive clears the player's surroundings: no hit points, far below the road.
    cleared.SetCurrentHp(0);
    cleared.GetTransform().SetPositionY(-20);
    Frames(1);
    EXPECT_FALSE(ZombieSystem::IsTargetable(cleared));
    // A zombie that can't be aimed at stays in this list, so code that walks the list must ask
    // IsTargetable itself.
    EXPECT_EQ(ZombieSystem::AllZombies.size(), 2u);
}

TEST_F(ZombieTest, AModelsClipsGetTheirEventsOnceAndItsPoolGoesWithTheScene) {
    // Two zombies of one model share its clips. If each spawn added the events again, the clips
    // would hold two and the callbacks would run twice.
    Spawn(RowSpec{}, 0, 100);
    Spawn(RowSpec{}, 0, 110);
    ASSERT_FALSE(ZombieSystem::Zombie1AnimationClips.empty());
    for (const auto& clip : ZombieSystem::Zombie1AnimationClips) {
        if (clip->name != "Zombie1StandUp" && clip->name != "Zombie1Hit") continue;
        ASSERT_EQ(clip->Events().size(), 1u) << clip->name;
        const auto& event = clip->Events().front();
        EXPECT_EQ(event.functionName, clip->name == "Zombie1Hit" ? "OnBeHitComplete" : "OnStandUpComplete");
        // The hit event comes at the very end of its clip, the stand-up event after a tenth: 0.5 s
        // for a clip of 5 s.
        EXPECT_FLOAT_EQ(event.time, clip->name == "Zombie1Hit" ? clip->length : 0.1f * clip->length);
    }

    // A pool hands out its copies made in advance first, then makes more; the scene's end
    // takes every zombie with it.
    engine::SceneObject* poolObject = world->Find("Zombie1ObjectPool");
    auto& pool = *poolObject->GetComponent<game::SceneAutoRestoreObjectPool>();
    const int idle = pool.IdleCount();
    // One more than the pool has idle, so the last has to be made new. With the two spawned above,
    // idle + 3 are active: 3 idle copies would give 6.
    for (int i = 0; i < idle + 1; ++i) Spawn(RowSpec{}, 0, 200.0f + i * 3);
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_EQ(pool.ActiveCount(), idle + 3);
    world->Destroy(poolObject);
    // The destruction is carried out in the frame, so the checks have to wait for it.
    Frames(1);
    EXPECT_FALSE(game::Zombie1Factory::Instance);
    EXPECT_EQ(world->Find("Zombie1ObjectPool"), nullptr);
    EXPECT_EQ(ZombieSystem::EventRefreshAttacked.Count(), 0u);
    // The list keeps its entries after the zombies are gone, but the references turn empty, so
    // each must be tested before use.
    for (const auto& z : ZombieSystem::AllZombies) EXPECT_FALSE(z);
}

TEST_F(ZombieTest, ACorpseSleepsOutOfTheFrameUntilAHitOrItsReuseGivesItWorkAgain) {
    // Keeps the runner made from this zombie further down on the standing kinds, so that it can
    // run at once without climbing out first.
    PlayerSystem::IsCompleteGuide = false;
    Zombie& zombie = SpawnInKind(RowSpec{}, 0, 30, Define::ZombieIdleState::Idle0);
    ZombieSystem::OnRefreshAttacked(&zombie, 100, false, Define::HeadShotType::Normal);
    // 4.17 s, longer than the wait of 3 s and the sinking that follows it.
    Frames(250);
    EXPECT_NEAR(At(zombie).y, -5.0f, 0.01f);
    EXPECT_TRUE(zombie.FrameHookAsleep()) << "a sunk corpse has nothing to do each frame";

    // Hit again, it is thrown: its frames run while it flies.
    ZombieSystem::OnRefreshAttacked(&zombie, 100, true, Define::HeadShotType::Normal);
    // The hit itself wakes the frame hook, before any frame has run; otherwise the throw would
    // never move.
    EXPECT_FALSE(zombie.FrameHookAsleep());
    // 6.67 s, longer than the flight, the lying and the sinking of a throw, which are over by 5.7
    // s.
    Frames(400);
    EXPECT_TRUE(zombie.FrameHookAsleep()) << "down again";

    // Taken again as a new zombie (as its pool does), it hunts from the next frame.
    zombie.Init(player, Row(Runner(), 8));
    zombie.ChooseIdleState(Define::ZombieIdleState::Idle0, Define::ZombieIdleState::Idle0 + 1);
    // The corpse lay below the road, so the new zombie is placed by hand. From here its point (0,
    // 0, 8) is about 28 away, inside its search range of 30.
    zombie.GetTransform().SetPosition({2, 0, 36});
    PlaceTarget(0, 0);
    Frames(1);
    EXPECT_FALSE(zombie.FrameHookAsleep());
    EXPECT_EQ(zombie.TargetPosition(), glm::vec3(0, 0, 8));
    EXPECT_TRUE(zombie.State() == State::Run0 || zombie.State() == State::Run1);
}
