// The clocks, delayed and repeating calls by name, named messages and timed routines.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/world.h"

using engine::Routine;
using engine::RoutineHandle;
using engine::SceneObject;
using engine::WaitFrame;
using engine::WaitSeconds;
using engine::World;

namespace {

// Default step for RunFor: sixty frames make one second of game time, so the counts expected below
// can be worked out by hand.
constexpr double frame = 1.0 / 60.0;

// Turns a span into whole frames, rounding to the nearest: 0.45 s gives 27 frames, 0.55 s gives
// 33. Without the added 0.5 the cast would cut a quotient landing just under a whole number and
// lose a frame.
void RunFor(World& world, double seconds, double dt = frame) {
    const long long frames = static_cast<long long>(seconds / dt + 0.5);
    for (long long i = 0; i < frames; ++i) world.RunFrame(dt);
}

// Counts calls by name and records the game time of each.
class Caller : public engine::Component {
public:
    std::vector<double> pings;
    std::vector<std::string> messages;
    int selfRescheduling = 0;

protected:
    // Binds the names before AddComponent returns, since the tests schedule "Ping" and "Again" by
    // name straight afterwards. A name that was never bound is refused with a logged error.
    void OnCreated() override {
        BindCall("Ping", &Caller::Ping);
        BindMessage("OnMessage", &Caller::OnMessage);
        BindCall("Again", [this] {
            ++selfRescheduling;
            // Schedules itself from inside its own run. With zero delay this would loop forever if
            // the pass also picked up calls added while it is running.
            Invoke("Again", 0);
        });
    }

private:
    // Stores the game time at which the call ran, not the time it was due, so tests compare it
    // with a tolerance of one frame.
    void Ping() { pings.push_back(GetWorld().Time()); }
    void OnMessage(const std::string& text) { messages.push_back(text); }
};

}  // namespace

TEST(ClockTest, FixedStepsFollowTheAccumulatorAndTheClamp) {
    // The first three cases each feed one second in total and must give the same 60 steps,
    // whatever the frame length. At 1/120 s a single frame is only half a step, so the remainder
    // has to carry over to the next.
    struct Case {
        double frameSeconds;
        int frames;
        int expectedSteps;
    };
    for (const Case& c : {Case{1.0 / 60, 60, 60}, Case{1.0 / 30, 30, 60}, Case{1.0 / 120, 120, 60},
                          Case{1.0, 1, 20} /* clamped to 1/3 s */}) {
        // A new clock for each case, so that no time left in the accumulator leaks into the next
        // count.
        engine::Clock clock;
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) steps += clock.BeginFrame(c.frameSeconds);
        EXPECT_EQ(steps, c.expectedSteps) << "frame " << c.frameSeconds;
    }
    engine::Clock clock;
    clock.fixedDeltaTime = 0.02f;
    int steps = 0;
    for (int i = 0; i < 50; ++i) steps += clock.BeginFrame(0.02);
    EXPECT_EQ(steps, 50) << "the fixed step is a setting";
    // The clamp also limits the delta that frame code sees: five seconds come out as a third of a
    // second.
    clock.BeginFrame(5.0);
    EXPECT_FLOAT_EQ(clock.deltaTime, 1.0f / 3.0f);
}

TEST(InvokeTest, DelayedCallRunsOnceAtItsTime) {
    World world;
    auto* caller = world.CreateObject("C")->AddComponent<Caller>();
    caller->Invoke("Ping", 0.5f);
    EXPECT_TRUE(caller->IsInvoking("Ping"));
    // 24 frames reach 0.4 s, short of the due time; the 12 after them reach 0.6 s and pass it.
    RunFor(world, 0.4);
    EXPECT_TRUE(caller->pings.empty());
    RunFor(world, 0.2);
    ASSERT_EQ(caller->pings.size(), 1u);
    EXPECT_NEAR(caller->pings[0], 0.5, frame + 1e-9);
    RunFor(world, 1.0);
    EXPECT_EQ(caller->pings.size(), 1u);
    EXPECT_FALSE(caller->IsInvoking("Ping"));
}

