// Animation state machines: triggers, clip ends, posing children, events added at run time, UI tracks.
#include <gtest/gtest.h>

#include <limits>

#include <glm/gtc/epsilon.hpp>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/render/render_world.h"
#include "engine/res/assets.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using engine::Animator;
using engine::SceneObject;

namespace {

// One simulated step. The frame counts below are times in disguise: 15 frames are a quarter of a
// second, 30 are half a second and 60 are one.
constexpr double frame = 1.0 / 60.0;

// Counts the animation events that reach it.
class EventCounter : public engine::Component {
public:
    // Running totals that nothing resets. A test that wants the events of one stretch takes the
    // count before it and subtracts.
    int steps = 0, hitDone = 0;

protected:
    // Events are matched by name, so these strings must equal the names in the clips. The counter
    // hears an animator's events because it sits on the same object.
    void OnCreated() override {
        BindCall("OnStep", [this] { ++steps; });
        BindCall("OnBeHitComplete", [this] { ++hitDone; });
    }
};

// googletest builds a new fixture for each test, so objects and triggers from one test never reach
// the next.
class AnimatorTest : public ::testing::Test {
protected:
    // The child names are part of the contract: the controller's tracks and the tests reach the
    // parts as "Body" and "Body/Arm". The world owns the returned object, so callers must not
    // delete it.
    SceneObject* MakeZombie(const std::string& name) {
        SceneObject* z = world.CreateObject(name);
        SceneObject* body = world.CreateObject("Body", z);
        world.CreateObject("Arm", body);
        z->AddComponent<EventCounter>();
        // Set the controller before the animator is created, as a template would.
        auto* animator = z->AddComponent<Animator>();
        animator->SetController(engine::AnimatorController::Load(assets, "Animators/Zombie"));
        return z;
    }
    // Runs single steps rather than one long one, because the tests count the exact frame on which
    // a trigger is taken or a clip ends.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(frame);
    }
    // Declared before the world and so destroyed after it, which keeps the assets alive while the
    // world's objects are torn down.
    engine::Assets assets{std::string(DER_TEST_FIXTURES) + "/engine/assets"};
    engine::World world;
};

}  // namespace

TEST_F(AnimatorTest, MovesBetweenStatesOnTriggersAndAtClipEnd) {
    SceneObject* z = MakeZombie("Z");
    auto* animator = z->GetComponent<Animator>();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // Half a second is the top of the idle clip's rise: the body climbs 0.2 per second, so 0.5 s
    // gives 0.1.
    Frames(30);
    EXPECT_NEAR(z->Find("Body")->GetTransform().LocalPosition().y, 0.1f, 0.01f) << "the idle clip poses the body";

    animator->SetTrigger("IsWalk");
    // Setting a trigger only marks it; the state changes when the next frame runs, so each trigger
    // here is followed by at least one frame.
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_FALSE(animator->IsTriggerSet("IsWalk")) << "a transition consumes its trigger";

    animator->SetTrigger("IsHit");  // from any state
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Hit");
    // The frame that took the trigger counts towards the clip. With these 28 it makes 29 of the 30
    // frames in 0.5 s, so the state must still be Hit; the next frame is the thirtieth and ends
    // it.
    Frames(28);
    EXPECT_EQ(animator->CurrentStateName(), "Hit");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Walk") << "the hit clip ends after 0.5 s and leaves by itself";
    EXPECT_NEAR(z->Find("Body")->GetTransform().LocalScale().x, 2.0f, 1e-3f);

    animator->SetTrigger("IsIdle0");
    // No frame runs between the set and the reset, so no transition had a chance to take the
    // trigger.
    animator->ResetTrigger("IsIdle0");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Walk") << "a reset trigger is gone";

    // The capture has to exist before the call whose message it is to catch.
    engine::LogCapture log;
    animator->SetTrigger("IsFly");
    EXPECT_TRUE(log.Contains("no trigger named 'IsFly'"));
}

