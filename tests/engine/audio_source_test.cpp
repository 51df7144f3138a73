// Audio sources keep playing, paused and finished on the game clock, whatever the backend, and
// tell the backend what to sound.
#include <gtest/gtest.h>

#include "audio_support.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

using engine::AudioClip;
using engine::AudioSource;
using testing_support::RecordingBackend;
using testing_support::VoiceJournal;

namespace {

// Runs a world in fixed frames of 1/60 s and counts the frames until a source stops, so the
// results depend on game time and not on a device. The clips are silent because only their length
// matters. Later tests put a recording backend into the audio system: sources start, change and
// stop voices through it, and a shared journal keeps what arrived. Play, Pause and activation act
// at once, while changed fields take effect when a frame runs.
engine::AudioClipPtr Clip(float seconds, std::string path = "Audios/Test") {
    // A length that does not fit whole samples is cut short: 0.3713 s gives 2970 samples, which is
    // 0.37125 s.
    const int rate = 8000;
    return AudioClip::FromSamples(std::move(path), rate, 1,
                                  std::vector<int16_t>(static_cast<size_t>(seconds * rate), 0));
}

// Waits a clip's length on the game clock, as the game's sound player does before it removes
// a finished sound.
class LengthWaiter final : public engine::Component {
public:
    AudioSource* source = nullptr;
    // Starts as true so that a routine that never wakes fails the test.
    bool playingWhenWoken = true;
    long long wokenFrame = 0;
    engine::Routine Wait(float seconds) {
        co_await engine::WaitSeconds{seconds};
        // Read at the moment of waking, so the source must already have ended earlier in the same
        // frame.
        playingWhenWoken = source->IsPlaying();
        wokenFrame = GetWorld().FrameCount();
    }
};

}  // namespace

class AudioSourceTest : public ::testing::Test {
protected:
    // The world owns the object and the object its source; the returned pointer is good until the
    // object is destroyed.
    AudioSource* MakeSource(float seconds, const char* name = "Sound") {
        engine::SceneObject* object = world.CreateObject(name);
        auto* source = object->AddComponent<AudioSource>();
        source->clip = Clip(seconds);
        return source;
    }
    // Frames of 1/60 s until the source stops playing; -1 if it plays on past `limit`.
    int FramesUntilDone(AudioSource* source, int limit = 600) {
        // The source is looked at after each frame, so the least result is 1 and the ending frame
        // is counted. A paused or inactive source also counts as done.
        for (int frame = 1; frame <= limit; ++frame) {
            world.RunFrame(1.0 / 60);
            if (!source->IsPlaying()) return frame;
        }
        return -1;
    }
    engine::World world;
};

TEST_F(AudioSourceTest, AClipEndsAfterItsLengthOfGameTimeScaledByPitch) {
    struct Case {
        float length;
        float pitch;
        int frames;
    };
    // Frames are length / pitch * 60, rounded up: 0.5 s at pitch 2 takes 15. Pitch 100 acts as 4,
    // giving 0.125 s or 7.5 frames, so 8. An empty clip still plays until the next frame. The
    // counts are exact, so a clock left just short of the end by rounding would show up as one
    // frame too many.
    for (Case c : {Case{0.5f, 1, 30}, Case{0.5f, 2, 15}, Case{0.5f, 0.5f, 60}, Case{1.0f / 60, 1, 1},
                   Case{0.0f, 1, 1}, Case{0.5f, 100, 8}}) {  // pitch is held to at most 4
        SCOPED_TRACE(testing::Message() << c.length << " s at pitch " << c.pitch);
        AudioSource* source = MakeSource(c.length);
        source->pitch = c.pitch;
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(FramesUntilDone(source), c.frames);
        EXPECT_FLOAT_EQ(source->Time(), 0) << "a finished source stands at the start";
    }
}

TEST_F(AudioSourceTest, AWaitOfTheClipsLengthWakesInTheFrameTheClipEnds) {
    for (float length : {0.5f, 0.3713f, 1.0f / 3}) {
        SCOPED_TRACE(length);
        AudioSource* source = MakeSource(length);
        auto* waiter = source->Object().AddComponent<LengthWaiter>();
        waiter->source = source;
        world.RunFrame(1.0 / 60);
        source->Play();
        // Started between the same two frames as the clip, so both count from the same moment. It
        // waits for the clip's own Length(), which may be slightly shorter than the seconds asked
        // for.
        waiter->StartRoutine(waiter->Wait(source->clip->Length()));
        const long long started = world.FrameCount();
        const int frames = FramesUntilDone(source);
        EXPECT_FALSE(waiter->playingWhenWoken);
        EXPECT_EQ(waiter->wokenFrame, started + frames);
    }
}

TEST_F(AudioSourceTest, ALoopedClipWrapsAndPlaysOnUntilStopped) {
    AudioSource* source = MakeSource(0.5f);
    source->loop = true;
    source->Play();
    // 45 frames are 0.75 s, one whole round of 0.5 s and 0.25 s of the next.
    for (int i = 0; i < 45; ++i) world.RunFrame(1.0 / 60);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.25f, 1e-4f);
    for (int i = 0; i < 600; ++i) world.RunFrame(1.0 / 60);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LT(source->Time(), 0.5f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0);
}

