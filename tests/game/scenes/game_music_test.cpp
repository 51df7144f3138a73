// The game's music through a real battle: the theme under the menu, the battle loop once Play
// is pressed, and the layer over it rising while a zombie is close and falling after.
#include <gtest/gtest.h>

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
