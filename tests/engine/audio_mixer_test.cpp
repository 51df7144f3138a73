// The SDL2_mixer backend on SDL's dummy driver: it opens without a sound card, plays, pauses
// and stops voices, and hands the device back on shutdown.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

using engine::AudioBackend;
using engine::AudioClip;
using engine::MixerAudioBackend;

namespace {

// Plays generated sine tones through the real mixer backend, first by way of audio sources and
// then by calling the backend directly. The fixture's world owns the audio system, which owns the
// backend, so the raw mixer pointer is good only while that world lives and keeps its backend. The
// device tests at the end use no fixture, because they need the audio part of SDL closed at the
// start and choose other drivers. The driver is picked through a process-wide environment
// variable, which has to be set before the mixer opens.
engine::AudioClipPtr Tone(float seconds, int channels = 1) {
    const int rate = 22050;
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.1));
    return AudioClip::FromSamples("Audios/Tone", rate, channels, std::move(samples));
}

// Waits (up to a generous limit) for the dummy device to play a voice out in real time.
bool PlayedOut(const MixerAudioBackend& mixer, AudioBackend::Voice voice) {
    // At most 300 sleeps of 10 ms, about 3 s. The voice is asked once more after the loop, so
    // running out of time returns false.
    for (int i = 0; i < 300 && mixer.IsVoiceSounding(voice); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !mixer.IsVoiceSounding(voice);
}

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(audio.OpenMixer()) << log.Text();
        // OpenMixer has to have put the mixer backend in place; with another kind of backend the
        // cast gives null and the test ends here.
        mixer = dynamic_cast<MixerAudioBackend*>(&audio.Backend());
        ASSERT_TRUE(mixer);
    }
    void TearDown() override { EXPECT_EQ(log.ErrorCount(), 0) << log.Text(); }

    // Stands before the world so that it also catches what is logged while the world is built.
    engine::LogCapture log;
    engine::World world;
    engine::AudioSystem& audio = world.GetSystem<engine::AudioSystem>();
    MixerAudioBackend* mixer = nullptr;
};

}  // namespace

TEST_F(AudioMixerTest, ASourcePlaysPausesAndStopsOnTheDevice) {
    EXPECT_TRUE(audio.MixerOpen());
    EXPECT_GT(mixer->DeviceFrequency(), 0);
    auto* source = world.CreateObject("Music")->AddComponent<engine::AudioSource>();
    // Two seconds and looped, so the sound cannot run out by itself and each change in the count
    // comes from the call before it.
    source->clip = Tone(2.0f, 2);
    source->loop = true;
    source->Play();
    EXPECT_EQ(mixer->SoundingCount(), 1);
    source->Pause();
    EXPECT_EQ(mixer->SoundingCount(), 0);
    source->UnPause();
    EXPECT_EQ(mixer->SoundingCount(), 1);
    source->pitch = 1.3f;
    source->volume = 0.4f;
    // The fields are plain values, so the new pitch and volume reach the device only when a frame
    // runs.
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(mixer->SoundingCount(), 1) << "a new pitch carries on in a resampled copy";
    source->Object().SetActive(false);
    EXPECT_EQ(mixer->SoundingCount(), 0);
    source->Object().SetActive(true);
    EXPECT_EQ(mixer->SoundingCount(), 1);
    source->Stop();
    EXPECT_EQ(mixer->SoundingCount(), 0);
}

