// A frame hook that sleeps out of the world's list: it comes back when it has work, in the
// place it always had, so the frame runs exactly as if it had never left.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/scene/world.h"

using engine::Component;
using engine::SceneObject;
using engine::World;
using Lines = std::vector<std::string>;

namespace {

// Writes its frames while it has work; with none it does nothing, and, if it may, sleeps.
class Idler final : public Component {
public:
    // Shared by all Idlers and owned by the running test, whose local vector it points at. It must
    // be set before a frame runs in which an Idler has work.
    static inline Lines* journal = nullptr;
    // False gives the run to compare with: an idle Idler then stays in the list and does nothing,
    // and a sleeping one must look just the same.
    static inline bool maySleep = true;
    std::string label;
    bool idle = false;
    std::function<void()> onFrame;  // what else its frame does (wakes another, switches it off)

    // Both halves are needed. Waking alone would let the next frame find it idle and sleep again;
    // clearing the flag alone would leave a sleeper out of the list.
    void GiveWork() {
        idle = false;
        WakeFrameHook();
    }

protected:
    void OnFrame(float) override {
        if (onFrame) onFrame();
        if (idle) {
            // Called while the world is walking its frame hooks, so the walk has to bear an entry
            // leaving in the middle of it.
            if (maySleep) SleepFrameHook();
            return;
        }
        journal->push_back(label);
    }
};

// A world with a row of Idlers in which index, label and order of joining agree: scene[1] is "b".
// The pointers are plain, so an Idler must not be used once its object is destroyed.
struct Scene {
    World world;
    std::vector<Idler*> idlers;
    Idler& operator[](size_t i) { return *idlers[i]; }
    SceneObject& ObjectOf(size_t i) { return idlers[i]->Object(); }
    explicit Scene(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            auto* idler = world.CreateObject(std::string("I").append(std::to_string(i)))->AddComponent<Idler>();
            idler->label = std::string(1, static_cast<char>('a' + i));
            idlers.push_back(idler);
        }
    }
    void Frame() { world.RunFrame(1.0 / 60.0); }
};

// What happens between the frames of a scenario: called before frame `frame` runs.
using Step = std::function<void(Scene&, int frame)>;

// Plays one scenario from scratch and returns all that was written. The "|" before each frame
// makes an entry that slips into a neighbouring frame count as a difference. The inner block ends
// the scene before the journal pointer is cleared.
Lines Play(bool maySleep, const Step& step, int frames = 6) {
    Lines journal;
    Idler::journal = &journal;
    Idler::maySleep = maySleep;
    {
        Scene scene(4);
        scene[1].idle = true;  // "b" has nothing to do from the start
        for (int f = 0; f < frames; ++f) {
            step(scene, f);
            journal.push_back("|");
            scene.Frame();
        }
    }
    Idler::journal = nullptr;
    Idler::maySleep = true;
    return journal;
}

}  // namespace

