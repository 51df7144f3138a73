// What makes a shot visible: tracers that fly to their zombie and come back to their pool,
// blood bursts that ride on a zombie for two seconds, rockets that explode once where they
// are after 0.4 s, the spinning decoration, and the two factories that hand tracers and
// bursts out of the shipped pools and clean up when the battle ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "game/core/define.h"
#include "game/core/player_system.h"
#include "game/player/bullet.h"
#include "game/player/bullet_factory.h"
#include "game/player/rotating_model.h"
#include "game/player/rpg_projectile.h"
#include "game/pool/scene_auto_restore_object_pool.h"
#include "game/world/bleed.h"
#include "game/world/bleed_factory.h"
#include "support/game_fixture.h"

using engine::Ref;
using engine::SceneObject;
using game::Bleed;
using game::BleedFactory;
using game::Bullet;
using game::BulletFactory;
using game::SceneAutoRestoreObjectPool;
using HeadShotType = game::Define::HeadShotType;

namespace {

// Frames of 1/32 s: exact in binary, so "more than 0.2 s" or "more than 2 s" falls on a
// known frame rather than on a rounding error.
constexpr double step = 1.0 / 32.0;

// Compares component by component, so a failure names the axis. These are EXPECT checks, so the
// test runs on after a mismatch. The reported location is inside this helper, which is why the
// loops below add a SCOPED_TRACE to tell which case was running.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The explosion copy: a root object (the sound of the same name lives under the AudioManager).
SceneObject* BombRoot(const engine::World& world) {
    // Looks at the world's roots alone. An object already marked for destruction counts as gone,
    // so a test can ask whether an explosion has ended without caring in which frame it is finally
    // removed.
    for (size_t i = 0; i < world.RootCount(); ++i)
        if (SceneObject* root = world.Root(i); root->Name() == "Bomb" && !root->IsDestroying()) return root;
    return nullptr;
}

// Receives the rocket's blast as the rig would.
struct BlastListener {
    // Keeps each call's position rather than a flag, so that the number of blasts and their places
    // can both be checked.
    std::vector<glm::vec3> blasts;
    void PlayerSystem_EventRPGAttackZombies(glm::vec3 position) { blasts.push_back(position); }
};

// Gives the tests factories in two ways: over a shipped pool, to check the shipped data, or over a
// pool whose sizes the test picks, to force reuse of a certain copy. Either way the factory is
// added to an object that already carries its pool component.
class ProjectilesTest : public testing_support::GameFixture {
protected:
    // A shipped pool object with its factory added, as the battle director makes them.
    template <class Factory>
    Factory& ShippedFactory(const std::string& poolName) {
        SceneObject* object = engine::InstantiateResource(*world, "Prefabs/ObjectPools/" + poolName);
        EXPECT_NE(object, nullptr) << poolName;
        return *object->AddComponent<Factory>();
    }
    // A pool of its own sizes over a shipped template, with its factory.
    template <class Factory>
    Factory& SmallFactory(const std::string& templatePath, int maxCount, int initCount) {
        // The components entry needs its extra pair of braces: the inner braces build one
        // component object and the outer ones wrap it in a one-element array.
        const nlohmann::json node = {{"name", "TestPool"},
                                     {"components",
                                      {{{"type", "SceneAutoRestoreObjectPool"},
                                        {"template", templatePath},
                                        {"parent", ""},
                                        {"maxCount", maxCount},
                                        {"initCount", initCount}}}}};
        return *engine::InstantiateNode(*world, node, nullptr, "test pool")->AddComponent<Factory>();
    }
    // A bare object with a transform stands in for a zombie, because the position is what tracers
    // and bursts take from it here.
    engine::Transform& Zombie(glm::vec3 position) {
        SceneObject* zombie = world->CreateObject("Zombie");
        zombie->GetTransform().SetPosition(position);
        return zombie->GetTransform();
    }
    void Steps(int count) { Frames(count, step); }
};

// ---- tracers ----

TEST_F(ProjectilesTest, ATracerStartsTwoUnitsUpTheRoadFacingTheZombiesHead) {
    auto& factory = ShippedFactory<BulletFactory>("BulletObjectPool");
    engine::Transform& zombie = Zombie({3, 0, 20});
    Bullet* bullet = factory.CreateBullet({0.5f, 1.2f, 4}, zombie);
    ASSERT_NE(bullet, nullptr);
    const engine::Transform& t = bullet->GetTransform();
    EXPECT_TRUE(bullet->Object().ActiveInHierarchy());
    // Only z changes from the muzzle: 4 + 2 = 6. Height and sideways position stay as they were
    // passed in.
    ExpectNear(t.Position(), {0.5f, 1.2f, 6});
    // The aim point is the zombie's position raised by 2.5 units, so a zombie standing at height 0
    // is aimed at height 2.5.
    ExpectNear(bullet->TargetZombie(), {3, 2.5f, 20});
    // The heading is measured from where the tracer starts, z = 6, and not from the muzzle at z =
    // 4. The two differ because the target lies to the side and higher.
    ExpectNear(t.Forward(), glm::normalize(glm::vec3(3, 2.5f, 20) - glm::vec3(0.5f, 1.2f, 6)));
    EXPECT_EQ(bullet->time, 0);
    EXPECT_FALSE(bullet->Restore());
    ASSERT_NE(bullet->Trail(), nullptr) << "the streak is what the player sees";
    EXPECT_EQ(factory.Pool()->ActiveCount(), 1);
}

TEST_F(ProjectilesTest, ATracerGoesBackOnceItIsPastItsZombieOrOlderThanAFifthOfASecond) {
    struct Case {
        const char* what;
        float zombieZ;
        int restoreFrame;  // the frame its Restore turns true
    };
    // It starts at z = 0 (two units past the muzzle) and flies 9.375 units a frame straight up
    // the road, to a target at the muzzle's height.
    const Case cases[] = {
        {"behind its start: back after its first move", -30, 1},
        {"close: past it after one move", 9, 1},
        {"further up the road", 30, 4},
        {"out of reach: 0.21875 s is the first frame past 0.2 s", 1000, 7},
    };
    // With 9.375 units a frame the cases work out like this. A zombie at 9 is passed by the first
    // move. One at 30 is still ahead after three moves (28.125) and passed by the fourth (37.5).
    // For the one at 1000 the age decides: six frames make 0.1875 s, seven make 0.21875 s. The
    // zombie at -30 is behind the tracer's z both before and after its first move.
    auto& factory = ShippedFactory<BulletFactory>("BulletObjectPool");
    SceneAutoRestoreObjectPool& pool = *factory.Pool();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Height -1.5 plus the 2.5 of the aim point gives 1, the muzzle's height, so the flight is
        // level and its whole length lies along z.
        engine::Transform& zombie = Zombie({0, -1.5f, c.zombieZ});
        Bullet* bullet = factory.CreateBullet({0, 1, -2}, zombie);
        ASSERT_TRUE(bullet && bullet->Trail());
        // Read after the tracer was handed out, so its return must add exactly one to this count.
        const int idleBefore = pool.IdleCount();
        const glm::vec3 start = bullet->GetTransform().Position();
        const glm::vec3 heading = bullet->GetTransform().Forward();
        // Runs up to the frame before the expected one. With a restoreFrame of 1 the loop does
        // nothing, because the first move already ends the flight.
        for (int frame = 1; frame < c.restoreFrame; ++frame) {
            Steps(1);
            ASSERT_FALSE(bullet->Restore()) << "frame " << frame;
        }
        // A tracer that ends on its first frame has not moved yet at this point, so there is no
        // streak to ask for.
        if (c.restoreFrame > 1) {
            EXPECT_FALSE(bullet->Trail()->Points().empty()) << "a streak while it flies";
        }
        Steps(1);
        EXPECT_TRUE(bullet->Restore());
        EXPECT_FLOAT_EQ(bullet->time, static_cast<float>(c.restoreFrame * step));
        // The last frame's move counts in full, even though that same frame ends the flight: seven
        // frames make 300 * 7 / 32 = 65.625 units.
        ExpectNear(bullet->GetTransform().Position(), start + heading * (300.0f * c.restoreFrame * static_cast<float>(step)));
        // The flight's points are gone; at most the one the trail took where it stands now.
        const auto& points = bullet->Trail()->Points();
        ASSERT_LE(points.size(), 1u);
        for (const auto& p : points) ExpectNear(p.position, bullet->GetTransform().Position());
        EXPECT_TRUE(bullet->Object().ActiveSelf()) << "still out until the pool's next check";

        // Taken between the frame that ends the flight and the one that returns the copy. Had the
        // tracer flown on while waiting for the pool, it would be 9.375 units further by the check
        // below.
        const glm::vec3 whereItStopped = bullet->GetTransform().Position();
        Steps(1);
        EXPECT_FALSE(bullet->Object().ActiveSelf()) << "back in the pool";
        EXPECT_EQ(pool.IdleCount(), idleBefore + 1);
        EXPECT_EQ(pool.ActiveCount(), 0);
        ExpectNear(bullet->GetTransform().Position(), whereItStopped);
        world->Destroy(&zombie.Object());
    }
}

