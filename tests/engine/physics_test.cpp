// Trigger contacts, layers, and the character controller against walls.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/world.h"

using engine::BoxCollider;
using engine::CharacterController;
using engine::SceneObject;

namespace {

// Tests move something, run one frame of this length and expect its contacts to be up to date.
constexpr double frame = 1.0 / 60.0;

// A pickup that reacts only to the player's layer, as the game's pickups do.
class Pickup : public engine::Component {
public:
    // The tests set layer 8 as a plain number on their rigs, so the two must change together.
    static constexpr int playerLayer = 8;
    int touches = 0, ignored = 0;

protected:
    // The layer is judged here and not by the physics system, so a contact from another layer
    // still arrives and is counted as ignored. That lets a test tell a filtered contact from one
    // that was never reported.
    void OnTriggerEntered(engine::Collider& other) override {
        if (other.Object().Layer() == playerLayer) {
            ++touches;
        } else {
            ++ignored;
        }
    }
};

// Counts contacts from any layer, to check the other side of a pair or several receivers on one
// object.
class Toucher : public engine::Component {
public:
    int entered = 0;

protected:
    void OnTriggerEntered(engine::Collider&) override { ++entered; }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Makes an object with a box collider centred on `at`; `size` is the full edge length, so a
    // size of 1 reaches 0.5 each way. The world owns the object, and the returned pointer is good
    // until it is destroyed.
    SceneObject* Box(const char* name, glm::vec3 at, glm::vec3 size, bool trigger) {
        SceneObject* o = world.CreateObject(name);
        o->GetTransform().SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(frame);
    }
    // The fixture is built anew for each test, so no objects or contacts carry over from one to
    // the next.
    engine::World world;
};

}  // namespace

// Walks a rig into a trigger, holds it there, takes it out and back, then brings in a second
// object on another layer. The counters must change only when an overlap begins.
TEST_F(PhysicsTest, TriggerEnteredOncePerNewOverlapOnBothSidesFilteredByLayer) {
    SceneObject* box = Box("AmmoBox", {0, 0, 10}, {1, 1, 1}, true);
    auto* pickup = box->AddComponent<Pickup>();
    SceneObject* rig = world.CreateObject("Rig");
    rig->SetLayer(8);
    rig->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    auto* rigSide = rig->AddComponent<Toucher>();
    SceneObject* zombie = world.CreateObject("Zombie");
    zombie->AddComponent<engine::CapsuleCollider>();
    zombie->GetTransform().SetPosition({5, 0, 10});

    // Nothing overlaps yet: the rig is at the origin and the trigger's near face is at z 9.5.
    Frames(2);
    EXPECT_EQ(pickup->touches, 0);
    // The sphere of radius 0.5 reaches the face at z 9.5 when its centre is near z 9, so the last
    // few of these quarter-unit steps all overlap. They must still count as one entry.
    for (float z = 0; z <= 10.0f; z += 0.25f) {
        rig->GetTransform().SetPosition({0, 0, z});
        Frames(1);
    }
    EXPECT_EQ(pickup->touches, 1);
    EXPECT_EQ(rigSide->entered, 1) << "both sides hear of it";
    Frames(30);
    EXPECT_EQ(pickup->touches, 1) << "once per overlap, not every step";

    rig->GetTransform().SetPosition({0, 0, 20});  // leave and come back: a new overlap
    // This frame lets physics see the two apart and end the contact. Without it the return would
    // look like the same overlap going on.
    Frames(1);
    rig->GetTransform().SetPosition({0, 0, 10});
    Frames(1);
    EXPECT_EQ(pickup->touches, 2);

    // The zombie's centre lies on the trigger's far face, z 10.5, so it overlaps the trigger. It
    // also stands in the rig, but both are solid and make no contact.
    zombie->GetTransform().SetPosition({0, 0, 10.5f});
    Frames(1);
    EXPECT_EQ(pickup->ignored, 1) << "the receiver filters the zombie's layer out";
}

