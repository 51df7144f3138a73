/*
 * Chooses the background track from PlayerSystem's battle flags and sets the level of the extra
 * battle layer. Start attaches one component to the audio manager's object, and its OnFrame then
 * compares the wanted track with the last one requested. While the battle loop is wanted, IsTense
 * decides whether the layer is heard.
 */
#include "game/scenes/game_music.h"

#include <glm/glm.hpp>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/audio/audio_manager.h"
#include "game/core/player_system.h"
#include "game/world/base_zombie.h"
#include "game/world/zombie_system.h"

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

bool GameMusic::IsTense() {
    if (PlayerSystem::IsDriveCar) return true;
    const engine::Transform* player = PlayerSystem::Target.Get();
    if (!player) return false;
    const glm::vec3 at = player->Position();
    for (const auto& zombie : ZombieSystem::AllZombies) {
        const BaseZombie* z = zombie.Get();
        if (!z || z->GetCurrentHp() <= 0 || !z->Object().ActiveInHierarchy()) continue;
        const glm::vec3 there = z->Object().GetTransform().Position();
        const glm::vec2 apart(there.x - at.x, there.z - at.z);
        // Squared lengths avoid a square root, and height is left out. A zombie 6 across and 8
        // ahead gives 36 + 64 = 100, which equals 10 * 10 and still counts as close.
        if (glm::dot(apart, apart) <= CloseIn * CloseIn) return true;
    }
    return false;
}

void GameMusic::OnFrame(float deltaSeconds) {
    AudioManager* audio = AudioManager::Instance.Get();
    if (!audio) return;
    const std::string_view wanted = WantedTrack();
    // Comparing addresses is enough because WantedTrack returns one of two constants. The empty
    // initial value has a null address, so the first frame always requests a track.
    if (wanted.data() != current.data()) {
        current = wanted;
        audio->BGMChange(wanted);
        // The layer belongs to the battle loop, so it is started again at each change to that
        // track.
        if (wanted.data() == BattleLoop.data()) audio->BGMLayerPlay(BattleRise);
        sinceLook = 0;
    }
    if (wanted.data() != BattleLoop.data()) return;
    constexpr float lookEvery = 0.25f;
    sinceLook += deltaSeconds;
    if (sinceLook < lookEvery) return;
    sinceLook = 0;
    audio->SetBGMLayerLevel(IsTense() ? 1.0f : 0.0f);
}

}  // namespace game
