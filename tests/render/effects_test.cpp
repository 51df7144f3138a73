// Particles sent out on demand (a muzzle's sparks, a zombie's blood): ParticleSystem::Emit, and
// the glowing sparks the renderer draws where they are.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "tests/render/render_fixture.h"

namespace {

using engine::ParticleSystem;
using render_test::Picture;

// Checks particles emitted by hand on a stopped system, first by reading the particle list, then
// by the pixels they leave. AddSparks builds a stopped system with no randomness, so that speed,
// size and colour can be predicted. The tests set their own values before calling Emit, since
// those shape what is sent out, and then run frames to move, draw or expire it.
class EffectsTest : public render_test::RenderFixture {
protected:
    ParticleSystem& AddSparks(glm::vec3 at, glm::vec3 euler) {
        engine::SceneObject* o = world.CreateObject("Muzzle");
        o->GetTransform().SetPosition(at);
        o->GetTransform().SetEulerAngles(euler);
        auto* sparks = o->AddComponent<ParticleSystem>();
        sparks->Stop(true);  // it played on awake as it was added
        sparks->playOnAwake = false;
        sparks->randomness = 0;
        return *sparks;
    }
};

}  // namespace

TEST_F(EffectsTest, EmitSendsParticlesFromTheObjectIntoItsConeUpToTheLimitWithoutPlaying) {
    ParticleSystem& sparks = AddSparks({1, 2, 3}, {0, 90, 0});  // facing +x
    sparks.maxParticles = 8;
    sparks.coneAngle = 10;
    sparks.startSpeed = 4;
    sparks.startSize = 0.3f;
    sparks.startColor = {1, 0.8f, 0.3f, 1};
    // Zero and negative counts must add nothing.
    sparks.Emit(0);
    sparks.Emit(-3);
    EXPECT_TRUE(sparks.Particles().empty());
    sparks.Emit(5);
    EXPECT_FALSE(sparks.IsPlaying()) << "emitting is not playing";
    // Five are alive already, so only three of these five fit under the limit of 8.
    sparks.Emit(5);
    ASSERT_EQ(sparks.Particles().size(), 8u) << "no more than maxParticles";
    for (const engine::Particle& p : sparks.Particles()) {
        EXPECT_LT(glm::distance(p.position, glm::vec3(1, 2, 3)), 1e-5f);
        EXPECT_NEAR(glm::length(p.velocity), 4, 1e-4f);
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
        // the clamp prevents that.
        const float off = glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(p.velocity), glm::vec3(1, 0, 0)), -1.0f, 1.0f)));
        EXPECT_LE(off, 10.01f) << "inside the cone around the object's forward axis";
        EXPECT_FLOAT_EQ(p.size, 0.3f);
        EXPECT_EQ(p.color, glm::vec4(1, 0.8f, 0.3f, 1));
    }
    world.RunFrame(1.0 / 60);
    // One frame at speed 4 covers 4/60, about 0.067. A particle at the cone's 10 degree edge gains
    // about 0.066 along x, well within the tolerance.
    EXPECT_NEAR(sparks.Particles()[0].position.x, 1 + 4.0f / 60, 0.02f) << "they fly while the system is stopped";
}

TEST_F(EffectsTest, EmittedSparksGlowWhereTheyAreUntilTheirLifetimeEnds) {
    engine::Camera& camera = AddCamera();
    // With red at only 0.05 in the background, the 0.1 limits below hold only where no spark adds
    // light.
    camera.clearColor = {0.05f, 0.05f, 0.08f, 1};
    ParticleSystem& sparks = AddSparks({0.8f, 0, 4}, {0, 0, 0});
    // Without speed the sparks stay on the point that is sampled.
    sparks.startSpeed = 0;
    sparks.startSize = 0.6f;
    sparks.startLifetime = 0.25f;
    sparks.startColor = sparks.endColor = {1, 0.7f, 0.2f, 1};
    Picture picture = Frames(1);
    const glm::vec2 at = ScreenPoint(camera, {0.8f, 0, 4});
    EXPECT_LT(picture.AtScreen(at).r, 0.1f) << "nothing before it emits";
    sparks.Emit(3);
    picture = Frames(1);
    EXPECT_GT(picture.AtScreen(at).r, 0.9f) << "three sparks add up to full red";
    EXPECT_LT(picture.AtScreen(ScreenPoint(camera, {-0.8f, 0, 4})).r, 0.1f);
    picture = Frames(20);
    EXPECT_LT(picture.AtScreen(at).r, 0.1f) << "gone after their lifetime";
}
