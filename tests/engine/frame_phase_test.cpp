// The frame's phases and the systems' fixed order: what runs before what, and the lists the
// systems keep of what they serve.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/res/assets.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_system.h"

using engine::FramePhase;
using engine::SceneObject;
using engine::SystemSlot;
using engine::World;

namespace {

// Runs whole frames on a World with probes hooked in and compares what they wrote to this shared
// journal, where an entry names a hook and the phase it ran in. The other tests ask for systems in
// a jumbled order, have one made while a phase is running, and switch objects off and on, then
// check the system order, the presses routed and the sizes of the systems' lists. The journal
// outlives a test, so a test that reads it must clear it first.
std::vector<std::string> journal;

// Reads the phase at the moment of the call, so an entry such as "tween@tweens" shows both the
// order and the phase.
void Note(World& world, const std::string& what) {
    journal.push_back(what + "@" + engine::FramePhaseName(world.CurrentPhase()));
}

// Takes a turn in every hook a system has.
class ProbeSystem final : public engine::WorldSystem {
public:
    // The hooks write different words, so one called twice or out of turn shows as an extra or
    // misplaced entry.
    void OnInput(World& w) override { Note(w, "system input"); }
    void OnPhysicsStep(World& w, float) override { Note(w, "system step"); }
    void OnAnimators(World& w, float) override { Note(w, "system animators"); }
    void OnTweens(World& w, float) override { Note(w, "system tweens"); }
    void OnBeforeRender(World& w) override { Note(w, "system ui"); }
    void OnRender(World& w) override { Note(w, "system render"); }
};

// Covers the component side of a frame: its own hooks, plus two bound calls that are reached by
// name, "Due" through Invoke and "OnStep" through the walk clip's event.
class PhaseProbe : public engine::Component {
public:
    int frames = 0;

protected:
    void OnCreated() override {
        BindCall("Due", [this] { Note(GetWorld(), "delayed call"); });
        BindCall("OnStep", [this] { Note(GetWorld(), "clip event"); });
    }
    void OnPhysicsStep(float) override { Note(GetWorld(), "step hook"); }
    void OnFrame(float) override {
        // The old count is compared, so this holds on the second call alone: the first turns 0
        // into 1, the second finds 1. That is the frame whose journal is compared.
        if (frames++ == 1) {
            Note(GetWorld(), "frame hook");
            // A delay of 0 does not call at once: the call comes later in the same frame, after
            // the animators.
            Invoke("Due", 0);
        }
    }
    void OnAfterUpdate() override { Note(GetWorld(), "after update"); }
};

// A button whose press starts the run's first tween, so the press makes the tween system, which
// stands before the UI system that is routing the press.
class FirstTweenButton final : public engine::Component, public engine::IPointerDownHandler {
public:
    // A UI system given two turns in one frame would raise this twice for one press.
    int presses = 0;
    void OnPointerDown(engine::PointerEventData&) override {
        ++presses;
        engine::tween::Float(GetWorld(), [] { return 0.0f; }, [](float) {}, 1.0f, 0.5f);
    }
};

}  // namespace

// The new system goes in ahead of the UI system while that one is having its turn, which shifts
// the UI system along the list. A walk that went by bare position would then meet it again and
// route the press twice.
TEST(FramePhaseTest, ASystemMadeWhileAPhaseRunsGivesNoSystemASecondTurn) {
    World world;
    world.SetScreenSize({540, 960});
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    SceneObject* button = world.CreateObject("Button", canvas);
    auto* rect = button->AddComponent<engine::RectTransform>();
    // Anchors from (0, 0) to (1, 1) tie the button to the whole canvas, so a press at (270, 480),
    // the middle of the 540 x 960 screen, hits it.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    button->AddComponent<engine::Image>();
    auto* probe = button->AddComponent<FirstTweenButton>();
    world.RunFrame(1.0 / 60);
    // FindSystem looks without creating, so the check does not make the very system it expects to
    // be absent.
    ASSERT_EQ(world.FindSystem<engine::TweenSystem>(), nullptr);

    world.GetSystem<engine::Input>().InjectPointer(engine::PointerEvent::Kind::Down, 0, {270, 480});
    world.RunFrame(1.0 / 60);
    ASSERT_NE(world.FindSystem<engine::TweenSystem>(), nullptr);
    EXPECT_EQ(probe->presses, 1) << "the press is routed once";
    // The Up has to come first: a Down for a pointer that is already held is dropped. This second
    // press runs with the tween system already in place.
    world.GetSystem<engine::Input>().InjectPointer(engine::PointerEvent::Kind::Up, 0, {270, 480});
    world.GetSystem<engine::Input>().InjectPointer(engine::PointerEvent::Kind::Down, 0, {270, 480});
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(probe->presses, 2);
}