TEST_F(ProjectilesTest, AReusedTracerLeavesNothingOfItsLastFlightBehind) {
    // A pool of one copy makes the second shot reuse the first tracer, which is what this test
    // depends on.
    auto& factory = SmallFactory<BulletFactory>("Prefabs/Effects/Bullet", 1, 1);
    Bullet* first = factory.CreateBullet({0, 1, 0}, Zombie({-4, 0, 40}));
    // Ten frames are enough whatever ends the flight: the age limit alone falls on frame 7, and
    // the pool takes the copy back one frame later.
    Steps(10);  // out of time and handed back
    ASSERT_FALSE(first->Object().ActiveSelf());
    // This has to hold before the reuse. If the trail were empty already, finding it empty after
    // the second shot would prove nothing about clearing it.
    ASSERT_FALSE(first->Trail()->Points().empty()) << "the trail took a last point as the flight ended";

    Bullet* again = factory.CreateBullet({2, 1, 5}, Zombie({6, 0, 60}));
    ASSERT_EQ(again, first) << "the one idle copy";
    EXPECT_TRUE(again->Trail()->Points().empty()) << "no streak reaching back to where the last flight ended";
    EXPECT_EQ(again->time, 0);
    EXPECT_FALSE(again->Restore());
    Steps(1);
    // The second flight starts at z = 5 + 2 = 7. The strict comparison means that not even the
    // starting point is in the streak, only places reached after the first move.
    for (const auto& p : again->Trail()->Points()) EXPECT_GT(p.position.z, 7.0f);
}