TEST_F(AnimatorTest, FiguresOfOneControllerAtDifferentTimesEachTakeTheirOwnPose) {
    // Figures that set off together share a track's samples; one that set off later, or
    // walks at another pace, must still be posed at its own time, frame after frame.
    SceneObject* first = MakeZombie("First");
    SceneObject* twin = MakeZombie("Twin");
    // Puts the first two figures seven frames, about 0.117 s, ahead of the one made next, so a
    // pose shared by mistake would be about 0.023 off in height, far beyond the 1e-5 allowed.
    Frames(7);
    SceneObject* late = MakeZombie("Late");
    SceneObject* walker = MakeZombie("Walker");
    walker->GetComponent<Animator>()->SetTrigger("IsWalk");
    // The idle clip's height worked out independently of the animator: a triangle from 0 up to 0.1
    // at 0.5 s and back to 0 at 1 s. At 0.25 and at 0.75 it gives 0.05.
    const auto idleY = [](float t) { return t <= 0.5f ? 0.2f * t : 0.2f * (1.0f - t); };
    const glm::quat straight = engine::Transform::QuatFromEuler({0, 0, 0});
    const glm::quat turned = engine::Transform::QuatFromEuler({0, 90, 0});
    // The walk plays at double speed, so 40 frames cover about 1.33 s of its one-second clip. The
    // comparison therefore also runs across the loop point, where the state time has to wrap for
    // the expected turn to match.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        for (SceneObject* z : {first, twin, late}) {
            const float t = z->GetComponent<Animator>()->StateTime();
            EXPECT_NEAR(z->Find("Body")->GetTransform().LocalPosition().y, idleY(t), 1e-5f) << z->Name() << " frame " << i;
        }
        const float t = walker->GetComponent<Animator>()->StateTime();
        // The turn goes from 0 to 90 degrees over one clip second, so the state time serves
        // directly as the blend factor: 0.5 gives 45 degrees.
        const glm::quat expected = glm::slerp(straight, turned, t);
        // A quaternion and its negative are the same rotation, so the size of the dot product is
        // compared with 1 and its sign is ignored.
        EXPECT_NEAR(glm::abs(glm::dot(walker->Find("Body")->GetTransform().LocalRotation(), expected)), 1.0f, 1e-5f)
            << "frame " << i;
    }
    // Guards the test itself: had the two figures run in step, the loop above would have proved
    // nothing about separate times.
    EXPECT_NE(first->GetComponent<Animator>()->StateTime(), late->GetComponent<Animator>()->StateTime());
}

TEST_F(AnimatorTest, StateSpeedAndAnimatorSpeedScaleTheClipAndActiveTracksSwitchChildren) {
    SceneObject* z = MakeZombie("Z");
    auto* animator = z->GetComponent<Animator>();
    animator->SetSpeed(0.5f);  // with the walk state's 2.0: one clip second per game second
    animator->SetTrigger("IsWalk");
    Frames(30);
    // The tolerance is just over one frame (1/60 is about 0.017), and in the same way the 2
    // degrees below are just over the 1.5 the body turns in a frame.
    EXPECT_NEAR(animator->StateTime(), 0.5f, 0.02f);
    EXPECT_FALSE(z->Find("Body/Arm")->ActiveSelf()) << "the arm track switches it off at 0.5";
    EXPECT_NEAR(z->Find("Body")->GetTransform().LocalEulerAngles().y, 45.0f, 2.0f);
}

TEST_F(AnimatorTest, AnAnimatorSpedUpBeyondReasonPlaysAFewDozenPassesAStepAndNoMore) {
    SceneObject* z = MakeZombie("Z");
    auto* animator = z->GetComponent<Animator>();
    animator->SetTrigger("IsWalk");
    // Enters the walk at its normal pace first, so that the frame measured below contains only
    // passes of the walk clip.
    Frames(1);
    // The walk clip loops with one step event a pass; a float cannot count 1e30 passes.
    animator->SetSpeed(1e30f);
    const int before = z->GetComponent<EventCounter>()->steps;
    Frames(1);
    const int passes = z->GetComponent<EventCounter>()->steps - before;
    EXPECT_GE(passes, 1);
    EXPECT_LE(passes, 65) << "64 whole passes and the start of the next";
    animator->SetSpeed(std::numeric_limits<float>::quiet_NaN());
    // The exact comparison below also shows that the time held is a real number: a NaN never
    // equals itself, so a state time spoilt by the huge speed or by this one would fail it.
    const float held = animator->StateTime();
    Frames(1);
    EXPECT_EQ(animator->StateTime(), held) << "a speed that is not a number holds the state";
}