// Trigger and rig share one spot throughout, so activity alone decides whether they meet. Each is
// switched off in turn before both are on.
TEST_F(PhysicsTest, InactiveObjectsAndTwoSolidsMakeNoContact) {
    SceneObject* trigger = Box("Trigger", {0, 0, 0}, {2, 2, 2}, true);
    auto* pickup = trigger->AddComponent<Pickup>();
    SceneObject* rig = Box("Rig", {0, 0, 0}, {1, 1, 1}, false);
    rig->SetLayer(8);
    rig->SetActive(false);
    Frames(3);
    EXPECT_EQ(pickup->touches, 0);
    trigger->SetActive(false);
    rig->SetActive(true);
    Frames(3);
    EXPECT_EQ(pickup->touches, 0);
    // Switching an object on inside another counts as a new overlap, though nothing has moved.
    trigger->SetActive(true);
    Frames(1);
    EXPECT_EQ(pickup->touches, 1);

    // The wall overlaps both the trigger and the solid rig. A count of 1 shows that a pair needs
    // at least one trigger to make contact.
    SceneObject* wall = Box("Wall", {0, 0, 0}, {1, 1, 1}, false);
    auto* toucher = wall->AddComponent<Toucher>();
    Frames(2);
    EXPECT_EQ(toucher->entered, 1) << "the solid wall meets only the trigger, not the solid rig";
}

TEST_F(PhysicsTest, EveryComponentOfAnObjectHearsOfAContactHoweverMany) {
    // An object's first sixteen receivers are listed without the heap, the rest after them.
    SceneObject* crowd = Box("Crowd", {0, 0, 0}, {1, 1, 1}, true);
    std::vector<Toucher*> touchers;
    // Twenty receivers, four past the sixteen, so both ways of listing them are used.
    for (int i = 0; i < 20; ++i) touchers.push_back(crowd->AddComponent<Toucher>());
    SceneObject* rig = Box("Rig", {0, 0, 5}, {1, 1, 1}, false);
    // A frame with the boxes 5 apart first, so the contact clearly begins with the move that
    // follows.
    Frames(1);
    rig->GetTransform().SetPosition({0, 0, 0.5f});
    Frames(1);
    for (size_t i = 0; i < touchers.size(); ++i) EXPECT_EQ(touchers[i]->entered, 1) << "receiver " << i;
}

// No frame is run in this test: what Move does, including the trigger contact at the end, must
// happen within the call.
TEST_F(PhysicsTest, ControllerIsStoppedByAWallAndSlidesAlongIt) {
    Box("Wall", {0, 1, 5}, {20, 4, 1}, false);  // across the road at z 4.5..5.5
    SceneObject* rig = world.CreateObject("Rig");
    auto* controller = rig->AddComponent<CharacterController>();
    controller->radius = 0.5f;
    controller->height = 2.0f;
    // With height 2 and centre y 1 the body spans y 0 to 2 above the object's position, within the
    // wall's y -1 to 3.
    controller->center = {0, 1, 0};

    // The target z 10 lies wholly beyond the wall, so a check of the end position alone would miss
    // it. The body must stop at 4.5 - 0.5 = 4.0.
    auto hits = controller->Move({0, 0, 10});
    EXPECT_TRUE(hits.sides);
    EXPECT_NEAR(rig->GetTransform().Position().z, 4.0f, 0.01f) << "stopped with its radius off the wall";

    // Pressed into the wall at an angle, it slides along it and keeps its sideways part.
    controller->Move({3, 0, 3});
    EXPECT_NEAR(rig->GetTransform().Position().z, 4.0f, 0.01f);
    EXPECT_NEAR(rig->GetTransform().Position().x, 3.0f, 0.01f);

    // A move that ends in a trigger begins its contact at once.
    SceneObject* box = Box("Obstacle", {-2, 1, 2}, {1, 1, 1}, true);
    auto* pickup = box->AddComponent<Pickup>();
    // Set before the move, because the pickup reads the layer at the moment the contact is
    // reported.
    rig->SetLayer(8);
    // From about (3, 0, 4) this ends at (-2, 0, 2), inside the trigger. The trigger does not block
    // the way, as only solid colliders stop the controller.
    controller->Move({-5, 0, -2});
    EXPECT_EQ(pickup->touches, 1);
}