TEST_F(ProjectilesTest, CheckRestoreHandsATracerBackEarly) {
    auto& factory = ShippedFactory<BulletFactory>("BulletObjectPool");
    Bullet* bullet = factory.CreateBullet({0, 1, 0}, Zombie({0, 0, 100}));
    // The zombie is 98 units beyond the start and one frame covers less than ten, so neither
    // distance nor age can end the flight this early. The early return is due to this call alone.
    bullet->CheckRestore();
    EXPECT_TRUE(bullet->Restore());
    Steps(1);
    EXPECT_FALSE(bullet->Object().ActiveSelf());
}

// ---- blood bursts ----

TEST_F(ProjectilesTest, ABurstRidesOnItsZombieForTwoSecondsThenGoesBack) {
    enum class Then { Stands, Walks, IsDestroyed };
    for (Then then : {Then::Stands, Then::Walks, Then::IsDestroyed}) {
        SCOPED_TRACE(static_cast<int>(then));
        // Each round builds its own pool with two copies made ahead, so the idle count at the end
        // has a known value.
        auto& factory = SmallFactory<BleedFactory>("Prefabs/Effects/Bleed", 4, 2);
        engine::Transform& zombie = Zombie({1, 0, 12});
        Bleed* bleed = factory.CreateBleed(zombie, HeadShotType::Normal);
        ASSERT_NE(bleed, nullptr);
        EXPECT_EQ(bleed->Zombie(), &zombie);
        // A body hit gets a random offset, so the test reads the one that was drawn and expects
        // the burst to keep it for its whole life.
        const glm::vec3 deviation = bleed->Deviation();
        glm::vec3 last = zombie.Position() + deviation;
        for (int frame = 1; frame <= 64; ++frame) {  // 2 s exactly: not yet more than 2
            // A zombie destroyed in this frame is still there to follow until the frame ends.
            if (then != Then::IsDestroyed || frame <= 20) {
                if (then == Then::Walks) zombie.Translate({0.05f, 0, -0.1f});
                if (then == Then::IsDestroyed && frame == 20) world->Destroy(&zombie.Object());
                // Computed after this frame's walk and before the step, so the burst has to reach
                // the zombie's new place in the same frame, not one frame behind. Once the zombie
                // is gone this value is no longer updated, and the burst must stay at the last
                // place it followed to.
                last = zombie.Position() + deviation;
            }
            Steps(1);
            ASSERT_FALSE(bleed->Restore()) << "frame " << frame;
            ASSERT_TRUE(bleed->Object().ActiveSelf());
            ExpectNear(bleed->GetTransform().Position(), last);
        }
        // The burst must report no zombie once it has been destroyed, rather than keep a pointer
        // to a transform that no longer exists.
        if (then == Then::IsDestroyed) {
            EXPECT_EQ(bleed->Zombie(), nullptr);
        }
        // Frame 65 brings the age to 2.03125 s, the first value above 2. This step turns Restore
        // true, and the next one lets the pool put the copy away.
        Steps(1);
        EXPECT_TRUE(bleed->Restore());
        Steps(1);
        EXPECT_FALSE(bleed->Object().ActiveSelf());
        EXPECT_EQ(factory.Pool()->ActiveCount(), 0);
        EXPECT_EQ(factory.Pool()->IdleCount(), 2);
        // Removes this round's factory and pool before the next round makes its own. The step lets
        // the destruction finish.
        world->Destroy(&factory.Object());
        Steps(1);
    }
}