// The systems are asked for nearly back to front, so the order can come only from their slots.
// ProbeSystem names no slot and lands in Other, between the UI and the audio.
TEST(FramePhaseTest, SystemsStandInTheirSlotsWhateverOrderTheyWereAskedFor) {
    World world;
    world.GetSystem<engine::RenderWorld>();
    world.InstallSystem(std::make_unique<engine::NullRenderer>());
    world.GetSystem<ProbeSystem>();
    world.GetSystem<engine::AudioSystem>();
    world.GetSystem<engine::TweenSystem>();
    world.GetSystem<engine::UiSystem>();
    world.GetSystem<engine::AnimatorSystem>();
    world.GetSystem<engine::PhysicsSystem>();
    world.GetSystem<engine::Input>();
    EXPECT_EQ(world.SystemOrder(),
              (std::vector<SystemSlot>{SystemSlot::Input, SystemSlot::Physics, SystemSlot::Animation,
                                       SystemSlot::Tweens, SystemSlot::Ui, SystemSlot::Other, SystemSlot::Audio,
                                       SystemSlot::RenderWorld, SystemSlot::Renderer}));
    // A replacement takes the same slot.
    world.InstallSystem(std::make_unique<engine::NullRenderer>());
    EXPECT_EQ(world.SystemOrder().back(), SystemSlot::Renderer);
    // Still nine: the second renderer took the place of the first and did not join beside it.
    EXPECT_EQ(world.SystemOrder().size(), 9u);
}

TEST(FramePhaseTest, AFrameRunsItsPhasesInOrder) {
    journal.clear();
    engine::Assets assets(std::string(DER_TEST_FIXTURES) + "/engine/assets");
    World world;
    world.GetSystem<ProbeSystem>();
    SceneObject* zombie = world.CreateObject("Zombie");
    world.CreateObject("Body", zombie);
    zombie->AddComponent<PhaseProbe>();
    auto* animator = zombie->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::Load(assets, "Animators/Zombie"));
    animator->SetTrigger("IsWalk");
    world.RunFrame(1.0 / 60);
    // The walk clip's event lies at 0.25 s of a clip played at double speed: the eighth frame
    // of walking reaches it. Tween one value so the tween phase has work.
    bool tweened = false;
    engine::tween::Float(
        world, [] { return 0.0f; },
        [&](float) {
            // The setter goes on being called while the 10 s tween runs; the flag lets only its
            // first call into the journal.
            if (!tweened) Note(world, "tween");
            tweened = true;
        },
        1.0f, 10.0f);
    journal.clear();
    world.RunFrame(1.0 / 60);
    // Within the physics phase the component's hook comes before the system's, and the tweens' own
    // setters come before the system hook of their phase.
    const std::vector<std::string> expected{"system input@input",   "step hook@physics",
                                            "system step@physics",  "frame hook@frame hooks",
                                            "system animators@animators", "delayed call@delayed calls and routines",
                                            "tween@tweens",         "system tweens@tweens",
                                            "after update@after-update",  "system ui@UI",
                                            "system render@render submission"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(world.CurrentPhase(), FramePhase::EndOfFrame);

    journal.clear();
    // A frame moves the clip on by 2/60 s: seven frames reach 0.233 s and eight 0.267 s, past the
    // event at 0.25 s. Eight are enough even if the walk began only now.
    for (int i = 0; i < 8; ++i) world.RunFrame(1.0 / 60);
    const auto event = std::find(journal.begin(), journal.end(), "clip event@animators");
    ASSERT_NE(event, journal.end()) << "clip events fire in the animator phase";
    EXPECT_LT(std::find(journal.begin(), journal.end(), "system animators@animators"), journal.end());
}

// The three zombies leave in three ways: object switched off, collider disabled, object destroyed.
// The second keeps its animator, so the counts fall from 3 and 3 to 0 colliders and 1 animator.
TEST(FramePhaseTest, SystemsServeOnlyWhatIsEnabledOnActiveObjects) {
    engine::Assets assets(std::string(DER_TEST_FIXTURES) + "/engine/assets");
    World world;
    std::vector<SceneObject*> zombies;
    for (int i = 0; i < 3; ++i) {
        SceneObject* z = world.CreateObject("Zombie" + std::to_string(i));
        world.CreateObject("Body", z);
        z->AddComponent<engine::SphereCollider>()->isTrigger = true;
        z->AddComponent<engine::Animator>()->SetController(engine::AnimatorController::Load(assets, "Animators/Zombie"));
        zombies.push_back(z);
    }
    auto& physics = world.GetSystem<engine::PhysicsSystem>();
    auto& animators = world.GetSystem<engine::AnimatorSystem>();
    EXPECT_EQ(physics.ColliderCount(), 3u);
    EXPECT_EQ(animators.AnimatorCount(), 3u);

    zombies[0]->SetActive(false);                                   // back in the pool
    zombies[1]->GetComponent<engine::SphereCollider>()->SetEnabled(false);
    world.Destroy(zombies[2]);
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(physics.ColliderCount(), 0u);
    EXPECT_EQ(animators.AnimatorCount(), 1u);

    zombies[0]->SetActive(true);  // out of the pool again: it joins, restarted
    zombies[1]->GetComponent<engine::SphereCollider>()->SetEnabled(true);
    // Read with no frame in between, so coming back must show in the lists at once.
    EXPECT_EQ(physics.ColliderCount(), 2u);
    EXPECT_EQ(animators.AnimatorCount(), 2u);
    EXPECT_EQ(zombies[0]->GetComponent<engine::Animator>()->CurrentStateName(), "Idle");
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(physics.ContactCount(), 1u) << "the two zombies' triggers overlap at the origin";
}
