// Particles and trails: the simulated state the renderer will draw.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/scene/world.h"

using engine::ParticleSystem;
using engine::TrailRenderer;

// Drives one emitter by frame counts. A burst of 12 with duration 0.2 s and lifetime 0.5 s is
// checked at 15 frames (0.25 s: emission over, particles alive) and again at 35 frames (0.58 s:
// all gone).
TEST(ParticleTest, BurstLivesItsLifetimeStopEndsEmissionAndActivationReplays) {
    engine::World world;
    engine::SceneObject* muzzle = world.CreateObject("Muzzle");
    // Inactive before the component is added, so the fields below are set before play on awake can
    // read them.
    muzzle->SetActive(false);
    auto* sparks = muzzle->AddComponent<ParticleSystem>();
    sparks->burstCount = 12;
    sparks->startLifetime = 0.5f;
    // No randomness, so each particle gets the same lifetime and the frame counts below are exact.
    sparks->randomness = 0;
    sparks->duration = 0.2f;
    EXPECT_FALSE(sparks->IsPlaying()) << "nothing while inactive";

    // The burst comes out inside this call: the next line counts 12 before a frame has run.
    muzzle->SetActive(true);  // play on awake
    EXPECT_EQ(sparks->Particles().size(), 12u);
    const float startZ = sparks->Particles()[0].position.z;
    for (int i = 0; i < 15; ++i) world.RunFrame(1.0 / 60);
    EXPECT_FALSE(sparks->IsEmitting()) << "a one-shot system stops after its duration";
    EXPECT_EQ(sparks->Particles().size(), 12u);
    EXPECT_GT(sparks->Particles()[0].position.z, startZ) << "they fly along the forward axis";
    for (int i = 0; i < 20; ++i) world.RunFrame(1.0 / 60);
    EXPECT_TRUE(sparks->Particles().empty()) << "gone after their lifetime";
    EXPECT_FALSE(sparks->IsAlive());

    auto* smoke = muzzle->AddComponent<ParticleSystem>();
    smoke->looping = true;
    smoke->burstCount = 0;
    // 30 a second for 60 frames of 1/60 s gives 30 particles. The lifetime of 10 s outlasts both
    // one-second runs, so a change in the count can only come from emission or clearing.
    smoke->emissionRate = 30;
    smoke->startLifetime = 10;
    for (int i = 0; i < 60; ++i) world.RunFrame(1.0 / 60);
    EXPECT_NEAR(static_cast<int>(smoke->Particles().size()), 30, 1);
    smoke->Stop();
    for (int i = 0; i < 60; ++i) world.RunFrame(1.0 / 60);
    EXPECT_NEAR(static_cast<int>(smoke->Particles().size()), 30, 1) << "stopping keeps what is out";
    // Passing true also removes the living particles, at once and without a frame.
    smoke->Stop(true);
    EXPECT_TRUE(smoke->Particles().empty());
}

// Particles of different ages in one system: the old ones go when their time is up, the
// others keep their order and carry on moving, falling and fading.
TEST(ParticleTest, TheOldestGoFirstAndTheRestMoveOnAndFade) {
    engine::World world;
    engine::SceneObject* blood = world.CreateObject("Blood");
    blood->SetActive(false);
    auto* spray = blood->AddComponent<ParticleSystem>();
    // Only the Emit calls below make particles, so both batches have known ages.
    spray->playOnAwake = false;
    spray->randomness = 0;
    spray->coneAngle = 0;
    spray->startSpeed = 6;
    spray->startLifetime = 0.5f;
    spray->gravity = 1;
    spray->startColor = {1, 0, 0, 1};
    spray->endColor = {1, 0, 0, 0};
    blood->SetActive(true);
    spray->Emit(3);
    for (int i = 0; i < 15; ++i) world.RunFrame(1.0 / 60);
    spray->Emit(2);  // a quarter of a second younger
    ASSERT_EQ(spray->Particles().size(), 5u);
    // 15 + 16 = 31 frames, or 0.517 s, puts the first batch just past 0.5 s. The second is at 16
    // frames, 0.267 s, with alpha about 0.47 and z about 6 * 0.267 = 1.6.
    for (int i = 0; i < 16; ++i) world.RunFrame(1.0 / 60);
    ASSERT_EQ(spray->Particles().size(), 2u) << "the first three lived out their half second";
    for (const engine::Particle& p : spray->Particles()) {
        EXPECT_NEAR(p.age, 16.0f / 60, 1e-5f);
        EXPECT_NEAR(p.color.a, 1 - p.age / p.lifetime, 1e-5f);
        EXPECT_GT(p.position.z, 1.5f) << "flown along the forward axis";
        // More than 2.5 gained in 0.267 s needs over 9 units per second squared, so gravity 1 is a
        // multiple of normal gravity, not an acceleration of 1.
        EXPECT_LT(p.velocity.y, -2.5f) << "falling";
    }
    for (int i = 0; i < 15; ++i) world.RunFrame(1.0 / 60);
    EXPECT_TRUE(spray->Particles().empty());
}

// The bullet moves 1 unit a frame, above the 0.5 minimum, so no point is skipped for being too
// close. 0.1 s is 6 frames, and the bounds of 6 to 8 leave room for the points at either end.
TEST(TrailTest, KeepsRecentPositionsAndClears) {
    engine::World world;
    engine::SceneObject* bullet = world.CreateObject("Bullet");
    auto* trail = bullet->AddComponent<TrailRenderer>();
    trail->time = 0.1f;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 30; ++i) {
        bullet->GetTransform().SetPosition({0, 0, i * 1.0f});
        world.RunFrame(1.0 / 60);
    }
    EXPECT_GE(trail->Points().size(), 6u);
    EXPECT_LE(trail->Points().size(), 8u) << "only the last 0.1 s";
    EXPECT_FLOAT_EQ(trail->Points().back().position.z, 29.0f);
    trail->Clear();
    EXPECT_TRUE(trail->Points().empty());
}