TEST_F(ProjectilesTest, AHeadShotSpraysFromTheHeadAndOtherHitsBleedFromTheBody) {
    auto& factory = ShippedFactory<BleedFactory>("BleedObjectPool");
    engine::Transform& zombie = Zombie({-1, 0, 9});
    for (int type : {HeadShotType::Normal, HeadShotType::HeadShot, HeadShotType::Car, HeadShotType::Bomb,
                     HeadShotType::Dagger}) {
        SCOPED_TRACE(type);
        Bleed* bleed = factory.CreateBleed(zombie, type);
        ASSERT_NE(bleed, nullptr);
        ASSERT_TRUE(bleed->headShot && bleed->bleed);
        const bool head = type == HeadShotType::HeadShot;
        const glm::vec3 d = bleed->Deviation();
        if (head) {
            // Compared exactly, because the head offset is fixed. For other hits x and y are drawn
            // from a range, so only their bounds can be checked.
            EXPECT_EQ(d, glm::vec3(0, 2.25f, 0));
        } else {
            EXPECT_GE(d.x, -0.5f);
            EXPECT_LE(d.x, 0.5f);
            EXPECT_GE(d.y, 1.2f);
            EXPECT_LE(d.y, 1.8f);
            EXPECT_EQ(d.z, 0);
        }
        // Each burst carries both effects, and the hit type decides which one is shown. Checking
        // the hidden one too catches a burst that plays both, or a reused copy that still shows
        // the effect of its last use.
        engine::ParticleSystem& shown = head ? *bleed->headShot : *bleed->bleed;
        engine::ParticleSystem& hidden = head ? *bleed->bleed : *bleed->headShot;
        EXPECT_TRUE(shown.Object().ActiveInHierarchy());
        EXPECT_TRUE(shown.IsPlaying());
        EXPECT_FALSE(hidden.Object().ActiveSelf());
        // Its first drops leave from the wound, not from where the pool kept the burst.
        ASSERT_FALSE(shown.Particles().empty());
        for (const engine::Particle& p : shown.Particles()) ExpectNear(p.position, zombie.Position() + d);
        // On creation the burst stands 2 units above the zombie, while its particles already leave
        // from the wound. Its first frame moves it to the wound itself, for a head shot from
        // height 2 to 2.25.
        ExpectNear(bleed->GetTransform().Position(), zombie.Position() + glm::vec3(0, 2, 0));
        Steps(1);
        ExpectNear(bleed->GetTransform().Position(), zombie.Position() + d);
    }
}

TEST_F(ProjectilesTest, BodyHitsSpreadOverTheWholeRangeAroundTheBody) {
    auto& factory = ShippedFactory<BleedFactory>("BleedObjectPool");
    engine::Transform& zombie = Zombie({0, 0, 0});
    // Both start outside the range on the far side, so the first draw replaces them.
    glm::vec2 low(10), high(-10);
    // If the draws are even over the range, the chance that 300 of them all miss the outermost
    // 0.05 of x is 0.95 to the power 300, about 2 in 10 million, and far less for the narrower y
    // range. No frame runs inside the loop, so none of the bursts goes back and the pool has to
    // supply all 300.
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 d = factory.CreateBleed(zombie, HeadShotType::Normal)->Deviation();
        low = glm::min(low, glm::vec2(d.x, d.y));
        high = glm::max(high, glm::vec2(d.x, d.y));
    }
    EXPECT_GE(low.x, -0.5f);
    EXPECT_LT(low.x, -0.45f);
    EXPECT_LE(high.x, 0.5f);
    EXPECT_GT(high.x, 0.45f);
    EXPECT_GE(low.y, 1.2f);
    EXPECT_LT(low.y, 1.25f);
    EXPECT_LE(high.y, 1.8f);
    EXPECT_GT(high.y, 1.75f);
}

TEST_F(ProjectilesTest, ABurstPlaysItsEffectAfreshEachTimeItIsUsed) {
    auto& factory = SmallFactory<BleedFactory>("Prefabs/Effects/Bleed", 1, 1);
    engine::Transform& zombie = Zombie({0, 0, 10});
    Bleed* first = factory.CreateBleed(zombie, HeadShotType::HeadShot);
    SceneObject* drop = first->headShot->Object().Find("Drops/Drop1");
    ASSERT_NE(drop, nullptr) << "the head shot's drops";
    // The particles are there as soon as the burst is made, before a frame has run. Their number
    // is kept as the measure for later uses: a larger one would mean leftovers, a smaller one an
    // effect that did not restart fully.
    const size_t sprayed = first->headShot->Particles().size();
    ASSERT_GT(sprayed, 0u);
    // A drop can vanish in two ways, by being inactive or by being scaled to nothing, so both are
    // asked.
    auto dropShows = [&] { return drop->ActiveInHierarchy() && drop->GetTransform().LocalScale().x > 0; };
    Steps(1);
    EXPECT_TRUE(dropShows());
    // Together with the step above this makes 31 frames, or 0.96875 s. The effect has to be over
    // here, or seeing it again later would not show that it was restarted.
    Steps(30);
    ASSERT_FALSE(dropShows()) << "the drops are done within a second";
    ASSERT_TRUE(first->headShot->Particles().empty());

    // Handed back and taken again: the one idle copy.
    first->CheckRestore();
    Steps(1);
    ASSERT_FALSE(first->Object().ActiveSelf());
    Bleed* again = factory.CreateBleed(zombie, HeadShotType::HeadShot);
    ASSERT_EQ(again, first);
    EXPECT_EQ(again->time, 0);
    EXPECT_FALSE(again->Restore());
    EXPECT_EQ(again->headShot->Particles().size(), sprayed) << "one burst, nothing left from the last use";
    Steps(1);
    EXPECT_TRUE(dropShows());

    // Started again while it is still out, on a zombie hit twice.
    Steps(30);
    ASSERT_FALSE(dropShows());
    // Calls Init directly on a copy that never went back to the pool. Its objects have stayed
    // active, so the effect cannot rely on being switched on to start its drops from the
    // beginning.
    again->Init(zombie, HeadShotType::HeadShot);
    EXPECT_EQ(again->headShot->Particles().size(), sprayed);
    Steps(1);
    EXPECT_TRUE(dropShows()) << "an effect already shown plays its drops again";
}