TEST_F(AudioMixerTest, VoicesStartPartWayAndGetMoreChannelsWhenAllAreBusy) {
    auto clip = Tone(1.0f);
    std::vector<AudioBackend::Voice> voices;
    for (int i = 0; i < MixerAudioBackend::initialChannels + 8; ++i) {
        // Pitches run from 1.0 to 1.2 and every other voice loops. Those played once start 0.3 s
        // into a 1 s clip, so the shortest has 0.7 / 1.2, about 0.58 s, left; the counts below
        // rely on being read before that.
        voices.push_back(mixer->Start(clip, 0.1f, 1.0f + 0.05f * (i % 5), i % 2 == 0, 0.3f));
        ASSERT_NE(voices.back(), AudioBackend::noVoice) << i;
    }
    EXPECT_GE(mixer->ChannelCount(), MixerAudioBackend::initialChannels + 8);
    EXPECT_EQ(mixer->SoundingCount(), MixerAudioBackend::initialChannels + 8);
    EXPECT_EQ(mixer->Start(clip, 1, 1, false, 5.0f), AudioBackend::noVoice) << "past the end of a clip played once";
    EXPECT_NE(mixer->Start(clip, 1, 1, true, 5.0f), AudioBackend::noVoice) << "a loop wraps";
    for (auto v : voices) mixer->Stop(v);
}

TEST_F(AudioMixerTest, AVoiceThatPlayedOutNeverStopsTheNextOnItsChannel) {
    auto shortClip = Tone(0.02f);
    const AudioBackend::Voice first = mixer->Start(shortClip, 1, 1, false, 0);
    ASSERT_NE(first, AudioBackend::noVoice);
    ASSERT_TRUE(PlayedOut(*mixer, first));
    const AudioBackend::Voice second = mixer->Start(Tone(1.0f), 1, 1, true, 0);
    // The first voice has ended and its channel may already carry the second. Stop and Pause with
    // the old voice must therefore do nothing, or they would silence a sound they do not belong
    // to.
    mixer->Stop(first);
    mixer->Pause(first);
    EXPECT_TRUE(mixer->IsVoiceSounding(second));
    mixer->Stop(second);
}

TEST(AudioMixerDeviceTest, OneHolderOfTheDeviceAndAllHandedBackOnShutdown) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The check after the block means something only if nobody had started SDL's audio before.
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    {
        engine::World world;
        ASSERT_TRUE(world.GetSystem<engine::AudioSystem>().OpenMixer());
        EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
        engine::LogCapture log;
        MixerAudioBackend second;
        EXPECT_FALSE(second.Open());
        EXPECT_TRUE(log.Contains("already held")) << log.Text();
        // The source still holds a clip when the world goes, so shutdown is tried with a sound in
        // use.
        world.CreateObject("Sound")->AddComponent<engine::AudioSource>()->clip = Tone(0.5f);
    }
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "the audio part started for the mixer is stopped with it";

    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    engine::World world;
    auto& audio = world.GetSystem<engine::AudioSystem>();
    // A driver that does not exist makes opening fail, and the audio system is left with its null
    // backend.
    EXPECT_FALSE(audio.OpenMixer());
    EXPECT_FALSE(audio.MixerOpen());
    EXPECT_STREQ(audio.Backend().Name(), "null");
    EXPECT_TRUE(log.Contains("Audio:")) << log.Text();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(AudioMixerDeviceTest, WithoutASoundCardOnlyTheGamesOwnLineIsWritten) {
    // ALSA, the driver of a desktop, on this machine: where it finds no card it has much to say.
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    const std::filesystem::path written =
        std::filesystem::temp_directory_path() / ("der-stderr-" + std::to_string(::getpid()));
    // Empties the buffer first, so earlier text does not land in the file. The redirection is done
    // on the descriptor, which also catches libraries that write to stderr themselves.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    bool opened = false;
    engine::LogCapture log;
    {
        // The mixer is destroyed inside this block, while stderr still goes to the file, so lines
        // written on closing count too.
        MixerAudioBackend mixer;
        opened = mixer.Open();
    }
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::stringstream text;
    text << std::ifstream(written).rdbuf();
    std::filesystem::remove(written);
    EXPECT_EQ(text.str(), "") << "the sound library's own lines";
    // Whether a card is found depends on the machine, so both results pass; only a failed opening
    // has to leave its line in the log.
    if (!opened) {
        EXPECT_TRUE(log.Contains("plays without sound")) << log.Text();
    }
}
