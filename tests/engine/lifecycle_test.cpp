// Hook order across frames, activation, deactivation and destruction.
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/world.h"
#include "recorder.h"

using engine::SceneObject;
using engine::World;
using testing_support::AddRecorder;
using testing_support::Journal;
using testing_support::Recorder;
using Lines = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    // The journal pointer is static, shared by all recorders, so it has to be set before a test
    // adds its first one. TearDown clears it because it would otherwise outlive this fixture's
    // journal.
    void SetUp() override { Recorder::journal = &journal; }
    void TearDown() override { Recorder::journal = nullptr; }
    void Frame() { world.RunFrame(1.0 / 60.0); }
    Journal journal;
    World world;
};

TEST_F(LifecycleTest, FrameRunsHooksInEngineOrder) {
    SceneObject* a = world.CreateObject("A");
    AddRecorder(a, "a");
    // Both hooks run while the component is being added, before any frame.
    EXPECT_EQ(journal.lines, (Lines{"a.created", "a.enabled"}));
    journal.lines.clear();

    Frame();
    EXPECT_EQ(journal.lines, (Lines{"a.first", "a.step", "a.frame", "a.after"}));
    journal.lines.clear();
    Frame();
    // The first hook is gone in the second frame: it runs once, ahead of the component's first
    // step.
    EXPECT_EQ(journal.lines, (Lines{"a.step", "a.frame", "a.after"}));
}