TEST_F(ProjectilesTest, TheShippedBurstsPlayOnlyWhenABurstIsMadeAndAreDoneBeforeItGoesBack) {
    SceneObject* burst = engine::InstantiateResource(*world, "Prefabs/Effects/Bleed");
    ASSERT_NE(burst, nullptr);
    for (const char* child : {"HeadShot", "Bleed"}) {
        SCOPED_TRACE(child);
        auto* effect = burst->Find<engine::ParticleSystem>(child);
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->looping);
        EXPECT_FALSE(effect->IsPlaying()) << "shown by Bleed, not on waking";
        // The longest a particle can last: released at the very end of the duration and given the
        // longest random lifetime. With made-up values of 0.5 s lifetime, 0.2 randomness and 1 s
        // duration that is 0.5 * 1.2 + 1 = 1.6 s, which would fit within the 2 s.
        EXPECT_LT(effect->startLifetime * (1 + effect->randomness) + effect->duration, Bleed::LifeTime)
            << "its drops are gone before the burst goes back";
        auto* drops = effect->Object().Find<engine::Animator>("Drops");
        ASSERT_NE(drops, nullptr);
        // Exactly one clip is required, because the length check below looks at the first one
        // alone.
        ASSERT_EQ(drops->Clips().size(), 1u);
        EXPECT_LT(drops->Clips()[0]->length, Bleed::LifeTime);
    }
}

// ---- rockets ----

