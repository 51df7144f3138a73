// The audio manager: sound objects that go at their clip's end, stopping and pausing by name,
// the music fades on the simulated clock, the crossfade between tracks and the player's volumes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio_support.h"
#include "game/audio/audio_manager.h"
#include "support/game_fixture.h"

using game::AudioManager;
using game::PlayerSystem;

namespace {

// Drives the AudioManager singleton in a simulated world and checks what it leaves behind: sound
// objects as children of the manager's object, the shared PlayerSystem::Volume that carries the
// music fade, and the volumes that reach the audio backend. Time is stepped with Frames(n), and
// the expected values take sixty frames as a second, so 30 frames is halfway through a one-second
// fade and 62 is just past its end. The two counters walk the same children: Sounds goes by name,
// Playing by active state, and both pass over children already marked for destruction.
class AudioManagerTest : public testing_support::GameFixture {
protected:
    AudioManager& Manager() { return *AudioManager::GetInstance(); }
    size_t Sounds(const std::string& name) {
        size_t n = 0;
        engine::SceneObject& o = Manager().Object();
        // A stopped child stays in the list while it is being destroyed, so the flag has to be
        // tested too. Active state is not looked at: a played-out sound counts as zero here
        // because its kept object no longer carries the clip's name.
        for (size_t i = 0; i < o.ChildCount(); ++i) n += o.Child(i)->Name() == name && !o.Child(i)->IsDestroying();
        return n;
    }
    // Sound objects in play, whatever their names (played-out ones are off).
    size_t Playing() {
        size_t n = 0;
        engine::SceneObject& o = Manager().Object();
        for (size_t i = 0; i < o.ChildCount(); ++i) n += o.Child(i)->ActiveSelf() && !o.Child(i)->IsDestroying();
        return n;
    }
};

}  // namespace

TEST_F(AudioManagerTest, ASoundPlaysOnItsOwnObjectThatGoesAtTheClipsEnd) {
    EXPECT_EQ(world->Find("AudioManager"), &Manager().Object());
    EXPECT_TRUE(world->SurvivesLoad(Manager().Object()));
    Manager().SoundPlay("Handgun");  // 0.61 s
    ASSERT_EQ(Sounds("Handgun"), 1u);
    EXPECT_TRUE(Manager().lastAudioSource->IsPlaying());
    Frames(30);
    EXPECT_EQ(Sounds("Handgun"), 1u);
    // 0.61 s is about 37 frames, so the 30 before fall short of the clip's end and these 10 carry
    // it past.
    Frames(10);
    EXPECT_EQ(Sounds("Handgun"), 0u) << "gone once its clip played out";
    EXPECT_EQ(Playing(), 0u);

    Manager().SoundPlay("NoSuchClip");
    PlayerSystem::IsSoundOff = true;
    Manager().SoundPlay("Handgun");
    EXPECT_EQ(Playing(), 0u) << "nothing for a missing clip or with sound off";
    // The flag is static and would silence the looped sound below if it stayed set.
    PlayerSystem::IsSoundOff = false;

    Manager().SoundPlay("DriveCar", true);
    Frames(60 * 14);
    EXPECT_EQ(Sounds("DriveCar"), 1u) << "a looped sound stays until stopped";
}

// Gunfire plays a sound a shot: a played-out sound's object plays the next one, so a battle
// makes no new objects for its sounds, and what is put away is never stopped or counted.
TEST_F(AudioManagerTest, APlayedOutSoundsObjectPlaysTheNextSound) {
    Manager().SoundPlay("Handgun");
    // The pointer stays good across the frames because a played-out object is switched off, not
    // destroyed. Comparing it later shows that the same object was taken up again.
    engine::SceneObject* first = Manager().Object().Child(0);
    Frames(40);
    ASSERT_EQ(Playing(), 0u);
    Manager().SoundStop("Handgun");
    EXPECT_FALSE(first->IsDestroying()) << "a put-away sound is not a sound to stop";

    // Buff comes first and takes the idle object. By the time Handgun starts none is idle, so it
    // gets a new child at index 1.
    Manager().SoundPlay("Buff");
    Manager().SoundPlay("Handgun");
    EXPECT_EQ(Manager().Object().ChildCount(), 2u) << "one kept object and one new";
    EXPECT_EQ(first->Name(), "Buff");
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_EQ(first->GetComponent<engine::AudioSource>()->clip->Name(), "Buff");
    EXPECT_TRUE(first->GetComponent<engine::AudioSource>()->IsPlaying());
    EXPECT_EQ(Manager().lastAudioSource->Object().Name(), "Handgun") << "the newest is the last child";
    EXPECT_EQ(Manager().Object().Child(1)->Name(), "Handgun");
    Frames(120);
    EXPECT_EQ(Playing(), 0u) << "both clips played out, each at its own length";
}

