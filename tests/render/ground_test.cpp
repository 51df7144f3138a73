// What lies on the ground: blob shadows under what stands on it (soft, fading as their object
// rises or sinks, all in one draw), decals from an atlas, and particles that paint over the
// picture instead of adding light.
#include <gtest/gtest.h>

#include "engine/render/blob_shadow.h"
#include "engine/render/decal.h"
#include "engine/render/particle_system.h"
#include "tests/render/render_fixture.h"

namespace {

using render_test::Picture;

// A white floor seen straight from above, 8 m up, so ground points map plainly to the screen.
class GroundTest : public render_test::RenderFixture {
protected:
    // Pitched 90 degrees, the camera looks straight down. The floor is pure white, so a reading
    // below 1 comes from something drawn over it.
    GroundTest() {
        camera = &AddCamera({0, 8, 0}, {90, 0, 0});
        AddMesh("Floor", "Plane", {0, 0, 0}, {2, 1, 2}, {1, 1, 1, 1});
    }
    // Darkness is fixed at 0.6, and the expected brightnesses in the shadow tests are worked out
    // from it. The reference lets a test move or reshape the shadow between frames.
    engine::BlobShadow& AddShadow(glm::vec3 at, float radius) {
        engine::SceneObject* o = world.CreateObject("Figure");
        o->GetTransform().SetPosition(at);
        auto* shadow = o->AddComponent<engine::BlobShadow>();
        shadow->radius = radius;
        shadow->darkness = 0.6f;
        return *shadow;
    }
    // Green alone is enough: white floor reads 1, and both a grey shadow and dark red blood pull
    // it down.
    float FloorAt(const Picture& picture, glm::vec3 p) const { return picture.AtScreen(ScreenPoint(*camera, p)).g; }
    engine::Camera* camera = nullptr;
};

}  // namespace

TEST_F(GroundTest, ABlobShadowDarkensTheGroundUnderItsObjectSoftlyAndFadesAsItRisesOrSinks) {
    engine::BlobShadow& shadow = AddShadow({0, 0, 0}, 1.0f);
    Picture picture = Frames(1);
    // White floor less the full darkness: 1 - 0.6 = 0.4.
    EXPECT_NEAR(FloorAt(picture, {0, 0, 0}), 0.4f, 0.03f) << "its middle takes its darkness away";
    const float rim = FloorAt(picture, {0.8f, 0, 0});
    EXPECT_GT(rim, 0.8f) << "soft towards the rim";
    EXPECT_LT(rim, 0.99f);
    EXPECT_GT(FloorAt(picture, {1.3f, 0, 0}), 0.99f) << "nothing past it";
    EXPECT_EQ(renderer->LastFrame().shadows, 1);

    struct Case {
        float height, middle;
        const char* what;
    };
    // Half strength leaves 1 - 0.6 * 0.5 = 0.7, and a faded shadow leaves the floor at 1. Sinking
    // fades far faster than rising: 0.15 m down costs as much as 1.5 m up.
    for (const Case& c : {Case{1.5f, 0.7f, "half way to its fade height: half as dark"},
                          Case{3.0f, 1.0f, "gone at its fade height"},
                          Case{-0.15f, 0.7f, "half sunk into the ground: half as dark"},
                          Case{-0.5f, 1.0f, "gone under the ground"}}) {
        shadow.GetTransform().SetPosition({0, c.height, 0});
        EXPECT_NEAR(FloorAt(Frames(1), {0, 0, 0}), c.middle, 0.03f) << c.what;
    }
}

TEST_F(GroundTest, ALongShadowTurnsWithItsObjectsHeadingAndAllShadowsShareOneDraw) {
    engine::BlobShadow& car = AddShadow({0, 0, 0}, 0.5f);
    // The points sampled 1 m out lie beyond the 0.5 radius but short of the 1.5 length, so only
    // the long axis darkens them.
    car.length = 1.5f;
    Picture picture = Frames(1);
    EXPECT_LT(FloorAt(picture, {0, 0, 1.0f}), 0.85f) << "long along the heading (+z)";
    EXPECT_GT(FloorAt(picture, {1.0f, 0, 0}), 0.99f) << "narrow across it";
    car.GetTransform().SetEulerAngles({0, 90, 0});
    picture = Frames(1);
    EXPECT_LT(FloorAt(picture, {1.0f, 0, 0}), 0.85f) << "turned to face +x";
    EXPECT_GT(FloorAt(picture, {0, 0, 1.0f}), 0.99f);

    // Read before the next call to Frames, since LastFrame then describes the new picture.
    const int drawsWithOne = renderer->LastFrame().drawCalls;
    AddShadow({-2, 0, 2}, 0.5f);
    AddShadow({2, 0, -2}, 0.5f);
    Frames(1);
    EXPECT_EQ(renderer->LastFrame().shadows, 3);
    EXPECT_EQ(renderer->LastFrame().drawCalls, drawsWithOne);
}

TEST_F(GroundTest, ADecalLiesOnTheGroundWithTheAtlasSpritesSoftEdges) {
    engine::SceneObject* o = world.CreateObject("Blood");
    auto* decal = o->AddComponent<engine::Decal>();
    decal->sprite = "Decals/Blood_Splat1";
    decal->size = {3, 3};
    Picture picture = Frames(1);
    ASSERT_EQ(renderer->LastFrame().decals, 1);
    // The splash's pool lies around its middle; its corners are clear.
    const glm::vec3 middle = picture.AtScreen(ScreenPoint(*camera, {-0.3f, 0, 0.3f}));
    EXPECT_GT(middle.r, 2 * middle.g) << "dark red";
    EXPECT_LT(middle.r, 0.6f);
    // A 3 m decal reaches 1.5 m from its middle, so this point is still inside it and shows the
    // floor through the sprite's clear corner.
    EXPECT_GT(FloorAt(picture, {1.45f, 0, -1.45f}), 0.99f) << "a corner shows the floor";

    decal->sprite = "Decals/NoSuchSprite";
    Frames(1);
    EXPECT_EQ(renderer->LastFrame().decals, 0) << "a name that finds nothing draws nothing";
}

TEST_F(GroundTest, BlendedParticlesDarkenWhatIsBehindThemWhereAddedOnesOnlyLighten) {
    for (bool blended : {false, true}) {
        engine::SceneObject* o = world.CreateObject("Burst");
        o->GetTransform().SetPosition({0, 4, 0});
        auto* burst = o->AddComponent<engine::ParticleSystem>();
        // Stopped before the single Emit below, so the reading rests on that one particle. Zero
        // speed and randomness hold it at the sampled point.
        burst->Stop(true);
        burst->alphaBlended = blended;
        burst->startSpeed = 0;
        burst->randomness = 0;
        burst->startSize = 1.0f;
        burst->startLifetime = 5;
        // Equal start and end colours keep the result independent of the particle's age. Blended
        // over white, green falls to about 1 * (1 - 0.9) = 0.1; added, it stays at 1.
        burst->startColor = burst->endColor = {0.3f, 0, 0, 0.9f};
        burst->Emit(1);
        const glm::vec3 shown = Frames(1).AtScreen(ScreenPoint(*camera, {0, 4, 0}));
        if (blended) {
            EXPECT_LT(shown.g, 0.2f) << "dark blood over the white floor";
        } else {
            EXPECT_GT(shown.r, 0.99f) << "added light never darkens";
            EXPECT_GT(shown.g, 0.99f);
        }
        // The added burst must be gone before the blended pass samples the same spot.
        world.Destroy(o);
        Frames(1);
    }
}