TEST_F(ProjectilesTest, ARocketExplodesOnceOnTheFirstFramePastItsTime) {
    struct Case {
        const char* what;
        double frameSeconds;
        int explodeFrame;
        float distance;  // from its start, along the road
    };
    // The rocket moves 50 units a second and explodes on the first frame that brings it past 0.4
    // s, with that frame's move included. At 1/32 s, twelve frames give 0.375 s and thirteen give
    // 0.40625 s, so 20.3125 units. At 0.25 s the second frame reaches 0.5 s and 25 units. At 1/3 s
    // it takes two frames as well, and 33.3 units.
    const Case cases[] = {
        {"short frames: 0.40625 s", step, 13, 50 * 13 * static_cast<float>(step)},
        {"long frames: later and further", 0.25, 2, 25.0f},
        {"one very long frame", 1.0 / 3.0, 2, 50.0f * 2 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlastListener listener;
        // The event is static and is given a pointer to a local listener, so the matching
        // Unsubscribe must run before this round ends.
        game::PlayerSystem::EventRPGAttackZombies.Subscribe(&listener,
                                                            &BlastListener::PlayerSystem_EventRPGAttackZombies);
        SceneObject* rocket = engine::InstantiateResource(*world, "Prefabs/Models/RPGProjectile");
        ASSERT_NE(rocket, nullptr);
        // The scale shrinks the model but must not shrink the flight: the expected distances are
        // in world units.
        rocket->GetTransform().SetLocalScale(glm::vec3(0.15f));
        auto* projectile = rocket->AddComponent<game::RPGProjectile>();
        const glm::vec3 start(-1, 1.4f, 5);
        projectile->Init(start);
        ExpectNear(rocket->GetTransform().Position(), start);

        for (int frame = 1; frame < c.explodeFrame; ++frame) Frames(1, c.frameSeconds);
        EXPECT_TRUE(listener.blasts.empty());
        EXPECT_EQ(BombRoot(*world), nullptr);
        EXPECT_TRUE(rocket->ActiveSelf());

        Frames(1, c.frameSeconds);
        const glm::vec3 blastAt = start + glm::vec3(0, 0, c.distance);
        ASSERT_EQ(listener.blasts.size(), 1u);
        ExpectNear(listener.blasts[0], blastAt);
        SceneObject* bomb = BombRoot(*world);
        ASSERT_NE(bomb, nullptr) << "the explosion";
        ExpectNear(bomb->GetTransform().Position(), blastAt);
        // Its effects burst out of the blast, not from where a copy is first made.
        for (engine::ParticleSystem* effect : bomb->GetComponentsInChildren<engine::ParticleSystem>()) {
            ASSERT_FALSE(effect->Particles().empty()) << effect->Object().Name();
            // The blast lies more than 25 units from the world's origin in each case, so particles
            // left around the origin would fail this bound of 10, while the normal spread of the
            // explosion passes.
            for (const engine::Particle& p : effect->Particles()) EXPECT_LT(glm::distance(p.position, blastAt), 10.0f);
        }
        EXPECT_NE(world->Find("AudioManager/Bomb"), nullptr) << "its sound";
        // The rocket is switched off, not destroyed, so its position can still be read and the
        // test has to destroy it itself at the end.
        EXPECT_FALSE(rocket->ActiveSelf());
        ExpectNear(rocket->GetTransform().Position(), blastAt);

        Frames(4, c.frameSeconds);
        EXPECT_EQ(listener.blasts.size(), 1u) << "it explodes once";
        // Being inactive would be enough to keep it quiet during the four frames above. Switching
        // it on again shows that the rocket itself remembers having exploded, though its age is
        // still past the limit.
        rocket->SetActive(true);
        Frames(1, c.frameSeconds);
        EXPECT_EQ(listener.blasts.size(), 1u) << "not even if it is shown again";
        game::PlayerSystem::EventRPGAttackZombies.Unsubscribe(&listener,
                                                              &BlastListener::PlayerSystem_EventRPGAttackZombies);
        // Twenty frames of 0.25 s give the explosion 5 s to end. It has to be gone before the next
        // round, or BombRoot would find the old one there.
        Frames(20, 0.25);  // the explosion removes itself
        EXPECT_EQ(BombRoot(*world), nullptr);
        world->Destroy(rocket);
        Frames(1);
    }
}

TEST_F(ProjectilesTest, TheRocketFliesTheWayItsModelFacesTrailingSmokeFromItsPath) {
    SceneObject* rocket = engine::InstantiateResource(*world, "Prefabs/Models/RPGProjectile");
    ASSERT_NE(rocket, nullptr);
    SceneObject* nose = rocket->Find("Fuse");
    SceneObject* tail = rocket->Find("Exhaust");
    ASSERT_TRUE(nose && tail);
    // A positive difference means the nose is ahead of the tail along the model's own z axis.
    // Scaled by 0.15, the bounds of 6 and 7.5 become 0.9 and 1.125 units.
    const float length = nose->GetTransform().LocalPosition().z - tail->GetTransform().LocalPosition().z;
    EXPECT_GT(length, 6) << "nose up the road, about a metre long once the rig scales it to 0.15";
    EXPECT_LT(length, 7.5f);
    Steps(1);  // made, and a frame passes before it is launched far from there
    // A quarter turn about y points the model along x. Init must keep this rotation and set the
    // position alone, so the flight is expected along x with y and z unchanged.
    rocket->GetTransform().SetEulerAngles({0, 90, 0});
    rocket->AddComponent<game::RPGProjectile>()->Init({0, 1, 30});
    // Eight frames are 0.25 s, which gives 12.5 units at 50 units a second and ends well before
    // the explosion at 0.4 s.
    Steps(8);
    ExpectNear(rocket->GetTransform().Position(), {12.5f, 1, 30});
    const auto effects = rocket->GetComponentsInChildren<engine::ParticleSystem>();
    ASSERT_FALSE(effects.empty());
    for (engine::ParticleSystem* effect : effects) {
        EXPECT_FALSE(effect->Particles().empty()) << "flame and smoke while it flies";
        for (const engine::Particle& p : effect->Particles()) EXPECT_NEAR(p.position.z, 30, 3) << "on its way, not where it was made";
    }
    auto* trail = rocket->GetComponentInChildren<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    // The path runs along x, so z stays at 30 for the whole trail and the tolerance can be tight.
    // A point taken before the launch would stand out at once.
    for (const engine::TrailPoint& p : trail->Points()) EXPECT_NEAR(p.position.z, 30, 0.01);
}

// ---- the spinning decoration ----

TEST_F(ProjectilesTest, ARotatingModelTurnsAboutItsVerticalAxisAtItsSpeed) {
    struct Case {
        const char* what;
        nlohmann::json fields;
        int frames;
        float degrees;
    };
    // The angle is speed times time, taken modulo a full turn: 200 * 0.25 = 50, 90 * 5 = 450 which
    // is 90, and -45 * 0.5 = -22.5 which is 337.5.
    const Case cases[] = {
        {"200 degrees a second unless told", nlohmann::json::object(), 8, 50},
        {"its template's speed", {{"speed", 90}}, 32, 90},
        {"past a full turn", {{"speed", 90}}, 160, 90},
        {"backwards", {{"speed", -45}}, 16, 337.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json component = {{"type", "RotatingModel"}};
        component.update(c.fields);
        // The tilted starting rotation is there to be replaced: the expected pose has no trace of
        // the 20, 30 and 40 degrees, so the model sets its angle from its time instead of adding
        // to what it had. The component list is spelled out with json::array because bare braces
        // around a single json value can be taken as a copy of it.
        const nlohmann::json node = {{"name", "Pickup"},
                                     {"rotation", {20, 30, 40}},
                                     {"components", nlohmann::json::array({component})}};
        SceneObject* pickup = engine::InstantiateNode(*world, node, nullptr, "test pickup");
        Steps(c.frames);
        EXPECT_FLOAT_EQ(pickup->GetComponent<game::RotatingModel>()->time, static_cast<float>(c.frames * step));
        const glm::quat expected = engine::Transform::QuatFromEuler({0, c.degrees, 0});
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(pickup->GetTransform().LocalRotation(), expected)), 1.0f, 1e-5f)
            << "turned about y only, from its template's pose to " << c.degrees << " degrees";
        world->Destroy(pickup);
    }

    // Several at once, at other speeds or started later, each stand at their own angle.
    auto make = [&](float speed) {
        const nlohmann::json node = {{"name", "Pickup"}, {"components", {{{"type", "RotatingModel"}, {"speed", speed}}}}};
        return engine::InstantiateNode(*world, node, nullptr, "test pickup");
    };
    SceneObject* slow = make(90);
    SceneObject* back = make(-45);
    // The first two run for 32 frames in total and the later two for 16. At the same speed of 90
    // the early one must stand at 90 degrees and the late ones at 45, which a time shared between
    // the models would get wrong.
    Steps(16);
    SceneObject* late = make(90);
    SceneObject* sameAsSlow = make(90);
    Steps(16);
    auto yaw = [](SceneObject* o) { return engine::Transform::EulerFromQuat(o->GetTransform().LocalRotation()).y; };
    // Compares rotations rather than yaw numbers, since -45 and 315 degrees are the same pose. The
    // yaw is read just for the failure message.
    auto expectYaw = [&](SceneObject* o, float degrees) {
        const glm::quat expected = engine::Transform::QuatFromEuler({0, degrees, 0});
        EXPECT_NEAR(std::abs(glm::dot(o->GetTransform().LocalRotation(), expected)), 1.0f, 1e-5f) << yaw(o);
    };
    const float second = static_cast<float>(32 * step);
    expectYaw(slow, 90 * second);
    expectYaw(back, -45 * second);
    expectYaw(late, 45 * second);
    expectYaw(sameAsSlow, 45 * second);
}