TEST(InvokeTest, RepeatingCallKeepsItsRateUntilCancelled) {
    World world;
    auto* caller = world.CreateObject("C")->AddComponent<Caller>();
    // The first number is the delay to the first call, the second the period after it. The run
    // ends at 3.0 s, so the fifth call falls due right at its end and still counts.
    caller->InvokeRepeating("Ping", 1.0f, 0.5f);
    RunFor(world, 3.0);
    EXPECT_EQ(caller->pings.size(), 5u) << "at 1.0, 1.5, 2.0, 2.5, 3.0";
    caller->CancelInvoke("Ping");
    RunFor(world, 2.0);
    EXPECT_EQ(caller->pings.size(), 5u);
}

TEST(InvokeTest, RepeatingCallCatchesUpInALongFrame) {
    World world;
    auto* caller = world.CreateObject("C")->AddComponent<Caller>();
    caller->InvokeRepeating("Ping", 0.1f, 0.1f);
    // 0.3333 stays just below the clamp of a third of a second, so the frame keeps its whole
    // length. Calls due at 0.1, 0.2 and 0.3 run in it; the one at 0.4 does not.
    world.RunFrame(0.3333);  // one long frame covers three periods
    EXPECT_EQ(caller->pings.size(), 3u);
}

// Places of done calls are used again: what runs first is still the earliest due, and among
// calls due together the one scheduled first, wherever each was kept.
TEST(InvokeTest, CallsRunByDueTimeThenSchedulingAsTheirPlacesAreReused) {
    World world;
    std::string order;
    auto* caller = world.CreateObject("C")->AddComponent<Caller>();
    // The letter is captured by value because the loop variable is gone by the time the call runs;
    // the string is shared by reference so that all four append to one record.
    for (char name : std::string("abcd")) caller->BindCall(std::string(1, name), [&order, name] { order += name; });
    caller->Invoke("a", 0.1f);
    caller->Invoke("b", 0.1f);
    RunFor(world, 0.2);  // both places free again
    // Counted from here, "d" is due after 0.3 s and goes first. "c" and "a" tie at 0.5 s and run
    // as scheduled, "c" before "a". "b" is cancelled, which leaves "dca" after the earlier "ab".
    caller->Invoke("c", 0.5f);
    caller->Invoke("d", 0.3f);
    caller->Invoke("a", 0.5f);
    caller->Invoke("b", 0.3f);
    caller->CancelInvoke("b");
    RunFor(world, 1.0);
    EXPECT_EQ(order, "abdca");
    EXPECT_EQ(world.GetInvoker().PendingCount(), 0u);
}

TEST(InvokeTest, CallsEndWithTheirComponentButNotWithDeactivation) {
    World world;
    SceneObject* a = world.CreateObject("A");
    auto* caller = a->AddComponent<Caller>();
    caller->Invoke("Ping", 0.1f);
    a->SetActive(false);
    RunFor(world, 0.2);
    EXPECT_EQ(caller->pings.size(), 1u) << "an inactive object's delayed calls still run";

    caller->InvokeRepeating("Ping", 0.1f, 0.1f);
    // The raw pointer must not be used once the object is destroyed; the Ref can still be asked
    // and turns false.
    engine::Ref<Caller> ref(caller);
    world.Destroy(a);
    RunFor(world, 1.0);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.GetInvoker().PendingCount(), 0u) << "destroying cancels pending calls";
}

TEST(InvokeTest, UnknownNameIsAnErrorAndACallOfZeroDelayWaitsForTheNextPass) {
    World world;
    auto* caller = world.CreateObject("C")->AddComponent<Caller>();
    {
        engine::LogCapture log;
        caller->Invoke("Nope", 0.1f);
        EXPECT_TRUE(log.Contains("no operation named 'Nope'"));
    }
    caller->Invoke("Again", 0);
    world.RunFrame(frame);
    EXPECT_EQ(caller->selfRescheduling, 1) << "a call that schedules itself at once runs next frame";
    world.RunFrame(frame);
    EXPECT_EQ(caller->selfRescheduling, 2);
    // The second run has scheduled a third, so a call is still pending here. Without a name,
    // CancelInvoke drops every call of the component.
    caller->CancelInvoke();
    EXPECT_FALSE(caller->IsInvoking());
}