// Only the posing of transforms may be skipped by culling. State changes, events and active tracks
// affect the game and must go on, or a run without a picture would play differently from one with
// it.
TEST_F(AnimatorTest, ACulledAnimatorPosesNothingWhileNoPictureIsDrawnAndCatchesUpOnTheNextDrawnFrame) {
    SceneObject* z = world.CreateObject("Z");
    world.CreateObject("Arm", world.CreateObject("Body", z));
    auto* counter = z->AddComponent<EventCounter>();
    auto* animator = z->AddComponent<Animator>();
    // Set before the controller is given, which is why this figure is put together by hand instead
    // of by MakeZombie.
    animator->cullingMode = "CullUpdateTransforms";
    animator->SetController(engine::AnimatorController::Load(assets, "Animators/Zombie"));
    animator->SetSpeed(0.5f);
    animator->SetTrigger("IsWalk");
    SceneObject* body = z->Find("Body");
    engine::RenderWorld& look = engine::GetRenderWorld(world);

    look.pictureWanted = false;  // what the null renderer says every frame
    // Half speed times the walk's own 2.0 makes one clip second per second, so the clip stands at
    // 0.5: past its step event at 0.25 once, and at the point where the arm goes off.
    Frames(30);
    EXPECT_NEAR(body->GetTransform().LocalEulerAngles().y, 0.0f, 0.01f) << "no pose while nothing is drawn";
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_EQ(counter->steps, 1) << "clip events still fire";
    EXPECT_FALSE(z->Find("Body/Arm")->ActiveSelf()) << "active tracks still switch children";

    look.pictureWanted = true;
    // One more frame brings the clip to about 0.517 s, a turn of 46.5 degrees, inside the
    // tolerance around 45. A pose resumed from where it stopped would be near 0.
    Frames(1);
    EXPECT_NEAR(body->GetTransform().LocalEulerAngles().y, 45.0f, 2.0f) << "the pose of its time, as if never culled";

    engine::LogCapture log;
    SceneObject* other = world.CreateObject("Other");
    auto* odd = other->AddComponent<Animator>();
    odd->cullingMode = "Sometimes";
    odd->SetController(engine::AnimatorController::Load(assets, "Animators/Zombie"));
    EXPECT_TRUE(log.Contains("no culling mode named 'Sometimes'"));
}

// Steps another animator from inside one of its own events, as a gun's shot may start an effect.
class Relay : public engine::Component {
public:
    // Not owned, and may stay null; the relay then only counts.
    Animator* other = nullptr;
    int relayed = 0;

protected:
    void OnCreated() override {
        BindCall("OnStep", [this] {
            ++relayed;
            // Runs the other animator's events at once, nested inside the pass that is calling
            // this. An animator must therefore keep nothing about its own pass where another's
            // step could overwrite it.
            if (other) other->Step(0.3f);  // past the other's step event at 0.25 s (walk at 2x)
        });
    }
};

TEST_F(AnimatorTest, AnEventThatFiresAnotherAnimatorsEventsLeavesItsOwnPassWhole) {
    // The relay hears the step event before the counter does: the other animator's events
    // fire in between, inside this one's pass.
    SceneObject* a = world.CreateObject("A");
    world.CreateObject("Arm", world.CreateObject("Body", a));
    // The order of these two matters: the relay must be added before the counter to be called
    // first, or the nested events would fire after the counter had already been served.
    auto* relay = a->AddComponent<Relay>();
    auto* counterA = a->AddComponent<EventCounter>();
    auto* animatorA = a->AddComponent<Animator>();
    animatorA->SetController(engine::AnimatorController::Load(assets, "Animators/Zombie"));
    SceneObject* b = MakeZombie("B");
    relay->other = b->GetComponent<Animator>();
    relay->other->SetTrigger("IsWalk");
    animatorA->SetTrigger("IsWalk");
    Frames(1);
    const int stepsB = b->GetComponent<EventCounter>()->steps;
    // With the frame before, A has played 11 frames at double speed, about 0.367 clip seconds.
    // That passes the event at 0.25 once and stays well short of the next pass, so exactly one
    // call is due.
    Frames(10);  // A's walk passes 0.25 s of its clip
    EXPECT_EQ(relay->relayed, 1);
    EXPECT_EQ(counterA->steps, 1) << "A's pass goes on to its other receiver";
    EXPECT_GE(b->GetComponent<EventCounter>()->steps - stepsB, 1) << "B's event fired inside A's";
}