// ---- the factories ----

TEST_F(ProjectilesTest, EachFactoryIsTheBattlesOneUntilItGoes) {
    auto& bullets = ShippedFactory<BulletFactory>("BulletObjectPool");
    auto& bleeds = ShippedFactory<BleedFactory>("BleedObjectPool");
    EXPECT_EQ(BulletFactory::Instance.Get(), &bullets);
    EXPECT_EQ(BleedFactory::Instance.Get(), &bleeds);

    // A newer one (the next battle's) is not emptied by the older one going.
    auto& nextBullets = ShippedFactory<BulletFactory>("BulletObjectPool");
    auto& nextBleeds = ShippedFactory<BleedFactory>("BleedObjectPool");
    world->Destroy(&bullets.Object());
    world->Destroy(&bleeds.Object());
    Steps(1);
    EXPECT_EQ(BulletFactory::Instance.Get(), &nextBullets);
    EXPECT_EQ(BleedFactory::Instance.Get(), &nextBleeds);

    world->Destroy(&nextBullets.Object());
    world->Destroy(&nextBleeds.Object());
    Steps(1);
    EXPECT_FALSE(BulletFactory::Instance);
    EXPECT_FALSE(BleedFactory::Instance);
}

TEST_F(ProjectilesTest, TheTracerFactoryGoingStopsEveryTweenWhereItIsAndClearsItsPool) {
    auto& factory = ShippedFactory<BulletFactory>("BulletObjectPool");
    SceneObject& poolObject = factory.Object();
    // The Ref reads as null once the tracer is destroyed, so it can be asked safely after the copy
    // has gone.
    Ref<SceneObject> flying(&factory.CreateBullet({0, 1, 0}, Zombie({0, 0, 90}))->Object());
    SceneObject* panel = world->CreateObject("GamePanel");
    SceneObject* gun = world->CreateObject("Gun");
    engine::Tween slide = engine::tween::LocalMoveX(panel->GetTransform(), 100, 1.0f);
    float recoil = 0;
    engine::Tween kick = engine::tween::Float(*world, [&] { return recoil; }, [&](float v) { recoil = v; }, 10, 1.0f);
    // Ties the second tween to a component on another object that has nothing to do with the
    // factory. That it stops too shows that the factory ends the tweens of the whole world, not
    // just its own.
    kick.SetOwner(*gun->AddComponent<game::RotatingModel>());
    bool completed = false;
    slide.OnComplete([&] { completed = true; });
    Steps(8);
    ASSERT_TRUE(slide.IsActive() && kick.IsActive());

    world->Destroy(&factory);  // the factory alone: its pool stays to be looked at
    Steps(1);
    EXPECT_FALSE(slide.IsActive());
    EXPECT_FALSE(kick.IsActive());
    EXPECT_FALSE(completed) << "stopped, not completed";
    const float slideStopped = panel->GetTransform().LocalPosition().x;
    const float kickStopped = recoil;
    // A quarter of the one-second slide has run, so the panel has to stand somewhere in between:
    // neither put back to 0 nor jumped to its end at 100.
    EXPECT_GT(slideStopped, 0);
    EXPECT_LT(slideStopped, 100);
    // Forty frames are 1.25 s, longer than the 0.75 s the tweens had left, so one that had merely
    // been paused for a moment would show up here.
    Steps(40);
    EXPECT_EQ(panel->GetTransform().LocalPosition().x, slideStopped);
    EXPECT_EQ(recoil, kickStopped);
    EXPECT_EQ(engine::tween::ActiveCount(*world), 0);

    EXPECT_FALSE(flying) << "handed out copies go too";
    size_t copiesLeft = 0;
    // A copy marked for destruction may still hang under the pool object, so those are left out of
    // the count.
    for (size_t i = 0; i < poolObject.ChildCount(); ++i) copiesLeft += !poolObject.Child(i)->IsDestroying();
    EXPECT_EQ(copiesLeft, 0u);
    EXPECT_FALSE(BulletFactory::Instance);
}