TEST_F(AudioManagerTest, StopTakesTheFirstOfANameAndPauseTheLastStarted) {
    Manager().SoundPlay("DriveCar");
    engine::SceneObject* first = Manager().Object().Child(0);
    Manager().SoundPlay("DriveCar");
    Manager().SoundPlay("Buff");
    ASSERT_EQ(Sounds("DriveCar"), 2u);
    // The stop is by name and marks the object at once, with no frame needed. The second DriveCar,
    // started later, plays on.
    Manager().SoundStop("DriveCar");
    EXPECT_TRUE(first->IsDestroying());
    EXPECT_EQ(Sounds("DriveCar"), 1u);

    Manager().SoundPause("DriveCar");  // the name does not matter: the last started pauses
    EXPECT_TRUE(Manager().lastAudioSource->IsPaused());
    EXPECT_EQ(Manager().lastAudioSource->Object().Name(), "Buff");

    Manager().SoundAllPause();
    for (engine::AudioSource* s : world->FindComponents<engine::AudioSource>()) EXPECT_TRUE(s->IsPaused());
}

TEST_F(AudioManagerTest, MusicFadesInOutAndInAgainOnTheGameClock) {
    // A known start for the fade, as the volume is shared static state.
    PlayerSystem::Volume = 0;
    Manager().BGMPlay("DriveCar");
    ASSERT_TRUE(Manager().bgmAudioSource);
    EXPECT_EQ(Manager().bgmAudioSource->Object().Name(), "LoopSound");
    EXPECT_EQ(Manager().GetBGMName(), "DriveCar");
    Frames(30);
    // One frame moves the volume by 1/60, about 0.017, so the tolerance of 0.04 allows two frames
    // of slack.
    EXPECT_NEAR(PlayerSystem::Volume, 0.5f, 0.04f) << "rising at 1 a second";
    // 30 + 32 = 62 frames. The exact 1.0 also shows that the fade stops at its target and does not
    // run past it.
    Frames(32);
    EXPECT_FLOAT_EQ(PlayerSystem::Volume, 1.0f);

    Manager().BGMPause();
    Frames(30);
    EXPECT_NEAR(PlayerSystem::Volume, 0.5f, 0.04f);
    Frames(32);
    EXPECT_FLOAT_EQ(PlayerSystem::Volume, 0.0f);
    // Read after the fade down has ended: a paused track keeps its source, which BGMReplay then
    // resumes, while BGMStop drops it.
    EXPECT_TRUE(Manager().bgmAudioSource->IsPaused());

    Manager().BGMReplay();
    Frames(62);
    EXPECT_FLOAT_EQ(PlayerSystem::Volume, 1.0f);
    EXPECT_TRUE(Manager().bgmAudioSource->IsPlaying());

    Manager().BGMStop();
    Frames(62);
    EXPECT_FALSE(Manager().bgmAudioSource) << "the stop fade ends with the music gone";
    Manager().BGMPlay("DriveCar");
    Frames(30);
    EXPECT_NEAR(PlayerSystem::Volume, 0.5f, 0.04f) << "after a stop the new music fades in over a second";
}

TEST_F(AudioManagerTest, MusicWhileMusicIsOffStartsPausedAndMusicCancelsTheEndOfSounds) {
    Manager().SoundPlay("Handgun");
    PlayerSystem::IsMusicOff = true;
    Manager().BGMPlay("DriveCar");
    EXPECT_FLOAT_EQ(PlayerSystem::Volume, 0.0f);
    ASSERT_TRUE(Manager().bgmAudioSource);
    EXPECT_TRUE(Manager().bgmAudioSource->IsPaused());
    Frames(60);
    EXPECT_FLOAT_EQ(PlayerSystem::Volume, 0.0f);
    // About 37 frames would have ended the clip, yet after 60 the object still has its name:
    // BGMPlay stopped the routine that would have put it away.
    EXPECT_EQ(Sounds("Handgun"), 1u) << "its end routine was stopped with the manager's routines";
    Manager().BGMPlay(std::nullopt);
    Frames(1);
    EXPECT_FALSE(Manager().bgmAudioSource) << "no name: the music goes and nothing new plays";
}