TEST_F(AnimatorTest, EventAddedAtRunTimeFiresOncePerPassOnEveryAnimatorOfTheController) {
    SceneObject* a = MakeZombie("A");
    SceneObject* b = MakeZombie("B");
    auto* animatorA = a->GetComponent<Animator>();
    auto* animatorB = b->GetComponent<Animator>();

    // The hit clip gets its end event once for the whole run; both zombies share the clip.
    auto clip = animatorA->Controller()->FindClip("ZombieHit");
    ASSERT_TRUE(clip);
    // The event lies on the very end of the clip, the same moment the state leaves Hit, so it has
    // to fire before the transition drops the rest of the clip.
    clip->AddEvent(clip->length, "OnBeHitComplete");
    // Only A is rebound. B's count below shows that an event added to a shared clip also reaches
    // an animator that was not.
    animatorA->Rebind();

    animatorA->SetTrigger("IsHit");
    animatorB->SetTrigger("IsHit");
    Frames(40);
    EXPECT_EQ(a->GetComponent<EventCounter>()->hitDone, 1);
    EXPECT_EQ(b->GetComponent<EventCounter>()->hitDone, 1) << "the other animator shares the clip";

    // The walk clip's event at 0.25 s fires once per pass of the looping clip (2x speed).
    const int before = a->GetComponent<EventCounter>()->steps;
    // Sixty frames at double speed are two clip seconds, exactly two passes, so the event falls in
    // the window twice wherever in the loop the count began.
    Frames(60);
    EXPECT_EQ(a->GetComponent<EventCounter>()->steps - before, 2);
}

TEST_F(AnimatorTest, TurningTheAnimatorOnRestartsItFromTheEntryState) {
    SceneObject* z = MakeZombie("Z");
    auto* animator = z->GetComponent<Animator>();
    animator->SetTrigger("IsWalk");
    Frames(5);
    animator->SetEnabled(false);
    Frames(5);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    // No frame runs before the checks, so the restart must happen inside this call and not at the
    // next step.
    animator->SetEnabled(true);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.0f);
}

// Track paths start from the object that carries the animator, here the menu, so the title is
// "Panel/Title" and the canvas above does not appear.
TEST_F(AnimatorTest, UiTracksFadeSlideAndColourAPanel) {
    // The menu's panel comes in: it fades up and slides from below while its title turns red.
    const auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
        "states": [ { "name": "Show", "clip": "PanelIn" } ],
        "clips": [ { "name": "PanelIn", "length": 0.5, "tracks": [
            { "path": "Panel", "alpha": [[0, 0], [0.5, 1]], "anchoredPosition": [[0, [0, -300]], [0.5, [0, 0]]] },
            { "path": "Panel/Title", "color": [[0, [1, 1, 1, 1]], [0.5, [1, 0, 0, 1]]] } ] } ] })"),
                                                                      "Animators/Menu.json");
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    SceneObject* menu = world.CreateObject("Menu", canvas);
    menu->AddComponent<engine::RectTransform>();
    SceneObject* panel = world.CreateObject("Panel", menu);
    auto* rect = panel->AddComponent<engine::RectTransform>();
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    SceneObject* title = world.CreateObject("Title", panel);
    title->AddComponent<engine::RectTransform>();
    auto* text = title->AddComponent<engine::Text>();
    text->text = "Armory";
    menu->AddComponent<Animator>()->SetController(controller);

    // The panel rises 10 units and fades by about 0.033 a frame, more than the tolerances allow,
    // so being a single frame out fails the test.
    Frames(15);  // a quarter of a second: half way
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    EXPECT_NEAR(rect->GetAnchoredPosition().y, -150, 6);
    EXPECT_NEAR(text->color.g, 0.5f, 0.02f);
    // The group's alpha reaches what the title draws.
    const auto& quads = engine::GetRenderWorld(world).overlay.quads;
    ASSERT_FALSE(quads.empty());
    // The title's text is the only graphic in the scene, so the first quad is its own. Its colour
    // track keeps alpha at 1, which leaves the group's alpha as the only thing that can fade it.
    EXPECT_NEAR(quads.front().color.a, group->alpha, 1e-4f);
    // Runs to 0.75 s, past the clip's 0.5 s. With no loop and no transition to take, the state has
    // to hold the last keys exactly.
    Frames(30);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, 0);
    EXPECT_EQ(text->color, glm::vec4(1, 0, 0, 1));
}