TEST_F(ProjectilesTest, TheBurstFactoryGoingClearsItsPoolAndLeavesTweensAlone) {
    auto& factory = ShippedFactory<BleedFactory>("BleedObjectPool");
    SceneObject& poolObject = factory.Object();
    Ref<SceneObject> burst(&factory.CreateBleed(Zombie({0, 0, 5}), HeadShotType::Normal)->Object());
    SceneObject* panel = world->CreateObject("GamePanel");
    engine::Tween slide = engine::tween::LocalMoveX(panel->GetTransform(), 100, 1.0f);
    world->Destroy(&factory);
    // Two frames are a small part of the one-second slide, so it can be inactive below only if
    // something stopped it.
    Steps(2);
    EXPECT_TRUE(slide.IsActive());
    EXPECT_FALSE(burst);
    EXPECT_EQ(poolObject.ChildCount(), 0u);
    EXPECT_FALSE(BleedFactory::Instance);
}

TEST_F(ProjectilesTest, AFactoryWithNothingToTakeFromMakesNothingAndSaysSo) {
    engine::Transform& zombie = Zombie({0, 0, 10});
    {
        SCOPED_TRACE("no pool on its object");
        engine::LogCapture log;
        SceneObject* object = world->CreateObject("BulletObjectPool");
        auto* bullets = object->AddComponent<BulletFactory>();
        auto* bleeds = object->AddComponent<BleedFactory>();
        // Asks three times so that a message repeated for each shot would raise the error count to
        // six. The expected two are one from each factory.
        for (int shot = 0; shot < 3; ++shot) {
            EXPECT_EQ(bullets->CreateBullet({0, 1, 0}, zombie), nullptr);
            EXPECT_EQ(bleeds->CreateBleed(zombie, HeadShotType::HeadShot), nullptr);
        }
        EXPECT_EQ(log.ErrorCount(), 2) << log.Text() << "once each, not once a shot";
        EXPECT_TRUE(log.Contains("BulletFactory on 'BulletObjectPool'")) << log.Text();
        EXPECT_TRUE(log.Contains("BleedFactory on 'BulletObjectPool'")) << log.Text();
        world->Destroy(object);
        Steps(1);
    }
    {
        SCOPED_TRACE("a pool with no template to copy");
        engine::LogCapture log;
        // With initCount 0 no copy is made ahead, so the missing template matters when the first
        // shot asks for one.
        auto& bullets = SmallFactory<BulletFactory>("Prefabs/Effects/NoSuchTracer", 2, 0);
        auto& bleeds = SmallFactory<BleedFactory>("Prefabs/Effects/NoSuchBurst", 2, 0);
        EXPECT_EQ(bullets.CreateBullet({0, 1, 0}, zombie), nullptr);
        EXPECT_EQ(bleeds.CreateBleed(zombie, HeadShotType::Normal), nullptr);
        EXPECT_EQ(bullets.Pool()->ActiveCount(), 0) << "the empty hand-out went straight back";
        EXPECT_EQ(bleeds.Pool()->ActiveCount(), 0);
        EXPECT_TRUE(log.Contains("Prefabs/Effects/NoSuchTracer")) << log.Text();
        Steps(2);
    }
}

TEST_F(ProjectilesTest, TheShippedPoolsCopyTheTracerAndTheBurst) {
    auto& bullets = ShippedFactory<BulletFactory>("BulletObjectPool");
    auto& bleeds = ShippedFactory<BleedFactory>("BleedObjectPool");
    Bullet* bullet = bullets.CreateBullet({0, 1, 0}, Zombie({0, 0, 30}));
    Bleed* bleed = bleeds.CreateBleed(Zombie({0, 0, 30}), HeadShotType::Normal);
    ASSERT_TRUE(bullet && bleed);
    EXPECT_EQ(bullet->Object().Name(), "Bullet");
    EXPECT_EQ(bleed->Object().Name(), "Bleed");
    EXPECT_EQ(bullet->Object().GetComponents<Bullet>().size(), 1u) << "the template's own, none added";
    EXPECT_EQ(bleed->Object().GetComponents<Bleed>().size(), 1u);
    EXPECT_NE(bullet->Object().GetComponentInChildren<engine::MeshRenderer>(), nullptr) << "its bright core";
    // A machine gun at ten shots a second never makes a tracer or a burst in the middle of a
    // battle: the copies made ahead cover what is out at once.
    for (int shot = 0; shot < 120; ++shot) {
        if (shot % 3 == 0) {
            bullets.CreateBullet({0, 1, 0}, Zombie({0, 0, 40}));
            bleeds.CreateBleed(Zombie({0, 0, 40}), HeadShotType::Normal);
        }
        Frames(2);
    }
    // Copies out and copies idle together are all the pool holds, so a total above initCount would
    // mean that one had to be made during the shooting.
    EXPECT_LE(bullets.Pool()->ActiveCount() + bullets.Pool()->IdleCount(), bullets.Pool()->initCount);
    EXPECT_LE(bleeds.Pool()->ActiveCount() + bleeds.Pool()->IdleCount(), bleeds.Pool()->initCount);
}

}  // namespace
