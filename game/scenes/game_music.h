// game/scenes/game_music.h — which music plays: the uneasy menu theme on the title and the
// menus, the battle loop while a battle runs, crossfading when that changes; over the battle
// loop a layer rises while a zombie is close or the car is driven, and falls away after. It
// lives on the audio manager's object, so it goes on through scene loads as the music does.
//
//   GameMusic::Start();  // once the title scene has applied the saved switches
#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace game {

class GameMusic final : public engine::Component {
public:
    static constexpr std::string_view MenuTheme = "MenuTheme";
    static constexpr std::string_view BattleLoop = "BattleLoop";
    static constexpr std::string_view BattleRise = "BattleRise";
    // A living zombie this near the player (metres, along the ground) raises the battle.
    static constexpr float CloseIn = 10.0f;

    // Puts the music on the audio manager (made if there is none), once; the track for the
    // moment starts on the next frame.
    static void Start();
    // The track the game's state calls for now.
    static std::string_view WantedTrack();
    // Whether the battle calls for its rise now: the car driven, or a zombie closing in.
    static bool IsTense();

protected:
    void OnFrame(float deltaSeconds) override;

private:
    std::string_view current;  // the track last asked for
    float sinceLook = 0.0f;    // the zombies are looked over a few times a second, not every frame
};

}  // namespace game