TEST(MessageTest, NamedMessageReachesTheOperationOnTheNamedObject) {
    World world;
    auto* caller = world.CreateObject("SDKManager")->AddComponent<Caller>();
    // SendMessage delivers before it returns and reports whether an operation took the message;
    // PostMessage only queues it for the next frame.
    EXPECT_TRUE(world.SendMessage("SDKManager", "OnMessage", "banner"));
    world.PostMessage("SDKManager", "OnMessage", "posted");
    EXPECT_EQ(caller->messages, (std::vector<std::string>{"banner"})) << "posted messages wait for a frame";
    world.RunFrame(frame);
    EXPECT_EQ(caller->messages, (std::vector<std::string>{"banner", "posted"}));

    engine::LogCapture log;
    // Two ways to fail, no object of that name and no such operation on an existing object. Each
    // returns false and logs one error, hence the count of two.
    EXPECT_FALSE(world.SendMessage("Nobody", "OnMessage", "x"));
    EXPECT_FALSE(world.SendMessage("SDKManager", "Unbound", "x"));
    EXPECT_EQ(log.ErrorCount(), 2);
}

// ---------------------------------------------------------------------------------------
namespace {

// Each routine writes to the trace between its waits, so the order of entries shows which part ran
// in which frame.
class Runner : public engine::Component {
public:
    std::vector<std::string> trace;
    RoutineHandle handle;

    Routine Steps() {
        trace.push_back("start");
        co_await WaitFrame{};
        trace.push_back("frame " + std::to_string(GetWorld().FrameCount()));
        co_await WaitSeconds{0.5f};
        trace.push_back("waited");
        // Awaiting another routine holds this one until that one finishes. It then goes on in the
        // same frame, so "inner done" and "end" arrive together.
        co_await Inner();
        trace.push_back("end");
    }
    Routine Inner() {
        trace.push_back("inner");
        co_await WaitFrame{};
        trace.push_back("inner done");
    }
    Routine Instant() {
        trace.push_back("instant");
        co_return;
    }
    // The tag is taken by value so that it lives in the coroutine's own state. A reference to the
    // caller's temporary string would dangle after the first wait.
    Routine Forever(std::string tag) {
        for (;;) {
            trace.push_back(tag);
            co_await WaitFrame{};
        }
    }
    Routine StopsItself() {
        trace.push_back("before stop");
        // Stopping does not cut off code that is already executing: the routine carries on to its
        // next co_await and is never resumed from there.
        StopAllRoutines();
        trace.push_back("runs to its wait");
        co_await WaitFrame{};
        trace.push_back("never");
    }
};

}  // namespace

TEST(RoutineTest, RunsAtOnceToItsFirstWaitThenFrameByFrame) {
    World world;
    auto* r = world.CreateObject("R")->AddComponent<Runner>();
    r->handle = r->StartRoutine(r->Steps());
    EXPECT_EQ(r->trace, (std::vector<std::string>{"start"})) << "the first part runs inside StartRoutine";
    world.RunFrame(frame);
    EXPECT_EQ(r->trace.back(), "frame 1");
    // The half-second wait began in frame 1, and 27 more frames make only 0.45 s. The loop below
    // then steps until the trace moves, so the test does not depend on the exact frame in which
    // the wait ends.
    RunFor(world, 0.45);
    EXPECT_EQ(r->trace.back(), "frame 1");
    while (r->trace.back() == "frame 1") world.RunFrame(frame);
    EXPECT_EQ(r->trace.back(), "inner") << "a nested routine starts at once";
    world.RunFrame(frame);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"start", "frame 1", "waited", "inner", "inner done", "end"}));
    EXPECT_FALSE(r->handle.IsRunning());
}

TEST(RoutineTest, AnInstantRoutineEndsInsideStart) {
    World world;
    auto* r = world.CreateObject("R")->AddComponent<Runner>();
    RoutineHandle h = r->StartRoutine(r->Instant());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(r->trace, (std::vector<std::string>{"instant"}));
}

