#include "game/audio/game_music.h"

#include "engine/scene/scene_object.h"
#include "game/audio/audio_manager.h"
#include "game/core/player_system.h"

namespace game {

void GameMusic::Start() {
    AudioManager* audio = AudioManager::GetInstance();
    if (!audio || audio->Object().GetComponent<GameMusic>()) return;
    audio->Object().AddComponent<GameMusic>();
}

std::string_view GameMusic::WantedTrack() {
    // A won battle's result screen is back among the menus; a lost one keeps its tension
    // through the offer of a revive.
    return PlayerSystem::IsStartGame && !PlayerSystem::IsGameOver ? BattleLoop : MenuTheme;
}

void GameMusic::OnFrame(float) {
    const std::string_view wanted = WantedTrack();
    if (wanted.data() == current.data()) return;
    current = wanted;
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->BGMChange(wanted);
}

}  // namespace game