TEST_F(AudioSourceTest, PauseAndDeactivationStopTheClock) {
    AudioSource* source = MakeSource(0.5f);
    source->Play();
    for (int i = 0; i < 10; ++i) world.RunFrame(1.0 / 60);
    source->Pause();
    EXPECT_TRUE(source->IsPaused());
    EXPECT_FALSE(source->IsPlaying());
    // Two seconds, four times the clip's length, so a clock that ran on during the pause would be
    // far off.
    for (int i = 0; i < 120; ++i) world.RunFrame(1.0 / 60);
    EXPECT_NEAR(source->Time(), 10.0f / 60, 1e-5f) << "paused time stands still";
    source->UnPause();

    for (int i = 0; i < 10; ++i) world.RunFrame(1.0 / 60);
    source->Object().SetActive(false);
    EXPECT_FALSE(source->IsPlaying()) << "silent while inactive";
    // Inactive is a state of its own: the source is neither playing nor paused, yet keeps its
    // place.
    EXPECT_FALSE(source->IsPaused());
    for (int i = 0; i < 120; ++i) world.RunFrame(1.0 / 60);
    source->Object().SetActive(true);
    EXPECT_NEAR(source->Time(), 20.0f / 60, 1e-5f);
    // 20 of the clip's 30 frames were played before, which leaves 10.
    EXPECT_EQ(FramesUntilDone(source), 10) << "it carries on where it was";

    source->Play();
    source->Pause();
    source->Object().SetActive(false);
    source->Object().SetActive(true);
    EXPECT_TRUE(source->IsPaused()) << "activation does not undo a pause";
}

// The audio system visits only the sources that play: one that sat stopped, ended or was
// stopped and started again within a frame keeps its clock as if it had been visited all along.
TEST_F(AudioSourceTest, ASourceStoppedForAWhileKeepsTimeWhenPlayedAgain) {
    AudioSource* source = MakeSource(0.5f);
    AudioSource* other = MakeSource(0.5f, "Other");
    // 50 frames are longer than the clip, so a source that caught up on the time before Play would
    // end at once.
    for (int i = 0; i < 50; ++i) world.RunFrame(1.0 / 60);
    source->Play();
    EXPECT_EQ(FramesUntilDone(source), 30) << "never played before";
    for (int i = 0; i < 100; ++i) world.RunFrame(1.0 / 60);
    source->Play();
    EXPECT_EQ(FramesUntilDone(source), 30) << "played again after standing stopped";

    source->Play();
    for (int i = 0; i < 10; ++i) world.RunFrame(1.0 / 60);
    source->Stop();
    source->Play();  // within the frame: it stays in its turn
    world.RunFrame(1.0 / 60);
    // Stop put the clock back to 0 and one frame has passed. A source entered twice in the turns
    // would stand at 2/60.
    EXPECT_NEAR(source->Time(), 1.0f / 60, 1e-5f);
    EXPECT_EQ(FramesUntilDone(source), 29);

    // A source destroyed while playing leaves the turns with its object.
    other->Play();
    // Played after the other one, so removing the other must not make this source miss its turn:
    // two frames give 2/60 and leave 28 of 30.
    source->Play();
    world.RunFrame(1.0 / 60);
    world.Destroy(&other->Object());
    world.RunFrame(1.0 / 60);
    EXPECT_NEAR(source->Time(), 2.0f / 60, 1e-5f);
    EXPECT_EQ(FramesUntilDone(source), 28);
}

TEST_F(AudioSourceTest, PlayOnAwakeAndPlayingInactiveObjects) {
    engine::SceneObject* object = world.CreateObject("Ambience");
    // Inactive before the component is added, so playOnAwake can still be set below and is looked
    // at only on activation.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = Clip(0.5f);
    source->playOnAwake = true;
    EXPECT_FALSE(source->IsPlaying());
    object->SetActive(true);
    EXPECT_TRUE(source->IsPlaying()) << "played when it became active";

    AudioSource* idle = MakeSource(0.5f);
    idle->Object().SetActive(false);
    engine::LogCapture log;
    idle->Play();
    // Activation must not make up for the refused Play; only playOnAwake starts a source here.
    idle->Object().SetActive(true);
    EXPECT_FALSE(idle->IsPlaying()) << "Play on an inactive object is refused";
    EXPECT_TRUE(log.Contains("inactive")) << log.Text();

    AudioSource* empty = MakeSource(0.5f);
    empty->clip.reset();
    empty->Play();
    EXPECT_FALSE(empty->IsPlaying()) << "no clip, nothing plays";
}

class AudioVoiceTest : public AudioSourceTest {
protected:
    void SetUp() override {
        world.GetSystem<engine::AudioSystem>().SetBackend(std::make_unique<RecordingBackend>(record));
    }
    // Shared with the backend. This member is destroyed before the base class's world, and the
    // backend's own pointer keeps the journal alive until the world is gone too.
    std::shared_ptr<VoiceJournal> record = std::make_shared<VoiceJournal>();
};