TEST(RoutineTest, StopByHandleByNameAndAll) {
    World world;
    auto* r = world.CreateObject("R")->AddComponent<Runner>();
    // Three ways to reach a routine: the first by its handle, the second by the name given at the
    // start, the third, with no name and its handle dropped, only by stopping all.
    RoutineHandle a = r->StartRoutine(r->Forever("a"), "A");
    r->StartRoutine(r->Forever("b"), "B");
    r->StartRoutine(r->Forever("c"));
    // Each routine has already written its tag once inside StartRoutine; clearing leaves just what
    // the next frame adds.
    r->trace.clear();
    r->StopRoutine(a);
    world.RunFrame(frame);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"b", "c"}));
    r->StopRoutine("B");
    r->trace.clear();
    world.RunFrame(frame);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"c"}));
    r->StopAllRoutines();
    r->trace.clear();
    world.RunFrame(frame);
    EXPECT_TRUE(r->trace.empty());
}

TEST(RoutineTest, ARoutineThatStopsItsOwnerRunsOnToItsWaitThenEnds) {
    World world;
    auto* r = world.CreateObject("R")->AddComponent<Runner>();
    // The stop happens while StartRoutine is still running the first part, before the handle
    // exists. The handle returned must nevertheless report a routine that has ended.
    RoutineHandle h = r->StartRoutine(r->StopsItself());
    EXPECT_EQ(r->trace, (std::vector<std::string>{"before stop", "runs to its wait"}));
    EXPECT_FALSE(h.IsRunning());
    RunFor(world, 0.1);
    EXPECT_EQ(r->trace.size(), 2u);
}

TEST(RoutineTest, RoutinesEndWithDeactivationAndDestructionAndRefuseInactiveOwners) {
    World world;
    SceneObject* o = world.CreateObject("R");
    auto* r = o->AddComponent<Runner>();
    RoutineHandle h = r->StartRoutine(r->Forever("x"));
    o->SetActive(false);
    EXPECT_FALSE(h.IsRunning()) << "deactivating the object stops its routines";
    {
        engine::LogCapture log;
        // A refused start still returns a handle that can be asked; it simply is not running, and
        // the reason goes to the log.
        EXPECT_FALSE(r->StartRoutine(r->Forever("y")).IsRunning());
        EXPECT_TRUE(log.Contains("inactive"));
    }
    o->SetActive(true);
    h = r->StartRoutine(r->Forever("z"));
    world.Destroy(o);
    world.RunFrame(frame);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(world.GetRoutines().RunningCount(), 0u);
}

namespace {

// Binds no names, unlike Caller: its methods are scheduled by member pointer, which needs no setup
// in OnCreated.
class Restorer : public engine::Component {
public:
    int restores = 0, ticks = 0;
    void CheckRestore() { ++restores; }
    void Tick() { ++ticks; }
};

}  // namespace

TEST(InvokeTest, TypedCallsBindAndScheduleInOneStep) {
    World world;
    auto* zombie = world.CreateObject("Zombie")->AddComponent<Restorer>();
    zombie->Invoke(&Restorer::CheckRestore, 0.5f);
    zombie->InvokeRepeating(&Restorer::Tick, 0.1f, 0.1f);
    EXPECT_TRUE(zombie->IsInvoking(&Restorer::CheckRestore));
    RunFor(world, 0.55);
    EXPECT_EQ(zombie->restores, 1);
    EXPECT_FALSE(zombie->IsInvoking(&Restorer::CheckRestore));
    // Ticks fall due from 0.1 to 0.5 s, five in all; asking for at least four keeps the check off
    // the exact frame of the last one.
    EXPECT_GE(zombie->ticks, 4);
    zombie->CancelInvoke(&Restorer::Tick);
    const int ticks = zombie->ticks;
    RunFor(world, 0.5);
    EXPECT_EQ(zombie->ticks, ticks);
    // A typed call is not reachable by a written name, and a written name leaves it alone.
    zombie->Invoke(&Restorer::CheckRestore, 0.1f);
    zombie->CancelInvoke("CheckRestore");
    RunFor(world, 0.2);
    EXPECT_EQ(zombie->restores, 2);
}

