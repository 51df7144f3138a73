// The render world's lists, which the renderer walks instead of the world: every kind of thing
// drawn is there exactly while it is enabled on an active object.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/render_world.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace {

using engine::ComponentList;
using engine::RenderWorld;

// Declared without a body: a type that joins Drawn needs a specialisation below as well, or the
// build fails where the test calls ListOf for it.
template <class T>
ComponentList<T>& ListOf(RenderWorld& look);
// None of the specialisations spells out its template argument; the compiler deduces it from the
// return type, so this one is ListOf<engine::MeshRenderer>.
template <>
ComponentList<engine::MeshRenderer>& ListOf(RenderWorld& look) { return look.meshes; }
template <>
ComponentList<engine::SpriteRenderer>& ListOf(RenderWorld& look) { return look.sprites; }
template <>
ComponentList<engine::Camera>& ListOf(RenderWorld& look) { return look.cameras; }
template <>
ComponentList<engine::DirectionalLight>& ListOf(RenderWorld& look) { return look.lights; }
template <>
ComponentList<engine::ParticleSystem>& ListOf(RenderWorld& look) { return look.particles; }
template <>
ComponentList<engine::TrailRenderer>& ListOf(RenderWorld& look) { return look.trails; }

template <class T>
class RenderListTest : public ::testing::Test {};

using Drawn = ::testing::Types<engine::MeshRenderer, engine::SpriteRenderer, engine::Camera, engine::DirectionalLight,
                               engine::ParticleSystem, engine::TrailRenderer>;
TYPED_TEST_SUITE(RenderListTest, Drawn);

}  // namespace

TYPED_TEST(RenderListTest, HoldsItWhileEnabledOnAnActiveObject) {
    engine::World world;
    ComponentList<TypeParam>& list = ListOf<TypeParam>(engine::GetRenderWorld(world));
    engine::SceneObject* parent = world.CreateObject("Parent");
    engine::SceneObject* object = world.CreateObject("Object", parent);
    auto* item = object->AddComponent<TypeParam>();
    // No frame has run yet: the component has to join the list within AddComponent, and leave or
    // rejoin it within SetEnabled and SetActive.
    EXPECT_TRUE(list.Contains(item));

    item->SetEnabled(false);
    EXPECT_FALSE(list.Contains(item));
    item->SetEnabled(true);
    EXPECT_TRUE(list.Contains(item));

    // The item's own switch stays on here; the parent's state alone has to reach down to it.
    parent->SetActive(false);
    EXPECT_FALSE(list.Contains(item)) << "a parent switched off takes it out";
    auto* late = object->AddComponent<TypeParam>();
    EXPECT_FALSE(list.Contains(late)) << "added below an inactive parent: not yet";
    parent->SetActive(true);
    EXPECT_TRUE(list.Contains(item));
    EXPECT_TRUE(list.Contains(late));
    // Two, not three: the item has left and come back twice and still holds a single place.
    EXPECT_EQ(list.Count(), 2u);

    world.Destroy(late);
    world.EndFrame();
    EXPECT_EQ(list.Count(), 1u);
    // Destroying the parent takes the child object and its item along, which brings the count from
    // 1 to 0.
    world.Destroy(parent);
    world.EndFrame();
    EXPECT_EQ(list.Count(), 0u);
    world.RunFrame(1.0 / 60);  // the frame's start closes the holes
    // Count leaves out the holes that departed components leave behind while Slots includes them,
    // so this one waits for the list to be packed.
    EXPECT_EQ(list.Slots(), 0u);
}

TEST(CameraTest, MainIsTheFirstEnabledMainCameraThatDrawsToTheScreen) {
    engine::World world;
    EXPECT_EQ(engine::Camera::Main(world), nullptr);
    // Each of these two fails one condition: the preview has a target texture, the side camera is
    // not marked main. The cameras made below keep the defaults and qualify.
    auto* preview = world.CreateObject("Preview")->AddComponent<engine::Camera>();
    preview->targetTexture = "ArmoryGun";
    auto* side = world.CreateObject("Side")->AddComponent<engine::Camera>();
    side->main = false;
    EXPECT_EQ(engine::Camera::Main(world), nullptr) << "a texture camera or one not marked main is never main";
    auto* first = world.CreateObject("First")->AddComponent<engine::Camera>();
    auto* second = world.CreateObject("Second")->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(world), first);
    first->Object().SetActive(false);
    EXPECT_EQ(engine::Camera::Main(world), second);
    // No EndFrame follows, so Main has to pass over the camera at once; with the first one
    // inactive, that leaves null.
    world.Destroy(&second->Object());
    EXPECT_EQ(engine::Camera::Main(world), nullptr) << "one being destroyed is not main for the rest of its frame";
    first->Object().SetActive(true);
    EXPECT_EQ(engine::Camera::Main(world), first);
}