TEST_F(AudioVoiceTest, TheVoiceFollowsTheSourcesState) {
    AudioSource* source = MakeSource(0.5f);
    source->volume = 0.8f;
    source->Play();
    // The voice starts inside Play, before any frame has run. Voices are numbered from 1.
    ASSERT_EQ(record->voices.size(), 1u);
    EXPECT_FLOAT_EQ(record->At(1).volume, 0.8f);
    EXPECT_FALSE(record->At(1).loop);

    source->Pause();
    EXPECT_TRUE(record->At(1).paused);
    source->Object().SetActive(false);
    source->UnPause();
    EXPECT_TRUE(record->At(1).paused) << "unpaused, but inactive: still silent";
    source->Object().SetActive(true);
    EXPECT_FALSE(record->At(1).paused);

    source->volume = 0.3f;
    source->pitch = 1.5f;
    world.RunFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(record->At(1).volume, 0.3f) << "field changes reach the voice by the frame's end";
    EXPECT_FLOAT_EQ(record->At(1).pitch, 1.5f);
    // Mute sends volume 0 to the voice without stopping it or the clock; this frame is one of the
    // 20 counted below.
    source->mute = true;
    world.RunFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(record->At(1).volume, 0);

    EXPECT_EQ(FramesUntilDone(source), 18);  // 0.025 s of clip a frame at pitch 1.5: 20 in all
    EXPECT_TRUE(record->At(1).stopped) << "the clock's end stops the sound";

    source->Play();
    // The first of these two calls starts voice 2; the second stops it and starts voice 3.
    source->Play();
    ASSERT_EQ(record->voices.size(), 3u);
    EXPECT_TRUE(record->At(2).stopped) << "playing again starts over";
    world.Destroy(&source->Object());
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(record->LiveVoices(), 0) << "a destroyed source leaves no voice behind";
}

TEST_F(AudioVoiceTest, ChangingLoopOrClipWhilePlaying) {
    AudioSource* source = MakeSource(1.0f);
    source->Play();
    for (int i = 0; i < 30; ++i) world.RunFrame(1.0 / 60);
    // A backend takes the loop setting only in Start, so a change needs a new voice. The frame
    // moves the clock before the voice is replaced, hence 31 frames and not 30.
    source->loop = true;
    world.RunFrame(1.0 / 60);
    ASSERT_EQ(record->voices.size(), 2u);
    EXPECT_TRUE(record->At(1).stopped);
    EXPECT_TRUE(record->At(2).loop);
    EXPECT_NEAR(record->At(2).startedAt, 31.0f / 60, 1e-4f) << "carries on from where the clock stands";

    source->clip = Clip(1.0f, "Audios/Other");
    world.RunFrame(1.0 / 60);
    EXPECT_FALSE(source->IsPlaying()) << "another clip stops the source";
    // The old voice is stopped and none is started for the new clip; that takes another Play.
    EXPECT_EQ(record->LiveVoices(), 0);
}

TEST_F(AudioVoiceTest, ANewBackendTakesOverPlayingSourcesWhereTheyStand) {
    AudioSource* playing = MakeSource(1.0f, "Playing");
    AudioSource* paused = MakeSource(1.0f, "Paused");
    AudioSource* hidden = MakeSource(1.0f, "Hidden");
    for (AudioSource* s : {playing, paused, hidden}) s->Play();
    // 15 frames bring all three clocks to 0.25 s, where the new backend has to pick up.
    for (int i = 0; i < 15; ++i) world.RunFrame(1.0 / 60);
    paused->Pause();
    hidden->Object().SetActive(false);

    auto nextRecord = std::make_shared<VoiceJournal>();
    world.GetSystem<engine::AudioSystem>().SetBackend(std::make_unique<RecordingBackend>(nextRecord));
    EXPECT_EQ(record->LiveVoices(), 0) << "the old backend's voices are all stopped";
    ASSERT_EQ(nextRecord->voices.size(), 1u) << "only what is heard gets a voice";
    EXPECT_NEAR(nextRecord->At(1).startedAt, 0.25f, 1e-4f);

    paused->UnPause();
    hidden->Object().SetActive(true);
    // No frame runs in between: UnPause and activation each start the missing voice themselves.
    EXPECT_EQ(nextRecord->voices.size(), 3u) << "the others get theirs once they sound";
}

TEST_F(AudioVoiceTest, ApplicationPauseSilencesWithoutPausing) {
    AudioSource* source = MakeSource(1.0f);
    source->Play();
    world.SetApplicationPaused(true);
    EXPECT_TRUE(record->At(1).paused);
    // Only the voice is paused; the source's own state is left alone, so game code asking
    // IsPlaying sees no change.
    EXPECT_TRUE(source->IsPlaying());
    world.SetApplicationPaused(false);
    EXPECT_FALSE(record->At(1).paused);
}
