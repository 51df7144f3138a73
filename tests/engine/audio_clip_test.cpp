// Audio clips: decoded by resource path, their length read from the file, cached, and broken
// files reported by name.
#include <gtest/gtest.h>

#include "audio_support.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/res/assets.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"

using engine::AudioClips;
using testing_support::TempFolder;
using testing_support::WriteText;
using testing_support::WriteWav;

// Tests write small sound files into a temporary folder, load them through AudioClips by a path
// without extension, and compare the clip, or the lack of one, with what was written. Loaded clips
// are kept by path between calls, so the fixture clears them after each test; otherwise a later
// test using the same path could be handed an earlier clip. The last test goes through templates,
// where a path in JSON becomes the clip of a live source.
class AudioClipTest : public ::testing::Test {
protected:
    void TearDown() override { AudioClips::Clear(); }
    TempFolder folder;
    // Declared after the folder because it is built from the folder's path, and members are made
    // in the order they stand.
    engine::Assets assets{folder.Path()};
};

TEST_F(AudioClipTest, WavLengthAndSamplesComeFromTheFile) {
    struct Case {
        const char* name;
        int rate, channels, bits, frames;
        float length;
    };
    // Length is frames over rate, whatever the channel count: 11025 / 22050 = 0.5 s and 2000 /
    // 8000 = 0.25 s. A file with no frames still loads, as a clip of length 0.
    for (Case c : {Case{"Mono16", 22050, 1, 16, 11025, 0.5f}, Case{"Stereo8", 8000, 2, 8, 2000, 0.25f},
                   Case{"Empty", 44100, 1, 16, 0, 0.0f}}) {
        SCOPED_TRACE(c.name);
        WriteWav(folder.Path() / "Audios" / (std::string(c.name) + ".wav"), c.rate, c.channels, c.bits, c.frames);
        auto clip = AudioClips::Load("Audios/" + std::string(c.name));
        ASSERT_TRUE(clip);
        EXPECT_FLOAT_EQ(clip->Length(), c.length);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->FrameCount(), static_cast<size_t>(c.frames));
        EXPECT_EQ(clip->Path(), "Audios/" + std::string(c.name));
        EXPECT_EQ(clip->Name(), c.name);
        if (c.frames > 3) {
            // Frame 3: the 16-bit ramp holds 3 × 7 − 1000; 8-bit 3 is unsigned, 125 below the middle.
            const int expected = c.bits == 16 ? -979 : (3 - 128) * 256;
            // Channels alternate in the sample array, so frame 3 of the first channel is at index
            // 3 in mono and 6 in stereo. The 8-bit value becomes -32000 in 16 bits and may be off
            // by 64.
            EXPECT_NEAR(clip->Samples()[3 * static_cast<size_t>(c.channels)], expected, c.bits == 16 ? 0 : 64);
        }
    }
}

TEST_F(AudioClipTest, OggIsDecodedWhenThereIsNoWav) {
    engine::Assets fixtures{std::string(DER_TEST_FIXTURES) + "/engine/assets"};
    auto clip = AudioClips::Load(fixtures, "Audios/Tone");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_NEAR(clip->Length(), 0.25f, 1e-3f);

    WriteWav(folder.Path() / "Audios/Both.wav", 8000, 1, 16, 800);
    // This text cannot be decoded, so a clip of 800 / 8000 = 0.1 s can only have come from the
    // .wav.
    WriteText(folder.Path() / "Audios/Both.ogg", "not looked at");
    auto both = AudioClips::Load(assets, "Audios/Both");
    ASSERT_TRUE(both) << ".wav is tried first";
    EXPECT_FLOAT_EQ(both->Length(), 0.1f);
}

TEST_F(AudioClipTest, LoadsOnceAndReportsMissingQuietlyAndBrokenByName) {
    WriteWav(folder.Path() / "Audios/Handgun.wav", 8000, 1, 16, 400);
    // Compares pointers, so decoding the file twice would fail here even with equal samples.
    EXPECT_EQ(AudioClips::Load("Audios/Handgun"), AudioClips::Load("Audios/Handgun"));

    engine::LogCapture log;
    EXPECT_FALSE(AudioClips::Load("Audios/Nothing"));
    EXPECT_FALSE(AudioClips::Load("../outside"));
    EXPECT_EQ(log.ErrorCount(), 0) << "a missing sound plays nothing and says nothing";

    struct Case {
        const char* file;
        std::string content;
    };
    for (Case c : {Case{"NotWave.wav", "RIFF....this is text"}, Case{"Truncated.wav", "RIFF"},
                   Case{"NotVorbis.ogg", "OggS but not really"}}) {
        SCOPED_TRACE(c.file);
        WriteText(folder.Path() / "Audios" / c.file, c.content);
        std::string path = std::string("Audios/") + c.file;
        path = path.substr(0, path.find('.'));
        // A fresh capture for each file keeps the count at this file's errors. The second Load
        // must fail too, without adding another.
        engine::LogCapture broken;
        EXPECT_FALSE(AudioClips::Load(path));
        EXPECT_FALSE(AudioClips::Load(path));
        EXPECT_EQ(broken.ErrorCount(), 1) << "reported once: " << broken.Text();
        EXPECT_TRUE(broken.Contains((folder.Path() / "Audios" / c.file).string())) << broken.Text();
    }
}

TEST_F(AudioClipTest, TemplatesSetAnAudioSourceByFieldName) {
    engine::RegisterAudioComponents();
    WriteWav(folder.Path() / "Audios/Loop.wav", 8000, 1, 16, 800);
    engine::World world;
    const nlohmann::json node = {
        {"name", "Radio"},
        {"components",
         {{{"type", "AudioSource"}, {"clip", "Audios/Loop"}, {"volume", 0.5}, {"pitch", 1.5},
           {"loop", true}, {"playOnAwake", true}}}}};
    engine::SceneObject* radio = engine::InstantiateNode(world, node, nullptr, "radio.json");
    auto* source = radio->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->Path(), "Audios/Loop");
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_FLOAT_EQ(source->pitch, 1.5f);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->IsPlaying()) << "played on awake";

    engine::SceneObject* copy = engine::Instantiate(world, *radio);
    EXPECT_EQ(copy->GetComponent<engine::AudioSource>()->clip, source->clip) << "a copy shares the clip";

    // A direct Load is silent about a missing sound, but a template that names one leaves the path
    // in the log. The component is still made, with no clip.
    engine::LogCapture log;
    const nlohmann::json missing = {{"name", "Mute"}, {"components", {{{"type", "AudioSource"}, {"clip", "Audios/No"}}}}};
    engine::SceneObject* mute = engine::InstantiateNode(world, missing, nullptr, "mute.json");
    EXPECT_FALSE(mute->GetComponent<engine::AudioSource>()->clip);
    EXPECT_TRUE(log.Contains("Audios/No")) << log.Text();
}
