// The game's music through a real battle: the theme under the menu, the battle loop once Play
// is pressed, the layer over it rising while a zombie is close and falling after, and both
// waiting, in step, while the game is paused.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio_support.h"
#include "game/audio/audio_manager.h"
#include "game/scenes/game_music.h"
#include "support/battle_fixture.h"

using game::AudioManager;
using game::GameMusic;
using game::PlayerSystem;

namespace {

class GameMusicTest : public testing_support::BattleFixture {};

}  // namespace

TEST_F(GameMusicTest, TheBattleLoopRisesWhileAZombieClosesIn) {
    GameMusic::Start();  // as the title scene does
    ASSERT_TRUE(OpenBattle(4));
    AudioManager& audio = *AudioManager::Instance;
    EXPECT_EQ(audio.GetBGMName(), "BattleLoop");
    ClearRoad();
    Frames(70);
    ASSERT_TRUE(audio.bgmAudioSource && audio.layerAudioSource);
    EXPECT_EQ(audio.layerAudioSource->clip->Name(), "BattleRise");
    EXPECT_FLOAT_EQ(audio.layerAudioSource->volume, 0.0f) << "silent on an empty road";
    EXPECT_NEAR(audio.layerAudioSource->Time(), audio.bgmAudioSource->Time(), 1e-4) << "in step with the loop";

    const float z = rig->GetTransform().Position().z;
    game::Zombie& near = Place(0, z + 6);
    Frames(60);
    EXPECT_GT(audio.GetBGMLayerLevel(), 0.3f);
    Frames(90);
    EXPECT_FLOAT_EQ(audio.GetBGMLayerLevel(), 1.0f);
    EXPECT_FLOAT_EQ(audio.layerAudioSource->volume, audio.bgmAudioSource->volume);

    near.Object().SetActive(false);
    Frames(150);
    EXPECT_FLOAT_EQ(audio.GetBGMLayerLevel(), 0.0f) << "falls away once nothing is close";

    // The car: tense for as long as it is driven.
    PlayerSystem::IsDriveCar = true;
    Frames(150);
    EXPECT_FLOAT_EQ(audio.GetBGMLayerLevel(), 1.0f);

    // The game paused: the voices pause and the tracks' clocks stand still, then go on in step.
    auto journal = std::make_shared<testing_support::VoiceJournal>();
    world->GetSystem<engine::AudioSystem>().SetBackend(std::make_unique<testing_support::RecordingBackend>(journal));
    Frames(1);
    auto voice = [&](const std::string& clip) {
        for (const auto& v : journal->voices)
            if (v.clip == clip && !v.stopped) return v;
        ADD_FAILURE() << "no voice plays " << clip;
        return testing_support::VoiceJournal::VoiceState{};
    };
    const float at = audio.bgmAudioSource->Time();
    world->SetGamePaused(true);
    Frames(120);
    EXPECT_TRUE(voice("BattleLoop").paused);
    EXPECT_TRUE(voice("BattleRise").paused);
    EXPECT_FLOAT_EQ(audio.bgmAudioSource->Time(), at);
    EXPECT_FLOAT_EQ(audio.GetBGMLayerLevel(), 1.0f);
    world->SetGamePaused(false);
    Frames(30);
    EXPECT_FALSE(voice("BattleLoop").paused);
    EXPECT_FALSE(voice("BattleRise").paused);
    EXPECT_NEAR(audio.bgmAudioSource->Time(), at + 0.5f, 0.02f);
    EXPECT_NEAR(audio.layerAudioSource->Time(), audio.bgmAudioSource->Time(), 1e-4);

    // The music paused (as the Music switch does): the loop and its layer pause together, and
    // come back in step.
    audio.BGMPause();
    Frames(70);
    EXPECT_TRUE(audio.bgmAudioSource->IsPaused());
    EXPECT_TRUE(audio.layerAudioSource->IsPaused());
    audio.BGMReplay();
    Frames(70);
    EXPECT_TRUE(audio.layerAudioSource->IsPlaying());
    EXPECT_NEAR(audio.layerAudioSource->Time(), audio.bgmAudioSource->Time(), 1e-4);

    // Back among the menus: the layer leaves with its loop.
    PlayerSystem::IsDriveCar = false;
    PlayerSystem::IsGameOver = true;
    Frames(70);
    EXPECT_EQ(audio.GetBGMName(), "MenuTheme");
    EXPECT_FALSE(audio.layerAudioSource);
    EXPECT_EQ(world->Find("AudioManager/LayerSound"), nullptr);
}