TEST(OverlapTest, ShapePairs) {
    using engine::WorldShape;
    // Builds a sphere by hand, without a collider or a world. The bounds must be filled to match
    // the centre and radius, as a collider's own shape would carry them.
    auto sphere = [](glm::vec3 c, float r) {
        WorldShape s;
        s.kind = WorldShape::Kind::Sphere;
        s.center = c;
        s.radius = r;
        s.boundsMin = c - glm::vec3(r);
        s.boundsMax = c + glm::vec3(r);
        return s;
    };
    engine::World world;
    SceneObject* o = world.CreateObject("Box");
    // The turn matters: unturned, the box would reach only x 1, and the first sphere below, whose
    // near side is at 1.3, would miss it.
    o->GetTransform().SetEulerAngles({0, 45, 0});
    auto* box = o->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    const WorldShape turned = box->Shape();
    // A corner of the box turned 45° reaches √2 along x.
    EXPECT_TRUE(engine::Overlap(sphere({1.6f, 0, 0}, 0.3f), turned));
    // The sphere's near side is at 1.8 - 0.3 = 1.5, just past the corner at 1.414; the one before
    // reached 1.3.
    EXPECT_FALSE(engine::Overlap(sphere({1.8f, 0, 0}, 0.3f), turned));
    EXPECT_TRUE(engine::Overlap(sphere({0, 0, 0}, 1), sphere({1.9f, 0, 0}, 1)));
    // Two unit spheres touch at a distance of 2, so 1.9 meets and 2.1 does not.
    EXPECT_FALSE(engine::Overlap(sphere({0, 0, 0}, 1), sphere({2.1f, 0, 0}, 1)));
}

