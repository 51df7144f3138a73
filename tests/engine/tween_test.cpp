// Tweens: every kind reaching its end at its duration, easing, chains, sequences, loops,
// killing, and targets that die mid-way.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/scene/world.h"
#include "engine/tween/tween.h"

using engine::Ease;
using engine::SceneObject;
using engine::Transform;
using engine::Tween;
using engine::World;
namespace tween = engine::tween;

namespace {

constexpr double frame = 1.0 / 60.0;

// Compares component by component with an absolute tolerance, so each axis may be off by up to
// eps.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// Gives the colour tween something to change. The last test also uses it as an owner, where its
// colour plays no part.
class Tinted : public engine::Component {
public:
    glm::vec4 color{1, 1, 1, 1};
    glm::vec4 GetColor() const { return color; }
    void SetColor(const glm::vec4& c) { color = c; }
};

class TweenTest : public ::testing::Test {
protected:
    // Counts in frames rather than seconds so that the tests can stop one frame before an end: 60
    // frames are one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(frame);
    }
    // These three are initialised in the order they are declared, and each needs the one before
    // it. Reordering them would use a world or an object that doesn't exist yet.
    World world;
    SceneObject* object = world.CreateObject("Thing");
    Transform& t = object->GetTransform();
};

}  // namespace

TEST_F(TweenTest, EachKindReachesItsEndValueAtItsDuration) {
    SceneObject* parent = world.CreateObject("Parent");
    // The offset parent makes local and world positions differ, so a tween that mixed up the two
    // would end 10 units off.
    parent->GetTransform().SetPosition({10, 0, 0});
    object->SetParent(parent, false);
    auto* tinted = object->AddComponent<Tinted>();
    float plain = 2;

    std::vector<Tween> all = {
        tween::LocalMove(t, {0, 3, 0}, 1.0f),
        tween::Scale(t, 2.0f, 1.0f),
        tween::LocalRotate(t, {0, 90, 0}, 1.0f),
        tween::ColorOf(*tinted, {1, 0, 0, 0.5f}, 1.0f),
        tween::Float(world, [&] { return plain; }, [&](float v) { plain = v; }, 10.0f, 1.0f),
    };
    // One frame short of the shared one second duration, everything must still be running. The
    // 60th frame has to finish all five despite rounding in the summed frame times.
    Frames(59);
    for (auto& tw : all) EXPECT_TRUE(tw.IsActive());
    EXPECT_LT(plain, 10.0f);
    Frames(1);
    for (auto& tw : all) EXPECT_FALSE(tw.IsActive()) << "done exactly at its duration";
    EXPECT_TRUE(Near(t.LocalPosition(), {0, 3, 0}));
    EXPECT_TRUE(Near(t.LocalScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(t.LocalEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(tinted->color, glm::vec4(1, 0, 0, 0.5f), 1e-4f)));
    EXPECT_FLOAT_EQ(plain, 10.0f);

    // With the parent at x = 10, the world target (10, 0, 5) is (0, 0, 5) locally, and both
    // readings are checked. The parent isn't turned, so the rotation is the same either way.
    tween::Move(t, {10, 0, 5}, 0.5f);  // world position, under a moved parent
    tween::Rotate(t, {0, 0, 45}, 0.5f);
    Frames(30);
    EXPECT_TRUE(Near(t.Position(), {10, 0, 5}));
    EXPECT_TRUE(Near(t.LocalPosition(), {0, 0, 5}));
    EXPECT_TRUE(Near(t.EulerAngles(), {0, 0, 45}));

    // One axis each, at the same time: neither undoes the other.
    tween::LocalMoveX(t, -2.0f, 0.5f);
    // Z finishes after 15 of the 30 frames and has to hold 8 while X goes on moving. Had the X
    // tween written back the whole position it started from, Z would be lost.
    tween::LocalMoveZ(t, 8.0f, 0.25f);
    Frames(30);
    EXPECT_TRUE(Near(t.LocalPosition(), {-2, 0, 8}));
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuadratic) {
    float value = 0;
    // The returned handle is dropped and the tween still runs, because the world's frames drive
    // it.
    tween::FloatFrom(world, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    Frames(30);
    // Out quadratic is 1 - (1 - x)², so x = 0.5 gives 1 - 0.25 = 0.75.
    EXPECT_NEAR(value, 0.75f, 1e-3f) << "half the time, three quarters of the way";
    float linear = 0;
    tween::FloatFrom(world, 0.0f, 1.0f, 1.0f, [&](float v) { linear = v; }).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(linear, 0.25f, 1e-3f);
    // The curve passes 1 before the end and must come back to exactly 1, or a tween would stop off
    // its target.
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::OutBack, 1.0f), 1.0f);
    EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.7f), 1.0f) << "overshoots on the way";
}