TEST(AnimatorControllerTest, BrokenControllersNameTheFault) {
    // The message is a fragment looked for anywhere in the error text, so the wording around it
    // may change freely.
    struct Case {
        const char* json;
        const char* message;
    };
    for (const Case& c : {Case{R"({"states": []})", "at least one state"},
                          Case{R"({"states": [{"name": "A", "clip": "Nope"}]})", "names no clip 'Nope'"},
                          Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "atEnd": true}]})",
                               "names a state that does not exist"},
                          Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "trigger": "X"}]})",
                               "unknown trigger 'X'"},
                          Case{R"({"states": [{"name": "A"}], "clips": [{"name": "C", "tracks": [{"alpha": [[0, "x"]]}]}]})",
                               "expected a number"},
                          Case{R"({"states": [{"name": "A"}], "clips": [{"name": "C", "tracks": [{"color": [[0, [1, 1, 1]]]}]}]})",
                               "expected an array of 4 numbers"},
                          Case{R"({"states": [{"name": "A"}], "clips": [{"name": "C", "length": 1e-30}]})",
                               "clip 'C': the length is 1e-30, outside 0.001 to 3600.0"},
                          Case{R"({"states": [{"name": "A"}], "clips": [{"name": "C", "tracks": [{"scale": [[1e300, [1, 1, 1]]]}]}]})",
                               "a key's time is 1e+300, outside -3600.0 to 3600.0"},
                          Case{R"({"states": [{"name": "A", "speed": 1e30}]})", "state 'A': the speed is 1e+30, outside"}}) {
        // Each case has its own try, so one that loads without an error is reported with its JSON
        // and the rest still run. The texts are all valid JSON; the error must come from reading
        // the controller.
        try {
            engine::AnimatorController::FromJson(nlohmann::json::parse(c.json), "Animators/Bad.json");
            ADD_FAILURE() << c.json;
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Animators/Bad.json"), std::string::npos);
        }
    }
}

TEST_F(AnimatorTest, RestartGoesBackToTheEntryStateAndKeepsItsChildren) {
    SceneObject* z = MakeZombie("Z");
    auto* animator = z->GetComponent<Animator>();
    animator->SetTrigger("IsWalk");
    Frames(10);
    ASSERT_EQ(animator->CurrentStateName(), "Walk");
    // No frame runs before the restart, so this trigger is still waiting. Were it kept, the
    // transition from any state would take the figure to Hit on the next frame.
    animator->SetTrigger("IsHit");
    animator->Restart();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->IsTriggerSet("IsHit")) << "a restart forgets the triggers set before it";
    Frames(30);
    EXPECT_NEAR(z->Find("Body")->GetTransform().LocalPosition().y, 0.1f, 0.01f) << "still poses the children it found";
}

TEST_F(AnimatorTest, APartDestroyedUnderAPosingCrowdIsLeftAloneAndTheRestArePosed) {
    // The animators pose from their own lists of parts, checked again only when something
    // ends: a destroyed part (and one made in its memory) must never be posed.
    SceneObject* a = MakeZombie("A");
    SceneObject* b = MakeZombie("B");
    Frames(2);
    // The two figures lose different amounts: A only a leaf, so its body must go on moving, and B
    // the body together with the arm under it.
    world.Destroy(a->Find("Body/Arm"));
    world.Destroy(b->Find("Body"));
    Frames(1);
    SceneObject* stranger = world.CreateObject("Stranger");  // may take a gone part's memory
    stranger->GetTransform().SetLocalPosition({5, 5, 5});
    // A's idle is then 33 frames in, 0.55 s, on its way down at a height of 0.09, which is why the
    // check for more than 0.05 shows it is still posed.
    Frames(30);
    EXPECT_EQ(stranger->GetTransform().LocalPosition(), glm::vec3(5, 5, 5));
    EXPECT_GT(a->Find("Body")->GetTransform().LocalPosition().y, 0.05f) << "A's body still poses";
    EXPECT_EQ(b->Find("Body"), nullptr);
}