TEST_F(LifecycleTest, HooksRunInCreationOrderAcrossObjects) {
    // With false as the last argument a recorder leaves out its step, frame and after lines, which
    // keeps the expected lists short.
    AddRecorder(world.CreateObject("A"), "a", false);
    SceneObject* b = world.CreateObject("B");
    // Object B exists before C and is its parent, but C's component is added before B's. The
    // expected order a, c, b therefore shows that the order in which components were added
    // decides, not the order of the objects or their place in the tree.
    AddRecorder(world.CreateObject("C", b), "c", false);
    AddRecorder(b, "b", false);
    journal.lines.clear();
    Frame();
    EXPECT_EQ(journal.lines, (Lines{"a.first", "c.first", "b.first"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectIsCreatedAtFirstActivation) {
    SceneObject* parent = world.CreateObject("Parent");
    SceneObject* child = world.CreateObject("Child", parent);
    parent->SetActive(false);
    // The child's own flag is on, yet its parent is off, so adding the component runs neither
    // created nor enabled. They are held back until the child is active in the hierarchy.
    AddRecorder(child, "c");
    Frame();
    EXPECT_TRUE(journal.lines.empty()) << "nothing runs while inactive in hierarchy";

    // Switching the child off first separates the two flags: turning the parent on then changes
    // nothing for the child.
    child->SetActive(false);
    parent->SetActive(true);  // the child itself is still off
    EXPECT_TRUE(journal.lines.empty());

    child->SetActive(true);
    // The held-back hooks run inside SetActive itself, without waiting for a frame. The first hook
    // still waits for the next one.
    EXPECT_EQ(journal.lines, (Lines{"c.created", "c.enabled"}));
    journal.lines.clear();
    Frame();
    EXPECT_EQ(journal.Of("c").front(), "c.first");
}

TEST_F(LifecycleTest, DeactivationDisablesTheWholeTreeAndReactivationDoesNotRecreate) {
    SceneObject* parent = world.CreateObject("Parent");
    AddRecorder(parent, "p", false);
    AddRecorder(world.CreateObject("Child", parent), "c", false);
    Frame();
    journal.lines.clear();

    parent->SetActive(false);
    // The hooks run at once inside SetActive, parent before child.
    EXPECT_EQ(journal.lines, (Lines{"p.disabled", "c.disabled"}));
    journal.lines.clear();
    Frame();
    EXPECT_TRUE(journal.lines.empty()) << "no frame hooks while inactive";

    parent->SetActive(true);
    // Only enabled comes back. Created belongs to the first activation and is not repeated.
    EXPECT_EQ(journal.lines, (Lines{"p.enabled", "c.enabled"}));
}

// A pooled object goes off for a while and comes back: its hooks resume, once a frame each,
// however often it was switched off and on, by its object or by its own flag.
TEST_F(LifecycleTest, HooksResumeAfterTimeSwitchedOff) {
    SceneObject* pooled = world.CreateObject("Pooled");
    Recorder* r = AddRecorder(pooled, "z");
    Frame();
    pooled->SetActive(false);
    // Frames pass while the object is off, so resuming is tested after a real gap and not only
    // after a toggle within one frame.
    Frame();
    Frame();
    journal.lines.clear();

    // On, off and on again before the next frame gives an enabled or disabled line for each
    // switch, but the frame that follows must still run each hook once. A component entered twice
    // in the frame's work would show up as a doubled z.step.
    pooled->SetActive(true);
    pooled->SetActive(false);
    pooled->SetActive(true);
    Frame();
    EXPECT_EQ(journal.lines, (Lines{"z.enabled", "z.disabled", "z.enabled", "z.step", "z.frame", "z.after"}));

    // The same gap again, this time through the component's own flag. The disabled line it causes
    // is cleared with the rest before switching back on.
    r->SetEnabled(false);
    Frame();
    journal.lines.clear();
    r->SetEnabled(true);
    Frame();
    Frame();
    EXPECT_EQ(journal.lines, (Lines{"z.enabled", "z.step", "z.frame", "z.after", "z.step", "z.frame", "z.after"}));
}

TEST_F(LifecycleTest, AComponentSwitchedOnBeforeItsFirstFrameStillStarts) {
    SceneObject* a = world.CreateObject("A");
    AddRecorder(a, "a");
    // Created and enabled have already run here, but no frame has, so the first hook is still owed
    // when the object goes off.
    a->SetActive(false);
    Frame();
    Frame();
    journal.lines.clear();
    a->SetActive(true);
    Frame();
    // The owed first hook comes after enabled and before the first step, however many frames
    // passed in between.
    EXPECT_EQ(journal.lines, (Lines{"a.enabled", "a.first", "a.step", "a.frame", "a.after"}));
}

TEST_F(LifecycleTest, FirstFrameWaitsUntilTheComponentIsActive) {
    SceneObject* a = world.CreateObject("A");
    Recorder* r = AddRecorder(a, "a", false);
    r->SetEnabled(false);
    Frame();
    // The frame added nothing: a component switched off by its own flag gets no first hook, just
    // as one on an inactive object.
    EXPECT_EQ(journal.lines, (Lines{"a.created", "a.enabled", "a.disabled"}));
    journal.lines.clear();
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(journal.lines, (Lines{"a.enabled", "a.first"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    SceneObject* a = world.CreateObject("A");
    AddRecorder(a, "a");
    AddRecorder(world.CreateObject("Child", a), "c", false);
    Frame();
    journal.lines.clear();

    // Destroy only marks the tree. The object stays valid memory until the frame ends, which is
    // why the next line may still ask it, while Find already passes over it.
    world.Destroy(a);
    EXPECT_TRUE(a->IsDestroying());
    EXPECT_EQ(world.Find("A"), nullptr) << "a dying object is not found any more";
    EXPECT_TRUE(journal.lines.empty()) << "hooks wait for the end of the frame";
    Frame();
    // The whole tree is disabled before any of it is destroyed, parents first in both rounds.
    // Recorder a does record frames, yet no a.step appears, so a marked object takes no part in
    // the frame that removes it.
    EXPECT_EQ(journal.lines, (Lines{"a.disabled", "c.disabled", "a.destroyed", "c.destroyed"}));
    EXPECT_EQ(world.RootCount(), 0u);
}

TEST_F(LifecycleTest, NeverCreatedComponentGetsNoDestroyedHook) {
    SceneObject* a = world.CreateObject("A");
    a->SetActive(false);
    AddRecorder(a, "a");
    world.Destroy(a);
    Frame();
    // The component was added to an inactive object and never created, so it gets neither disabled
    // nor destroyed. The two ends of a component's life come as a pair.
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    SceneObject* a = world.CreateObject("A");
    Recorder* r = AddRecorder(a, "a", false);
    AddRecorder(a, "b", false);
    // Given a component, Destroy takes only that one at the end of the frame; its object and the
    // second recorder stay.
    world.Destroy(r);
    Frame();
    EXPECT_EQ(journal.Of("a"), (Lines{"a.created", "a.enabled", "a.disabled", "a.destroyed"}));
    // The one entry left is recorder b. The transform is not counted in Components().
    EXPECT_EQ(a->Components().size(), 1u);
    EXPECT_EQ(a->GetComponent<Recorder>()->label, "b");
}

TEST_F(LifecycleTest, DestroyImmediateTakesAComponentAwayAtOnce) {
    SceneObject* a = world.CreateObject("A");
    Recorder* r = AddRecorder(a, "a", false);
    AddRecorder(a, "b", false);
    engine::Ref<Recorder> handle(r);
    r->BindCall("Late", [] { ADD_FAILURE() << "a call of a destroyed component ran"; });
    // The call would be due 0.1 s from now, after its component has gone.
    r->Invoke("Late", 0.1f);
    world.DestroyImmediate(r);
    EXPECT_FALSE(handle) << "handles read empty at once";
    // All four lines are there without a frame having run: the immediate form still calls disabled
    // and destroyed, only sooner.
    EXPECT_EQ(journal.Of("a"), (Lines{"a.created", "a.enabled", "a.disabled", "a.destroyed"}));
    ASSERT_EQ(a->Components().size(), 1u) << "the other recorder stays";
    EXPECT_EQ(a->GetComponent<Recorder>()->label, "b");
    // Twelve frames of 1/60 s make 0.2 s, well past the 0.1 s delay, so a call left behind would
    // have run by now.
    for (int i = 0; i < 12; ++i) Frame();
    world.DestroyImmediate(&a->GetTransform());  // refused: a transform goes with its object
    EXPECT_EQ(a->Components().size(), 1u);
    EXPECT_EQ(&a->GetTransform().Object(), a);
}

// A component that spawns and destroys while the frame is running.
class Churner : public engine::Component {
public:
    // Labels what each frame spawns, s1 for the first. An s2 line in the journal would mean the
    // churner ran once more after destroying itself.
    int frames = 0;

protected:
    void OnFrame(float) override {
        ++frames;
        engine::SceneObject* spawned = GetWorld().CreateObject("Spawned");
        testing_support::AddRecorder(spawned, "s" + std::to_string(frames), false);
        // The component destroys the object it sits on from within its own hook. That works
        // because destruction waits for the end of the frame, so this stays valid until the hook
        // has returned.
        GetWorld().Destroy(&Object());
    }
};

TEST_F(LifecycleTest, ObjectsMadeDuringAFrameStartNextFrameAndDestroyedOnesStop) {
    SceneObject* a = world.CreateObject("A");
    auto* churner = a->AddComponent<Churner>();
    engine::Ref<Churner> ref(churner);
    Frame();
    EXPECT_FALSE(ref) << "destroyed at the end of its frame";
    // The recorder is created and enabled as it is added, in the middle of the running frame, but
    // its first hook waits for the next frame. Work added during a frame does not join that frame.
    EXPECT_EQ(journal.lines, (Lines{"s1.created", "s1.enabled"}));
    journal.lines.clear();
    Frame();
    EXPECT_EQ(journal.lines, (Lines{"s1.first"}));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    SceneObject* off = world.CreateObject("Off");
    off->SetActive(false);
    SceneObject* a = world.CreateObject("A");
    AddRecorder(a, "a", false);
    journal.lines.clear();
    a->SetParent(off);
    // Moving under an inactive parent disables at once, just as switching the parent off would.
    EXPECT_EQ(journal.lines, (Lines{"a.disabled"}));
    EXPECT_FALSE(a->ActiveInHierarchy());
    // Only the hierarchy flag changed. The object's own flag stays on, so it would come back under
    // an active parent.
    EXPECT_TRUE(a->ActiveSelf());
}

// The kept flag must follow every change above an object, not just its own.
TEST_F(LifecycleTest, ActiveInHierarchyFollowsAncestorsParentsAndDestruction) {
    // A change gets the tree by reference and may replace leaf, as the cases that make a new one
    // do; the checks then look at the new leaf.
    struct Tree {
        SceneObject *root, *mid, *leaf, *off;
    };
    struct Case {
        const char* what;
        // A plain function pointer, so the changes cannot capture and get the world and tree
        // passed in.
        void (*change)(World&, Tree&);
        // The expected ActiveInHierarchy of each object once the change is made.
        bool root, mid, leaf;
    };
    const Case cases[] = {
        {"nothing changed", [](World&, Tree&) {}, true, true, true},
        {"the root switched off", [](World&, Tree& t) { t.root->SetActive(false); }, false, false, false},
        {"the root off and on again", [](World&, Tree& t) { t.root->SetActive(false), t.root->SetActive(true); }, true, true, true},
        {"the leaf off, then the root off and on",
         [](World&, Tree& t) { t.leaf->SetActive(false), t.root->SetActive(false), t.root->SetActive(true); }, true, true, false},
        {"the middle moved under an inactive object", [](World&, Tree& t) { t.mid->SetParent(t.off); }, true, false, false},
        {"moved under an inactive object and back",
         [](World&, Tree& t) { t.mid->SetParent(t.off), t.mid->SetParent(t.root); }, true, true, true},
        {"the root off, the middle made a root",
         [](World&, Tree& t) { t.root->SetActive(false), t.mid->SetParent(nullptr); }, false, true, true},
        {"the middle destroyed", [](World& w, Tree& t) { w.Destroy(t.mid); }, true, false, false},
        {"the leaf moved out of the destroyed middle",
         [](World& w, Tree& t) { w.Destroy(t.mid), t.leaf->SetParent(t.root); }, true, false, true},
        {"a new leaf made under the destroyed middle",
         [](World& w, Tree& t) { w.Destroy(t.mid), t.leaf = w.CreateObject("New", t.mid); }, true, false, false},
        {"a new leaf made under an inactive object, then that switched on",
         [](World& w, Tree& t) { t.leaf = w.CreateObject("New", t.off), t.off->SetActive(true); }, true, true, true},
    };
    for (const Case& c : cases) {
        // Each case gets a world of its own, so one that destroys or moves objects cannot affect
        // the next. No frame is run, so a destroyed middle is only marked and can still be asked.
        World w;
        Tree t;
        t.root = w.CreateObject("Root");
        t.mid = w.CreateObject("Mid", t.root);
        t.leaf = w.CreateObject("Leaf", t.mid);
        t.off = w.CreateObject("Off");
        t.off->SetActive(false);
        c.change(w, t);
        EXPECT_EQ(t.root->ActiveInHierarchy(), c.root) << c.what;
        EXPECT_EQ(t.mid->ActiveInHierarchy(), c.mid) << c.what;
        EXPECT_EQ(t.leaf->ActiveInHierarchy(), c.leaf) << c.what;
        // And every object agrees with a walk up its chain.
        for (SceneObject* o : {t.root, t.mid, t.leaf, t.off}) {
            bool walked = true;
            // This spells out the rule from scratch: active means that the object and every
            // ancestor are switched on and none is being destroyed. With the leaf moved from the
            // destroyed middle to the root, the walk meets only leaf and root and gives true,
            // while the middle itself gives false.
            for (SceneObject* up = o; up; up = up->Parent()) walked = walked && up->ActiveSelf() && !up->IsDestroying();
            EXPECT_EQ(o->ActiveInHierarchy(), walked) << c.what << ": " << o->Name();
        }
    }
}

TEST_F(LifecycleTest, PauseAndResumeReachEveryCreatedComponent) {
    AddRecorder(world.CreateObject("A"), "a", false);
    journal.lines.clear();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    // Both hooks run inside the calls, with no frame between them.
    EXPECT_EQ(journal.lines, (Lines{"a.paused", "a.resumed"}));
}

TEST_F(LifecycleTest, WorldEndRunsDestroyedHooksOfEverything) {
    {
        World inner;
        Recorder::journal = &journal;
        SceneObject* kept = inner.CreateObject("Kept");
        AddRecorder(kept, "k", false);
        // Being kept across scene loads does not save an object from the end of its world, which
        // is what the closing brace below brings about.
        inner.DontDestroyOnLoad(kept);
        journal.lines.clear();
    }
    // Checked after the inner world is gone. The journal belongs to the fixture, so it outlives
    // that world and can still take these lines.
    EXPECT_EQ(journal.lines, (Lines{"k.disabled", "k.destroyed"}));
}

namespace {

// Records like a Recorder, and when destroyed runs what the test gives it.
class DestroyProbe final : public Recorder {
public:
    // May be left empty; it is tested before the call, since calling an empty std::function
    // throws.
    std::function<void()> onDestroyed;

protected:
    void OnDestroyed() override {
        // The line is written before the test's own action, so whatever that action causes comes
        // after this probe's destroyed line in the journal.
        Recorder::OnDestroyed();
        if (onDestroyed) onDestroyed();
    }
};

}  // namespace

// Leaving a scene takes every root down in one go: each tree's hooks run as they always have
// (the tree disabled, then destroyed, one root after the other), an object a hook moves into a
// dying tree goes with it, and what went before reads as gone to the hooks that follow.
TEST_F(LifecycleTest, LeavingASceneRunsEveryDestroyedHookInTreeOrder) {
    SceneObject* a = world.CreateObject("A");
    SceneObject* a1 = world.CreateObject("A1", a);
    AddRecorder(world.CreateObject("A11", a1), "a11", false);
    AddRecorder(a1, "a1", false);
    // AddRecorder makes plain recorders, so a probe takes its label and frame setting from these
    // statics, which must be set before AddComponent. The frame setting is not repeated for the
    // second probe.
    Recorder::nextLabel = "a";
    Recorder::nextRecordFrames = false;
    auto* first = a->AddComponent<DestroyProbe>();
    SceneObject* b = world.CreateObject("B");
    Recorder::nextLabel = "b";
    auto* second = b->AddComponent<DestroyProbe>();
    AddRecorder(world.CreateObject("B1", b), "b1", false);
    SceneObject* keeper = world.CreateObject("Keeper");
    AddRecorder(keeper, "keeper", false);
    world.DontDestroyOnLoad(keeper);
    // As a child of the kept object, Lent would survive the scene change if the hook below did not
    // move it.
    SceneObject* lent = world.CreateObject("Lent", keeper);
    AddRecorder(lent, "lent", false);

    // Runs in the destroyed hook of a, when a1 is already disabled but has not had its own
    // destroyed hook yet.
    first->onDestroyed = [&, lent, a1] { lent->SetParent(a1); };
    const engine::Ref<SceneObject> goneFirst(a1);
    bool firstReadGone = false;
    // Evaluated in b's destroyed hook, after the whole first tree is done. The handle and both
    // lookups must come up empty then, Lent included, as it went with that tree.
    second->onDestroyed = [&] { firstReadGone = !goneFirst && !world.Find("A") && !world.Find("Lent"); };
    journal.lines.clear();

    world.RequestSceneLoad("Next", [](World& w) { w.CreateObject("Fresh"); });
    // The request alone destroys nothing: the old roots are taken down and the new scene is built
    // here.
    world.EndFrame();

    // Moving lent under the disabled a1 gives lent.disabled right after a.destroyed. It is now
    // a1's last child, so its destroyed hook follows a11's. Only then does b's tree begin, with
    // its own disabled round first.
    EXPECT_EQ(journal.lines, (Lines{"a.disabled", "a1.disabled", "a11.disabled", "a.destroyed", "lent.disabled",
                                    "a1.destroyed", "a11.destroyed", "lent.destroyed", "b.disabled", "b1.disabled",
                                    "b.destroyed", "b1.destroyed"}));
    EXPECT_TRUE(firstReadGone) << "the first tree reads as gone once its hooks are done";
    // The kept root stays ahead of what the new scene creates, and it has lost its lent child for
    // good.
    ASSERT_EQ(world.RootCount(), 2u);
    EXPECT_EQ(world.Root(0), keeper);
    EXPECT_EQ(world.Root(1)->Name(), "Fresh");
    EXPECT_EQ(keeper->ChildCount(), 0u);
    EXPECT_EQ(world.ObjectCount(), 2u);
}

// Roots destroyed in one frame, among others that stay, leave the others in their order, and
// handles to the ones gone (and to all below them) read empty.
TEST_F(LifecycleTest, RootsDestroyedTogetherLeaveTheRestInOrder) {
    std::vector<SceneObject*> roots;
    for (const char* name : {"R0", "R1", "R2", "R3", "R4"}) roots.push_back(world.CreateObject(name));
    SceneObject* below = world.CreateObject("Below", roots[3]);
    AddRecorder(below, "below", false);
    // The handles cover a destroyed root, an object below it, and that object's component and
    // transform, as each kind has to read empty on its own.
    const engine::Ref<SceneObject> belowRef(below), rootRef(roots[3]);
    const engine::Ref<engine::Component> partRef(below->Components().front().get());
    const engine::Ref<engine::Transform> poseRef(&below->GetTransform());
    journal.lines.clear();
    // Destroyed out of order, and from the front and middle of the list: R3, R0, R1. What remains
    // must be R2 and then R4, so filling a gap with the last root would fail.
    world.Destroy(roots[3]);
    world.Destroy(roots[0]);
    world.Destroy(roots[1]);
    // Ending the frame is enough to carry out the destruction; no hooks of a full frame are
    // needed.
    world.EndFrame();

    ASSERT_EQ(world.RootCount(), 2u);
    EXPECT_EQ(world.Root(0), roots[2]);
    EXPECT_EQ(world.Root(1), roots[4]);
    EXPECT_FALSE(belowRef);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(partRef);
    EXPECT_FALSE(poseRef);
    EXPECT_EQ(journal.lines, (Lines{"below.disabled", "below.destroyed"}));
}