TEST_F(TweenTest, RotationTakesTheShortWayUnlessToldOtherwise) {
    t.SetLocalEulerAngles({0, 350, 0});
    // From 350 to 10 is 20 degrees forward through 360, or 340 back. Halfway, the short way stands
    // at 0 and the long way at 180, so the check tells them apart.
    tween::LocalRotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(t.LocalEulerAngles().y, 0.0f, 0.1f) << "through 0, not back through 180";

    t.SetLocalEulerAngles({0, 0, 0});
    // The short way from 0 to 720 would be no turn at all. This mode takes the angle as written,
    // so a quarter of the second gives 180 degrees.
    tween::LocalRotate(t, {0, 0, 720}, 1.0f, engine::RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(t.LocalEulerAngles().z, 180.0f, 0.1f) << "a quarter of two full turns";
}

TEST_F(TweenTest, AChainStartsEachTweenFromWhereTheLastEnded) {
    std::vector<std::string> order;
    tween::LocalMove(t, {0, -1, 0}, 0.5f).OnComplete([&] {
        order.push_back("drop");
        // Created inside the first tween's completion callback, so it starts from the -1 just
        // reached. Starting a tween while the others are being updated has to work for this.
        tween::LocalMove(t, {0, 0, 0}, 0.25f).OnComplete([&] {
            order.push_back("land");
            EXPECT_TRUE(Near(t.LocalPosition(), {0, 0, 0}));
        });
    });
    t.SetLocalPosition({0, 40, 0});  // before the first update: the tween starts from here
    Frames(30);
    EXPECT_EQ(order, (std::vector<std::string>{"drop"}));
    EXPECT_TRUE(Near(t.LocalPosition(), {0, -1, 0}));
    // The second tween lasts 15 frames; the extra one leaves room for it to begin advancing a
    // frame after it was created.
    Frames(16);
    EXPECT_EQ(order, (std::vector<std::string>{"drop", "land"}));
}

TEST_F(TweenTest, SequencesPlaceStepsOnOneTimeline) {
    std::vector<std::string> order;
    engine::Sequence seq(world);
    // The move fills 0 to 0.5 s and the joined scale starts with it, ending at 0.25. The callback
    // sits at 0.5, the interval runs to 0.75 and the rotation to 1.0. Join adds no length here
    // because the scale is shorter than the move.
    seq.Append(tween::LocalMove(t, {1, 0, 0}, 0.5f).OnComplete([&] { order.push_back("move"); }))
        .Join(tween::Scale(t, 3.0f, 0.25f).OnComplete([&] { order.push_back("scale"); }))
        .AppendCallback([&] { order.push_back("callback"); })
        .AppendInterval(0.25f)
        .Append(tween::LocalRotate(t, {0, 0, 30}, 0.25f))
        .OnComplete([&] { order.push_back("sequence"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    // The checks stand a frame past each mark: 16 frames is just after 0.25 s, and 31 in all just
    // after 0.5 s. The move and the callback share that moment and must run in the order they were
    // added.
    Frames(16);
    EXPECT_EQ(order, (std::vector<std::string>{"scale"}));
    Frames(15);
    EXPECT_EQ(order, (std::vector<std::string>{"scale", "move", "callback"}));
    Frames(29);
    EXPECT_EQ(order.back(), "sequence");
    EXPECT_TRUE(Near(t.LocalEulerAngles(), {0, 0, 30}));
}

TEST_F(TweenTest, LoopsRestartFromTheStartAndEndlessLoopsGoOn) {
    int completions = 0;
    t.SetLocalPosition({0, 0, 0});
    tween::LocalMove(t, {0, 1, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2).OnComplete([&] { ++completions; });
    // 45 frames is 0.75 s: one full pass of 0.5 s, then half of the next, which puts y back at 0.5
    // instead of leaving it at 1.
    Frames(45);
    EXPECT_NEAR(t.LocalPosition().y, 0.5f, 1e-3f) << "halfway through the second pass";
    Frames(15);
    EXPECT_EQ(completions, 1) << "called back once, after the last pass";

    SceneObject* hand = world.CreateObject("Hand");
    Tween endless = tween::LocalMoveY(hand->GetTransform(), 2.0f, 0.2f).SetLoops(-1);
    // Ten seconds is 50 passes of 0.2 s. With -1 loops the tween has no end of its own and runs
    // until it is killed.
    Frames(600);
    EXPECT_TRUE(endless.IsActive());
    endless.Kill();
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutCompletingAndByTarget) {
    int called = 0;
    Tween a = tween::LocalMove(t, {0, 10, 0}, 1.0f).OnComplete([&] { ++called; });
    Frames(30);
    a.Kill();
    const float stoppedAt = t.LocalPosition().y;
    // Long enough for the tween to have finished had it still been running, so an unchanged y
    // shows that it really stopped.
    Frames(60);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, stoppedAt) << "stopped where it was";
    EXPECT_EQ(called, 0);

    Tween b = tween::Scale(t, 4.0f, 1.0f).OnComplete([&] { ++called; });
    Frames(10);
    // No frame runs between this and the checks, so the end value and the callback must both come
    // from the call itself.
    b.Kill(true);
    EXPECT_TRUE(Near(t.LocalScale(), {4, 4, 4})) << "completing jumps to the end";
    EXPECT_EQ(called, 1);
    b.Kill(true);
    EXPECT_EQ(called, 1) << "a dead tween stays dead";

    SceneObject* other = world.CreateObject("Other");
    tween::LocalMove(t, {5, 0, 0}, 1.0f);
    tween::LocalRotate(t, {0, 45, 0}, 1.0f);
    Tween kept = tween::LocalMove(other->GetTransform(), {5, 0, 0}, 1.0f);
    // Kills by target and returns how many it ended: the move and the rotation on t. Tweens a and
    // b are already dead and don't count, and the one on the other object stays.
    EXPECT_EQ(tween::Kill(world, &t), 2);
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(tween::KillAll(world), 1);
    EXPECT_EQ(tween::ActiveCount(world), 0);
}

TEST_F(TweenTest, ATweenDiesSilentlyWithItsTarget) {
    int called = 0;
    Tween tw = tween::LocalMove(t, {0, 10, 0}, 1.0f).OnComplete([&] { ++called; });
    engine::Sequence seq(world);
    SceneObject* survivor = world.CreateObject("Survivor");
    seq.Append(tween::LocalMove(t, {1, 1, 1}, 0.2f)).Append(tween::LocalMove(survivor->GetTransform(), {0, 2, 0}, 0.2f));
    // 10 frames is still inside the first step, which lasts 12, so the object dies while both the
    // tween and the sequence are moving it.
    Frames(10);
    world.Destroy(object);
    Frames(60);  // under the sanitizers a touch of the freed transform would show
    EXPECT_FALSE(tw.IsActive());
    // The 70 frames in all go past the tween's one second, when it would have completed. Losing
    // the target must not count as completing.
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(seq.IsActive()) << "the sequence goes on past a dead step and ends";
    EXPECT_TRUE(Near(survivor->GetTransform().LocalPosition(), {0, 2, 0}));
}

TEST_F(TweenTest, ATweenOrSequenceWithAnOwnerEndsWithIt) {
    // A panel owns a looping pulse of its button and a hand tween on another object: both end
    // with the panel, and neither calls back into it.
    SceneObject* panel = world.CreateObject("Panel");
    auto* owner = panel->AddComponent<Tinted>();
    SceneObject* hand = world.CreateObject("Hand");
    int callbacks = 0;
    // A sequence gets its owner on construction and a single tween through SetOwner. The hand they
    // move outlives the panel, so ownership alone can end them.
    engine::Sequence pulse(world, owner);
    pulse.Append(tween::Scale(hand->GetTransform(), 1.2f, 0.25f))
        .Append(tween::Scale(hand->GetTransform(), 1.0f, 0.25f))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(-1);
    Tween slide = tween::LocalMoveY(hand->GetTransform(), 5.0f, 10.0f).SetOwner(*owner).OnComplete([&] { ++callbacks; });
    // One pass is 0.25 + 0.25 s, or 30 frames. Stopping at 40 leaves the pulse in the middle of
    // its second pass when the panel goes.
    Frames(40);
    EXPECT_EQ(callbacks, 1) << "one pass of the pulse";
    world.Destroy(panel);
    Frames(2);
    const glm::vec3 stopped = hand->GetTransform().LocalPosition();
    slide.Kill(true);  // completing a tween whose owner is gone does not call back either
    // A pulse still alive would reach its callback again within these frames, and a live slide
    // would move the hand.
    Frames(60);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_FALSE(slide.IsActive());
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(Near(hand->GetTransform().LocalPosition(), stopped)) << "the hand stays where it was";
}