TEST(OverlapTest, AnUnturnedBoxMeetsCapsulesExactlyAsATurnedOneDoes) {
    // A box square to the world takes a shorter way to its nearest point; the same box turned
    // a full turn (the quaternion's other sign) takes the general one. Both must agree to the
    // bit, or contacts and slides change with how a box happens to be turned.
    using engine::WorldShape;
    // `a` and `b` are the centres of the two end balls, not the tips, so the bounds add the radius
    // on every side. Equal ends make a plain ball, which the last case uses.
    auto capsule = [](glm::vec3 a, glm::vec3 b, float r) {
        WorldShape s;
        s.kind = WorldShape::Kind::Capsule;
        s.a = a;
        s.b = b;
        s.center = (a + b) * 0.5f;
        s.radius = r;
        s.boundsMin = glm::min(a, b) - glm::vec3(r);
        s.boundsMax = glm::max(a, b) + glm::vec3(r);
        return s;
    };
    WorldShape square;
    square.kind = WorldShape::Kind::Box;
    square.center = {0.5f, 0.8f, 1203.25f};  // far down the road, where floats are coarse
    square.halfExtents = {0.8f, 0.8f, 0.8f};
    square.boundsMin = square.center - square.halfExtents;
    square.boundsMax = square.center + square.halfExtents;
    WorldShape fullTurn = square;
    // glm::quat takes w first. Minus one stands for the same rotation as the identity but does not
    // compare equal to it, which keeps this box off the shorter way.
    fullTurn.rotation = glm::quat(-1, 0, 0, 0);
    const glm::vec3 c = square.center;
    struct Case {
        const char* what;
        glm::vec3 a, b;
        float r;
        bool meets;
    };
    // Distances are measured from faces 0.8 from the centre. Beside a face, 1.1 leaves 0.3, within
    // the radius of 0.4, and 1.25 leaves 0.45. By an edge, 1.0 leaves 0.2 on two axes, 0.28 in
    // all, and 1.1 leaves 0.42.
    const Case cases[] = {
        {"standing beside a face", c + glm::vec3(1.1f, -0.6f, 0), c + glm::vec3(1.1f, 0.6f, 0), 0.4f, true},
        {"just clear of a face", c + glm::vec3(1.25f, -0.6f, 0), c + glm::vec3(1.25f, 0.6f, 0), 0.4f, false},
        {"by an upright edge", c + glm::vec3(1.0f, -0.6f, 1.0f), c + glm::vec3(1.0f, 0.6f, 1.0f), 0.4f, true},
        {"clear of an upright edge", c + glm::vec3(1.1f, -0.6f, 1.1f), c + glm::vec3(1.1f, 0.6f, 1.1f), 0.4f, false},
        {"leaning over a top corner", c + glm::vec3(1.5f, 0.5f, 0.2f), c + glm::vec3(0.6f, 1.4f, 1.3f), 0.35f, true},
        {"its core through the box", c + glm::vec3(-0.3f, -2, 0.1f), c + glm::vec3(0.2f, 2, -0.1f), 0.4f, true},
        {"a ball inside", c + glm::vec3(0.1f, 0.2f, 0.3f), c + glm::vec3(0.1f, 0.2f, 0.3f), 0.2f, true},
    };
    for (const Case& k : cases) {
        const WorldShape body = capsule(k.a, k.b, k.r);
        EXPECT_EQ(engine::Overlap(body, square), k.meets) << k.what;
        // Both argument orders are tried, and results are compared only between calls of the same
        // order, so nothing is assumed about how swapping the shapes affects the normal.
        for (const bool boxFirst : {false, true}) {
            glm::vec3 n1(9), n2(9);
            float d1 = -1, d2 = -1;
            const bool hit1 = boxFirst ? engine::Overlap(square, body, &n1, &d1) : engine::Overlap(body, square, &n1, &d1);
            const bool hit2 = boxFirst ? engine::Overlap(fullTurn, body, &n2, &d2) : engine::Overlap(body, fullTurn, &n2, &d2);
            EXPECT_EQ(hit1, hit2) << k.what;
            EXPECT_EQ(hit1, k.meets) << k.what;
            // Normal and depth are compared only for a hit; after a miss they carry no result.
            if (!hit1 || !hit2) continue;
            // Plain equality on floats is meant here: a tolerance would hide the small differences
            // this test exists to find.
            EXPECT_EQ(d1, d2) << k.what;
            EXPECT_EQ(n1, n2) << k.what;
        }
    }
}

// No frame runs here. Each change to a parent, a centre or a size must show in the very next Shape
// call, even though an earlier call already worked the shape out.
TEST(ColliderShapeTest, AShapeFollowsAParentMovedItsCentreAndItsSizes) {
    engine::World world;
    SceneObject* cart = world.CreateObject("Cart");
    SceneObject* crate = world.CreateObject("Crate", cart);
    auto* box = crate->AddComponent<BoxCollider>();
    auto* pole = world.CreateObject("Pole", cart)->AddComponent<engine::CapsuleCollider>();
    EXPECT_EQ(box->Shape().center, glm::vec3(0));
    EXPECT_EQ(box->Shape().center, glm::vec3(0)) << "asked again, unchanged";

    cart->GetTransform().SetLocalPosition({0, 0, 5});
    EXPECT_EQ(box->Shape().center, glm::vec3(0, 0, 5)) << "the parent moved";
    box->center = {1, 0, 0};
    EXPECT_EQ(box->Shape().center, glm::vec3(1, 0, 5));
    box->size = {2, 2, 2};
    EXPECT_EQ(box->Shape().halfExtents, glm::vec3(1));
    // The scale applies to the offset as well as the size: half extents go from 1 to 2, and the
    // centre's x offset from 1 to 2, while the cart itself stays at z 5.
    cart->GetTransform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(box->Shape().halfExtents, glm::vec3(2)) << "the parent grew";
    EXPECT_EQ(box->Shape().center, glm::vec3(2, 0, 5));

    // The ends `a` and `b` are ball centres, so the distance is (2 - 2 * 0.5) * 2 = 2. With height
    // 3 it becomes (3 - 1) * 2 = 4.
    EXPECT_FLOAT_EQ(pole->Shape().b.y - pole->Shape().a.y, 2.0f) << "height 2 at scale 2, less a radius each end";
    pole->height = 3;
    EXPECT_FLOAT_EQ(pole->Shape().b.y - pole->Shape().a.y, 4.0f);
    pole->direction = 2;
    EXPECT_FLOAT_EQ(pole->Shape().b.z - pole->Shape().a.z, 4.0f) << "it lies along z now";
}

