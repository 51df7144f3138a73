// Safe references, finding objects by path, transforms in a hierarchy.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "recorder.h"

using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::World;

namespace {

// Compares each component on its own: all three must differ by less than `eps`.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

}  // namespace

// Takes handles to an object, its child, a component, a transform and a base-class copy, then
// destroys only the parent. Each handle must stay full until the frame ends and read empty after
// it.
TEST(RefTest, ReadsEmptyOnceTheTargetIsDestroyed) {
    World world;
    SceneObject* parent = world.CreateObject("Parent");
    SceneObject* child = world.CreateObject("Child", parent);
    auto* recorder = child->AddComponent<testing_support::Recorder>();
    Ref<SceneObject> parentRef(parent), childRef(child);
    Ref<testing_support::Recorder> componentRef(recorder);
    Ref<Transform> transformRef(&child->GetTransform());
    // Made from another handle and not from a pointer, to check that a converted handle empties
    // together with its source.
    Ref<engine::Component> baseRef = componentRef;

    world.Destroy(parent);
    EXPECT_TRUE(childRef) << "still there until the frame ends";
    world.RunFrame(1.0 / 60);

    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(transformRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(childRef.Get(), nullptr);
    EXPECT_TRUE(childRef == nullptr);
    EXPECT_TRUE(Ref<SceneObject>() == childRef) << "an emptied handle equals an empty one";
}

// Two components of the same type on one object, so a handle that followed the object or the type,
// and not the one component, would show up here.
TEST(RefTest, DestroyedComponentEmptiesOnlyItsOwnHandles) {
    World world;
    SceneObject* a = world.CreateObject("A");
    auto* first = a->AddComponent<testing_support::Recorder>();
    auto* second = a->AddComponent<testing_support::Recorder>();
    Ref<testing_support::Recorder> firstRef(first), secondRef(second);
    Ref<SceneObject> objectRef(a);
    world.Destroy(first);
    world.RunFrame(1.0 / 60);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(secondRef.Get(), second);
    EXPECT_TRUE(objectRef);
}

// Covers the two kinds of lookup: a name without a slash is searched for at any depth, while a
// path with slashes is followed step by step from a root, or from the object it is called on.
TEST(FindTest, SlashPathsFromTheRootAndBelowAnObject) {
    World world;
    SceneObject* canvas = world.CreateObject("Canvas");
    SceneObject* joystick = world.CreateObject("Joystick", canvas);
    SceneObject* bullet = world.CreateObject("Bullet", canvas);
    SceneObject* text = world.CreateObject("Text", bullet);
    text->SetActive(false);
    SceneObject* lone = world.CreateObject("Deep", joystick);

    EXPECT_EQ(world.Find("Canvas"), canvas);
    EXPECT_EQ(world.Find("Canvas/Joystick"), joystick);
    EXPECT_EQ(world.Find("Canvas/Bullet/Text"), text) << "inactive objects are found by path";
    EXPECT_EQ(bullet->Find("Text"), text);
    EXPECT_EQ(canvas->Find("Bullet/Text"), text);
    EXPECT_EQ(world.Find("Deep"), lone) << "a bare name is looked for anywhere";
    EXPECT_EQ(world.Find("Canvas/Nothing"), nullptr);
    // Joystick does have a child Deep, but it sits under Canvas, so the path fails at its first
    // name.
    EXPECT_EQ(world.Find("Joystick/Deep"), nullptr) << "a path must start at a root";
    // An empty path means the object itself, not a failed search.
    EXPECT_EQ(canvas->Find(""), canvas);
    EXPECT_EQ(text->Path(), "Canvas/Bullet/Text");
}

TEST(TransformTest, WorldAndLocalPoseThroughParents) {
    World world;
    SceneObject* parent = world.CreateObject("Parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    SceneObject* child = world.CreateObject("Child", parent);
    child->GetTransform().SetLocalPosition({0, 0, 1});

    // Turned 90° about y, forward (+z) points along +x; scale 2 doubles the offset.
    EXPECT_TRUE(Near(child->GetTransform().Position(), {12, 0, 0}));
    EXPECT_TRUE(Near(parent->GetTransform().Forward(), {1, 0, 0}));
    // The inverse of the line above: the child's own world position is the origin of its local
    // space.
    EXPECT_TRUE(Near(child->GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 0}));

    // With no parent, local and world values are the same, so the child must take over the scale
    // of 2 and the turn of 90 degrees it used to inherit.
    child->SetParent(nullptr);  // keeps its world pose
    EXPECT_TRUE(Near(child->GetTransform().Position(), {12, 0, 0}));
    EXPECT_TRUE(Near(child->GetTransform().LocalScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(child->GetTransform().EulerAngles(), {0, 90, 0}));
}

// The world pose is kept between reads: every change above an object must reach it, however
// deep, and whether or not it was read in between.
TEST(TransformTest, WorldPoseFollowsEveryChangeAboveIt) {
    World world;
    SceneObject* top = world.CreateObject("Top");
    SceneObject* middle = world.CreateObject("Middle", top);
    SceneObject* leaf = world.CreateObject("Leaf", middle);
    SceneObject* other = world.CreateObject("Other");
    other->GetTransform().SetLocalPosition({0, 5, 0});
    other->GetTransform().SetLocalEulerAngles({0, 0, 90});
    leaf->GetTransform().SetLocalPosition({1, 2, 3});
    // The pose made from the local values alone, walking up the chain.
    auto expected = [](const SceneObject* o) {
        glm::mat4 m(1);
        for (; o; o = o->Parent()) m = o->GetTransform().LocalMatrix() * m;
        return m;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on each other: each starts from the hierarchy the one before left behind,
    // so their order matters.
    const std::vector<Change> changes = {
        {"the top moves", [&] { top->GetTransform().SetLocalPosition({10, 0, 0}); }},
        {"the top turns", [&] { top->GetTransform().SetLocalEulerAngles({0, 90, 0}); }},
        {"the middle grows", [&] { middle->GetTransform().SetLocalScale({2, 3, 4}); }},
        {"the middle moves in world space", [&] { middle->GetTransform().SetPosition({-4, 1, 7}); }},
        {"the middle changes parent, its pose kept", [&] { middle->SetParent(other); }},
        {"the middle changes parent, its local pose kept", [&] { middle->SetParent(top, false); }},
        {"the leaf goes to the root", [&] { leaf->SetParent(nullptr, false); }},
    };
    for (const Change& change : changes) {
        (void)leaf->GetTransform().Position();  // keeps the pose from before the change
        change.apply();
        // Worked out after the change, from the new parents and local values.
        const glm::mat4 m = expected(leaf);
        const Transform& t = leaf->GetTransform();
        // In a glm matrix, column 3 holds the position and column 2 the z axis. The axis is
        // normalised further down because the scale of 4 would otherwise stretch it.
        EXPECT_TRUE(Near(t.Position(), glm::vec3(m[3]), 1e-3f)) << change.what;
        EXPECT_TRUE(Near(t.TransformPoint({1, 0, 0}), glm::vec3(m * glm::vec4(1, 0, 0, 1)), 1e-3f)) << change.what;
        // Takes the world place of local (0, 1, 0) and must get that same local point back.
        EXPECT_TRUE(Near(t.InverseTransformPoint(glm::vec3(m * glm::vec4(0, 1, 0, 1))), {0, 1, 0}, 1e-3f)) << change.what;
        EXPECT_TRUE(Near(t.Forward(), glm::normalize(glm::vec3(m[2])), 1e-3f)) << change.what;
    }
    // The parents have scale 1, so the middle's world scale is still the one it was given, even
    // after two changes of parent.
    EXPECT_TRUE(Near(middle->GetTransform().LossyScale(), {2, 3, 4}));
    // Setting what it already has changes nothing, so nothing below is made again.
    const uint32_t version = leaf->GetTransform().WorldVersion();
    leaf->GetTransform().SetLocalPosition(leaf->GetTransform().LocalPosition());
    EXPECT_EQ(leaf->GetTransform().WorldVersion(), version);
}

TEST(TransformTest, EulerAnglesRoundTripAndLookAt) {
    World world;
    Transform& t = world.CreateObject("T")->GetTransform();
    // Angles must come back in the range 0 to 360, so 350 has to return as 350 and not -10. Equal
    // rotations have several sets of angles, and the test asks for the same set that went in.
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 0, 0), glm::vec3(0, 270, 5), glm::vec3(45, 180, 90)}) {
        t.SetEulerAngles(e);
        EXPECT_TRUE(Near(t.EulerAngles(), e, 1e-2f)) << e.x << "," << e.y << "," << e.z;
    }
    t.SetEulerAngles({30, 0, 0});
    EXPECT_LT(t.Forward().y, 0) << "a positive x angle tips forward downwards";

    t.SetPosition({0, 0, 0});
    t.LookAt({0, 0, -5});
    EXPECT_TRUE(Near(t.Forward(), {0, 0, -1}));
    EXPECT_TRUE(Near(t.Up(), {0, 1, 0}));
    // The object now faces -z, so 2 along its own forward lands at z -2 and not at +2.
    t.Translate({0, 0, 2});  // along its own forward
    EXPECT_TRUE(Near(t.Position(), {0, 0, -2}));
}