namespace {

// Counts its frames and the seconds they carried.
class FrameCounter : public engine::Component {
public:
    int frames = 0;
    double seconds = 0;
    int pauses = 0, resumes = 0;

protected:
    void OnFrame(float dt) override {
        ++frames;
        seconds += dt;
    }
    // The conditional yields the counter itself, not a copy, so the increment lands on the chosen
    // one.
    void OnApplicationPaused(bool paused) override { ++(paused ? pauses : resumes); }
};

}  // namespace

TEST(PauseTest, APausedGameStandsStillAndGoesOnWhereItStood) {
    World world;
    auto* caller = world.CreateObject("C")->AddComponent<Caller>();
    auto* counter = world.CreateObject("Counter")->AddComponent<FrameCounter>();
    auto* screen = world.CreateObject("PauseScreen")->AddComponent<FrameCounter>();
    // Opts this one component into frames during a game pause; the otherwise identical counter
    // shows what happens without it.
    screen->RunWhilePaused();
    caller->Invoke("Ping", 0.5f);
    RunFor(world, 0.25);
    const double time = world.Time();
    const int framesBefore = counter->frames;

    world.SetGamePaused(true);
    EXPECT_EQ(counter->pauses, 1) << "sound and the like hear the pause";
    const int screenBefore = screen->frames;
    RunFor(world, 10.0);  // ten seconds paused
    EXPECT_EQ(world.Time(), time) << "game time stands still";
    EXPECT_EQ(counter->frames, framesBefore) << "no frame hooks";
    EXPECT_TRUE(caller->pings.empty()) << "no delayed calls";
    // Ten seconds at 60 frames each make 600, so the screen missed none of them.
    EXPECT_EQ(screen->frames - screenBefore, 600) << "the pause screen itself goes on";
    // The window coming back while paused does not resume anything.
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    // The game pause and the application pause are held separately, and components hear a resume
    // only once neither is in force.
    EXPECT_EQ(counter->resumes, 0);

    world.SetGamePaused(false);
    EXPECT_EQ(counter->resumes, 1);
    // 0.25 s of the delay had passed before the pause, so these 18 frames cover the rest. The call
    // is stamped near 0.5 s because the paused ten seconds never entered game time.
    RunFor(world, 0.3);
    ASSERT_EQ(caller->pings.size(), 1u) << "the call comes a quarter second after the resume, as it was due";
    EXPECT_NEAR(caller->pings[0], 0.5, frame + 1e-9);
}

// In one long frame a repeating call catching up takes its turns among the others by due
// time; what a call cancels is passed over, and what it schedules waits for the next frame.
TEST(InvokeTest, OneFrameInterleavesCatchingUpCallsAndHonoursCancelsAndNewCallsMadeOnTheWay) {
    World world;
    std::string order;
    auto* caller = world.CreateObject("C")->AddComponent<Caller>();
    caller->BindCall("r", [&order] { order += 'r'; });
    caller->BindCall("b", [&order] { order += 'b'; });
    caller->BindCall("c", [&order] { order += 'c'; });
    caller->BindCall("d", [&order] { order += 'd'; });
    caller->BindCall("a", [&order, caller] {
        order += 'a';
        caller->CancelInvoke("c");
        caller->Invoke("d", 0);
    });
    // Scheduled out of due order on purpose. The long frame runs "r" at 0.1, "a" at 0.15, "r" at
    // 0.2, "b" at 0.25 and "r" at 0.3; "c", due at 0.28, was cancelled by "a".
    caller->InvokeRepeating("r", 0.1f, 0.1f);
    caller->Invoke("c", 0.28f);
    caller->Invoke("b", 0.25f);
    caller->Invoke("a", 0.15f);
    world.RunFrame(0.3333);
    EXPECT_EQ(order, "rarbr");
    // Game time reaches only about 0.343 s, before the next "r" at 0.4, so the "d" that "a"
    // scheduled is the one call to run.
    world.RunFrame(0.01);
    EXPECT_EQ(order, "rarbrd");
}