TEST_F(PhysicsTest, ControllerReportsGroundBelowAndACeilingAbove) {
    // The rig lands after a jump and bumps a beam over the road: the player's jump logic reads
    // these flags to know when the jump is over.
    Box("Road", {0, -0.5f, 0}, {20, 1, 40}, false);    // top at y 0
    Box("Beam", {0, 3.5f, 10}, {20, 1, 2}, false);     // underside at y 3, over z 9..11
    SceneObject* rig = world.CreateObject("Rig");
    rig->GetTransform().SetPosition({0, 1, 0});
    auto* controller = rig->AddComponent<CharacterController>();
    controller->center = {0, 1, 0};

    // Asks for 5 down from y 1, so the move must be cut short at the road's top, y 0.
    auto hits = controller->Move({0, -5, 0});
    EXPECT_TRUE(hits.below);
    EXPECT_FALSE(hits.above);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(rig->GetTransform().Position().y, 0.0f, 0.01f) << "standing on the road";

    // Being grounded comes from the latest move only: a rise of 0.5 that meets nothing clears it.
    hits = controller->Move({0, 0.5f, 0});
    EXPECT_FALSE(hits.Any());
    EXPECT_FALSE(controller->IsGrounded()) << "in the air after a move that met nothing";

    // Under the beam with the head at y 2.5, half a unit below its underside. The rise of 2 is cut
    // to 0.5, leaving the object at y 1.
    rig->GetTransform().SetPosition({0, 0.5f, 10});
    hits = controller->Move({0, 2, 0});
    EXPECT_TRUE(hits.above);
    EXPECT_FALSE(hits.below);
    EXPECT_NEAR(rig->GetTransform().Position().y, 1.0f, 0.01f) << "its head stopped at the beam";
}

namespace {

// Every contact it hears of, by the other object's name, in order.
class Witness : public engine::Component {
public:
    // The list belongs to the test. While this is null, contacts are dropped.
    std::vector<std::string>* heard = nullptr;

protected:
    void OnTriggerEntered(engine::Collider& other) override {
        // The receiver's name comes first, so "Car<Left" means the car was told about Left.
        if (heard) heard->push_back(Object().Name() + "<" + other.Object().Name());
    }
};

}  // namespace