// The run with sleep forbidden is the expectation for the run with sleep allowed, so no case
// spells out its lines. In the first case both give "acd" for frames 0 to 2 and "abcd" for frames
// 3 to 5.
TEST(FrameSleepTest, ASleeperComesBackWhenItHasWorkAndTheOrderIsAsIfItNeverLeft) {
    struct Case {
        const char* name;
        Step step;
    };
    const std::vector<Case> cases = {
        {"work again between frames", [](Scene& s, int f) { if (f == 3) s[1].GiveWork(); }},
        {"woken by one ahead of it in the walk: runs this frame",
         [](Scene& s, int f) {
             if (f == 2) s[0].onFrame = [&s] { if (s[1].idle) s[1].GiveWork(); };
         }},
        {"woken by one behind it in the walk: runs from the next frame",
         [](Scene& s, int f) {
             // By the time "d" runs, the place of "b" has gone by, so "b" first writes in frame 3.
             // The idle check makes the callback act once though it stays set.
             if (f == 2) s[3].onFrame = [&s] { if (s[1].idle) s[1].GiveWork(); };
         }},
        {"sleeps again and again",
         [](Scene& s, int f) {
             // "b" rests in frames 0, 2 and 4 and works in 1, 3 and 5.
             if (f % 2 == 1) s[1].GiveWork();
             else s[1].idle = true;
         }},
        {"disabled and enabled again with no frame between",
         [](Scene& s, int f) {
             if (f == 2) {
                 s[1].SetEnabled(false);
                 s[1].SetEnabled(true);
                 s[1].GiveWork();
             }
         }},
        {"disabled for a frame, then enabled with work",
         [](Scene& s, int f) {
             if (f == 2) s[1].SetEnabled(false);
             if (f == 3) {
                 s[1].SetEnabled(true);
                 s[1].GiveWork();
             }
         }},
        {"its object switched off for frames, then on: it wakes with work",
         [](Scene& s, int f) {
             if (f == 2) s.ObjectOf(1).SetActive(false);
             if (f == 4) {
                 s.ObjectOf(1).SetActive(true);
                 s[1].GiveWork();
             }
         }},
        {"its object switched off and on while it sleeps, work later",
         [](Scene& s, int f) {
             if (f == 2) s.ObjectOf(1).SetActive(false);
             // "b" is still idle when its object comes back, so it writes nothing until the work
             // given before frame 4.
             if (f == 3) s.ObjectOf(1).SetActive(true);
             if (f == 4) s[1].GiveWork();
         }},
        {"switched off by one ahead of it in the walk",
         [](Scene& s, int f) {
             if (f == 2) s[0].onFrame = [&s] { s.ObjectOf(1).SetActive(false); };
             // Left in place, the callback would switch the object off again in frame 4, right
             // after the step had switched it on.
             if (f == 3) s[0].onFrame = nullptr;
             if (f == 4) {
                 s.ObjectOf(1).SetActive(true);
                 s[1].GiveWork();
             }
         }},
        {"others leave and join while it sleeps",
         [](Scene& s, int f) {
             // The list changes on both sides of "b" while it sleeps, so the place it returns to
             // cannot be a fixed position.
             if (f == 1) s.world.Destroy(&s.ObjectOf(2));
             if (f == 2) s.ObjectOf(0).SetActive(false);
             if (f == 3) s.ObjectOf(0).SetActive(true);
             if (f == 4) s[1].GiveWork();
         }},
    };
    for (const Case& c : cases) {
        const Lines awake = Play(false, c.step);
        const Lines asleep = Play(true, c.step);
        EXPECT_EQ(asleep, awake) << c.name;
        // Every case gives "b" work again at some point: it must have run.
        EXPECT_NE(std::find(asleep.begin(), asleep.end(), "b"), asleep.end()) << c.name;
    }
}

TEST(FrameSleepTest, ASleeperDestroyedOrWokenTwiceLeavesTheOthersInOrder) {
    Lines journal;
    Idler::journal = &journal;
    {
        Scene scene(3);
        scene[1].idle = true;
        scene.Frame();
        EXPECT_TRUE(scene[1].FrameHookAsleep());
        scene[1].GiveWork();
        scene[1].GiveWork();  // a second wake finds it in the list already
        scene.Frame();
        scene[1].idle = true;
        scene.Frame();
        // "b" fell asleep in the frame before, so what is destroyed here is out of the list
        // already.
        scene.world.Destroy(&scene.ObjectOf(1));
        scene.Frame();
        scene.Frame();
    }
    Idler::journal = nullptr;
    EXPECT_EQ(journal, (Lines{"a", "c", "a", "b", "c", "a", "c", "a", "c", "a", "c"}));
}

TEST(FrameSleepTest, AParticleSystemAtRestSleepsUntilItPlaysOrEmits) {
    World world;
    SceneObject* object = world.CreateObject("Sparks");
    object->SetActive(false);  // its fields are set before it wakes
    auto* sparks = object->AddComponent<engine::ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->startLifetime = 0.05f;
    sparks->randomness = 0;
    object->SetActive(true);
    world.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(sparks->FrameHookAsleep());

    sparks->Emit(5);
    EXPECT_FALSE(sparks->FrameHookAsleep());
    // Six frames are 0.1 s, twice the particles' lifetime of 0.05 s.
    for (int i = 0; i < 6; ++i) world.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(sparks->Particles().empty()) << "the emitted particles lived out their time";
    EXPECT_TRUE(sparks->FrameHookAsleep());

    sparks->duration = 0.1f;
    sparks->Play();
    EXPECT_FALSE(sparks->FrameHookAsleep());
    // Twelve frames are 0.2 s: 0.1 s of playing, up to 0.05 s for the last particles to die, and
    // some to spare before it must be asleep.
    for (int i = 0; i < 12; ++i) world.RunFrame(1.0 / 60.0);
    EXPECT_FALSE(sparks->IsPlaying()) << "it played its cycle through, so its frames ran";
    EXPECT_TRUE(sparks->FrameHookAsleep());
}
