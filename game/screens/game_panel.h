// game/screens/game_panel.h — the battle's HUD. The battle opens it by its
// class; until its template "Prefabs/UI/GamePanel" exists, opening it logs "CreateUI failed: GamePanel"
// and the battle goes on without it.
#pragma once

#include "game/ui/ui_panel_behaviour.h"

namespace game {

class GamePanel final : public UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "GamePanel";
};

}  // namespace game
