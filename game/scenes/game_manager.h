// game/scenes/game_manager.h — the director of a battle scene: it makes sure the title scene's
// start-up has run, reports the level's start, creates the player's rig (dropping it from the
// sky on the very first battle), the five pools, the battle's state and its spawn list, opens
// the HUD and the main menu, and then, while the battle runs, creates the tutorial zombie once
// and every road zombie the player comes within range of, about once a second.
#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "game/config/client_zombie.h"
#include "game/core/define.h"
#include "game/player/player.h"

namespace game {

class GameManager final : public engine::Component {
public:
    void CreatePlayer();
    void CreateObjectPools();
    void CreateZombies();
    void CreateGuideZombie();

    Player* GetPlayer() const { return player.Get(); }
    // "waiting" (the drop, or the main menu up), "running", "won" or "lost".
    const char* State() const;
    // The battle's keys of the run summary.
    void WriteSummary(nlohmann::json& summary) const;
    const std::vector<ClientZombie>& SpawnList() const { return zombies; }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame(float deltaSeconds) override;
    void OnApplicationPaused(bool paused) override;
    void OnDestroyed() override;

private:
    void PlayerSystemEventRefreshWeapon(engine::Transform* transform);
    // The battle's end: its analytics, then the result screen (won or lost).
    void PlayerSystem_EventBattleOver(bool won);
    void PlayerSystem_EventRevive();
    void Land();

    engine::Ref<Player> player;
    float time = Define::MaxNum;
    std::vector<ClientZombie> zombies;
    bool isCreateGuideZombie = false;
    // The level this battle plays, for the summary: a win moves CurrentLevel on to the next.
    int playedLevel = 0;
};

}  // namespace game