TEST(HierarchyTest, SiblingOrderAndCycles) {
    World world;
    SceneObject* root = world.CreateObject("Root");
    SceneObject* a = world.CreateObject("A", root);
    SceneObject* b = world.CreateObject("B", root);
    // A was made first, so this swaps the two: B moves down to index 0 and A takes index 1.
    a->SetAsLastSibling();
    EXPECT_EQ(root->Child(0), b);
    EXPECT_EQ(root->Child(1), a);
    EXPECT_EQ(a->SiblingIndex(), 1u);

    // Must exist before the call it is to record.
    engine::LogCapture log;
    // A is a child of Root, so the call is refused with a log line and the hierarchy stays as it
    // was.
    root->SetParent(a);  // would make a loop
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_TRUE(log.Contains("descendant"));
}

// The sanitizer build keeps asserts on, so a handle used after its target is gone stops the
// run there instead of reading freed memory quietly.
TEST(AssertSwitchTest, AnEmptyRefDereferencedStopsWhereAssertsAreOn) {
#if defined(DER_ASSERTS) && defined(NDEBUG)
    // FAIL returns from the test, so a build with both macros set is reported as a failure and
    // does not reach the skip below.
    FAIL() << "this build promises asserts (DER_ASSERTS) but NDEBUG is defined";
#endif
#ifdef NDEBUG
    GTEST_SKIP() << "a release build runs without asserts";
#else
    // The statement runs in a child process that is expected to die with this text in its error
    // output. The world is therefore built inside the block, and the test process itself carries
    // on.
    EXPECT_DEATH(
        {
            World world;
            SceneObject* gone = world.CreateObject("Gone");
            Ref<SceneObject> handle(gone);
            world.Destroy(gone);
            world.RunFrame(1.0 / 60);
            handle->SetName("touched");
        },
        "dereferenced an empty Ref");
#endif
}