// The menus' theme gives way to the battle's loop: one fades out over a second while the other
// fades in, the track already playing is left alone, and a sound effect under way still ends
// on time (a new track by BGMPlay would have cancelled its end).
TEST_F(AudioManagerTest, AChangeOfTrackCrossfadesAndLeavesTheSameTrackAlone) {
    PlayerSystem::Volume = 1;
    Manager().BGMChange("MenuTheme");
    ASSERT_TRUE(Manager().bgmAudioSource);
    EXPECT_EQ(Manager().GetBGMName(), "MenuTheme");
    EXPECT_TRUE(Manager().bgmAudioSource->clip->Length() >= 60.0f) << "a minute or more";
    Frames(62);
    EXPECT_FLOAT_EQ(PlayerSystem::Volume, 1.0f) << "from silence over a second";
    // bgmAudioSource moves on to the new track at the next change, so the fading theme can be read
    // only through this pointer. It must not be used once the theme is gone, after the 62 frames
    // below.
    engine::AudioSource* menu = Manager().bgmAudioSource.Get();
    Manager().BGMChange("MenuTheme");
    EXPECT_EQ(Manager().bgmAudioSource.Get(), menu);
    EXPECT_FLOAT_EQ(PlayerSystem::Volume, 1.0f) << "the same track goes on as it was";

    Manager().SoundPlay("Handgun");  // 0.61 s
    Manager().BGMChange("BattleLoop");
    EXPECT_EQ(Manager().GetBGMName(), "BattleLoop");
    Frames(30);
    EXPECT_NEAR(menu->volume, 0.5f, 0.04f);
    EXPECT_NEAR(Manager().bgmAudioSource->volume, 0.5f, 0.04f);
    // 40 frames since the change: past the shot's 37 but short of the 60 the crossfade takes, so
    // both tracks are still there to be counted.
    Frames(10);
    EXPECT_EQ(Playing(), 2u) << "the handgun's shot has ended; both tracks still sound";
    Frames(22);
    EXPECT_EQ(Sounds("LoopSound"), 1u) << "the theme is gone once faded out";
    EXPECT_FLOAT_EQ(Manager().bgmAudioSource->volume, 1.0f);

    Manager().BGMChange("NoSuchTrack");
    Frames(62);
    EXPECT_FALSE(Manager().bgmAudioSource) << "a missing track: the old one fades away and nothing plays";
    EXPECT_EQ(Sounds("LoopSound"), 0u);
}

TEST_F(AudioManagerTest, WithMusicOffAChangedTrackWaitsPausedForTheSwitch) {
    Manager().BGMChange("MenuTheme");
    Frames(62);
    PlayerSystem::IsMusicOff = true;
    Manager().BGMPause();
    Frames(62);
    Manager().BGMChange("BattleLoop");
    // Counted before any frame has run, so the old theme must go inside BGMChange itself. Already
    // faded down and paused, it has nothing left to fade.
    EXPECT_EQ(Sounds("LoopSound"), 1u) << "the paused theme goes at once";
    ASSERT_TRUE(Manager().bgmAudioSource);
    EXPECT_TRUE(Manager().bgmAudioSource->IsPaused());
    Frames(60);
    EXPECT_TRUE(Manager().bgmAudioSource->IsPaused());
    EXPECT_FLOAT_EQ(PlayerSystem::Volume, 0.0f);

    PlayerSystem::IsMusicOff = false;
    Manager().BGMReplay();
    Frames(62);
    EXPECT_TRUE(Manager().bgmAudioSource->IsPlaying());
    EXPECT_FLOAT_EQ(Manager().bgmAudioSource->volume, 1.0f);
}

// The player's volumes scale what plays now and what plays next, through to the mixer's
// voices on the next frame; the music's fades run under its volume.
TEST_F(AudioManagerTest, TheVolumesReachTheMixerAtOnce) {
    // The backend goes to the audio system, which owns it from here. The shared journal is the
    // test's own way to see what the backend was told.
    auto journal = std::make_shared<testing_support::VoiceJournal>();
    world->GetSystem<engine::AudioSystem>().SetBackend(std::make_unique<testing_support::RecordingBackend>(journal));
    auto voice = [&](const std::string& clip) {
        // Searched from the newest voice back, so a clip played more than once gives its latest
        // voice that has not stopped.
        for (auto it = journal->voices.rbegin(); it != journal->voices.rend(); ++it)
            if (it->clip == clip && !it->stopped) return *it;
        // A fatal assertion cannot be used in a lambda that returns a value, so the failure is
        // recorded and an empty state is returned.
        ADD_FAILURE() << "no voice plays " << clip;
        return testing_support::VoiceJournal::VoiceState{};
    };
    Manager().BGMChange("MenuTheme");
    Frames(62);
    Manager().SoundPlay("DriveCar", true);
    Frames(1);
    Manager().SetSoundVolume(0.25f);
    Manager().SetMusicVolume(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(voice("DriveCar").volume, 0.25f);
    EXPECT_FLOAT_EQ(voice("MenuTheme").volume, 0.5f);
    Manager().SoundPlay("Handgun");
    Frames(1);
    EXPECT_FLOAT_EQ(voice("Handgun").volume, 0.25f);

    Manager().BGMChange("BattleLoop");
    Frames(30);
    // Fade times music volume: 0.5 * 0.5 = 0.25. The tolerance is halved with it.
    EXPECT_NEAR(voice("BattleLoop").volume, 0.25f, 0.02f) << "halfway up, at half volume";
    EXPECT_NEAR(voice("MenuTheme").volume, 0.25f, 0.02f);
    Frames(32);
    EXPECT_FLOAT_EQ(voice("BattleLoop").volume, 0.5f);

    Manager().SetMusicVolume(3.0f);
    Manager().SetSoundVolume(-1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(voice("BattleLoop").volume, 1.0f) << "kept within 0..1";
    EXPECT_FLOAT_EQ(voice("DriveCar").volume, 0.0f);
}