TEST(PhysicsSweepTest, ACrowdMovingThroughItselfFindsExactlyThePairsThatOverlap) {
    // Triggers crossing each other along the road, joining, leaving and destroyed between
    // steps: the sweep's order kept from step to step must find what checking every pair does.
    engine::World world;
    auto& physics = world.GetSystem<engine::PhysicsSystem>();
    std::vector<SceneObject*> crowd;
    std::vector<float> speed;
    // A fixed seed makes each run draw the same crowd and the same changes, so a failing step can
    // be repeated.
    uint32_t seed = 12345;
    // The multiplication wraps in 32 bits by design. The upper 24 bits fit a float exactly, so the
    // result runs from 0 up to but not including 1, and unit() times the crowd's size is always a
    // valid index.
    auto unit = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // Adds a sphere in one of two lanes 0.6 apart, with a speed between -0.7 and 0.7 a step.
    // `crowd` and `speed` share an index, so both must grow together.
    auto add = [&] {
        SceneObject* o = world.CreateObject(std::string("Z").append(std::to_string(crowd.size())));
        o->GetTransform().SetPosition({unit() < 0.5f ? 0.0f : 0.6f, 0, unit() * 30});
        o->AddComponent<engine::SphereCollider>()->isTrigger = true;
        crowd.push_back(o);
        speed.push_back((unit() - 0.5f) * 1.4f);
    };
    for (int i = 0; i < 60; ++i) add();
    size_t expectedEntered = 0;
    std::set<std::pair<SceneObject*, SceneObject*>> before;
    for (int step = 0; step < 200; ++step) {
        for (size_t i = 0; i < crowd.size(); ++i) {
            if (!crowd[i]) continue;
            glm::vec3 at = crowd[i]->GetTransform().Position();
            at.z += speed[i];
            // Turns round only after passing an end; the next step brings it back inside.
            if (at.z < 0 || at.z > 30) speed[i] = -speed[i];
            crowd[i]->GetTransform().SetPosition(at);
        }
        if (step % 7 == 3) {
            const size_t gone = static_cast<size_t>(unit() * static_cast<float>(crowd.size()));
            if (crowd[gone]) world.Destroy(crowd[gone]);
            // The slot is emptied and not erased, which keeps the indices of `crowd` and `speed`
            // in line. Everything that reads the crowd must therefore skip nulls.
            crowd[gone] = nullptr;
        }
        if (step % 5 == 1) {
            SceneObject* o = crowd[static_cast<size_t>(unit() * static_cast<float>(crowd.size()))];
            if (o) o->SetActive(!o->ActiveSelf());
        }
        if (step % 11 == 0) add();
        world.RunFrame(0);  // destruction happens at the frame's end
        // Called directly because a frame of zero length is not a sure way to get a step; this
        // gives one after each round of changes.
        physics.OnPhysicsStep(world, 0);

        // The reference answer: every pair of living, active objects is tested without the sweep.
        // The lower index goes first, so a pair has the same key from step to step.
        std::set<std::pair<SceneObject*, SceneObject*>> now;
        for (size_t i = 0; i < crowd.size(); ++i)
            for (size_t j = i + 1; j < crowd.size(); ++j) {
                if (!crowd[i] || !crowd[j] || !crowd[i]->ActiveInHierarchy() || !crowd[j]->ActiveInHierarchy()) continue;
                const auto& a = crowd[i]->GetComponent<engine::SphereCollider>()->Shape();
                const auto& b = crowd[j]->GetComponent<engine::SphereCollider>()->Shape();
                if (engine::Overlap(a, b)) now.insert({crowd[i], crowd[j]});
            }
        for (const auto& pair : now) expectedEntered += !before.count(pair);
        before = now;
        // ASSERT ends the test at the first step that differs, before later steps pile on more
        // failures.
        ASSERT_EQ(physics.ContactCount(), now.size()) << "step " << step;
    }
    // Guards against an empty pass: if hardly anything met, equal counts would prove little.
    EXPECT_GT(expectedEntered, 50u) << "the crowd meets itself often enough to tell";
}

// Left and Right share the same z and are created in that order. The car jumps from far away onto
// both in one step, so the order of the two reports cannot come from their depth.
TEST(PhysicsSweepTest, TwoReachedAtOneDepthAreToldInTheOrderTheyJoined) {
    engine::World world;
    std::vector<std::string> heard;
    SceneObject* car = world.CreateObject("Car");
    car->GetTransform().SetPosition({0, 0, 0});
    car->AddComponent<engine::SphereCollider>()->isTrigger = true;
    car->AddComponent<Witness>()->heard = &heard;
    for (const char* name : {"Left", "Right"}) {
        SceneObject* zombie = world.CreateObject(name);
        zombie->GetTransform().SetPosition({name[0] == 'L' ? -0.4f : 0.4f, 0, 5});
        zombie->AddComponent<engine::SphereCollider>();
    }
    // This first step settles the system with the car apart from both, so the contacts all begin
    // in the second one.
    world.GetSystem<engine::PhysicsSystem>().OnPhysicsStep(world, 0);
    car->GetTransform().SetPosition({0, 0, 5});
    world.GetSystem<engine::PhysicsSystem>().OnPhysicsStep(world, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"Car<Left", "Car<Right"}));
}
