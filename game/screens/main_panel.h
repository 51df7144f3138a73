// game/screens/main_panel.h — the main menu shown over a waiting battle. The battle opens it by its
// class; until its template "Prefabs/UI/MainPanel" exists, opening it logs "CreateUI failed: MainPanel"
// and the battle goes on without it.
#pragma once

#include "game/ui/ui_panel_behaviour.h"

namespace game {

class MainPanel final : public UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "MainPanel";
};

}  // namespace game