TEST(HelpersTest, OneCoordinateAtATimeAndTypedFinds) {
    World world;
    SceneObject* car = world.CreateObject("Car");
    SceneObject* wheel = world.CreateObject("Wheel", car);
    car->GetTransform().SetPosition({1, 2, 3});
    wheel->GetTransform().SetLocalPosition({0.5f, 0, 1});
    // The wheel is at world (1.5, 2, 4). Setting the world y to 0.25 under a car at y 2 makes the
    // local y 0.25 - 2 = -1.75, which the local check below expects.
    wheel->GetTransform().SetPositionY(0.25f);
    EXPECT_TRUE(Near(wheel->GetTransform().Position(), {1.5f, 0.25f, 4}));
    // Changes the local z alone; x and the y worked out just before must survive.
    wheel->GetTransform().SetLocalPositionZ(-1);
    EXPECT_TRUE(Near(wheel->GetTransform().LocalPosition(), {0.5f, -1.75f, -1}));

    auto* marker = wheel->AddComponent<testing_support::Recorder>();
    EXPECT_EQ(world.Find<testing_support::Recorder>("Car/Wheel"), marker);
    EXPECT_EQ(car->Find<testing_support::Recorder>("Wheel"), marker);
    // A missing path gives null from the typed search too, with no component lookup on a null
    // object.
    EXPECT_EQ(car->Find<testing_support::Recorder>("Nothing"), nullptr);
    // The transform can be found like any component, though no test code added it.
    EXPECT_EQ(world.Find<Transform>("Car"), &car->GetTransform());
}
