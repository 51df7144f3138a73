// game/screens/settlement_panel.h — the result screen shown at the end of a battle, with true for a victory and false for a defeat. The battle opens it by its
// class; until its template "Prefabs/UI/SettlementPanel" exists, opening it logs "CreateUI failed: SettlementPanel"
// and the battle goes on without it.
#pragma once

#include "game/ui/ui_panel_behaviour.h"

namespace game {

class SettlementPanel final : public UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "SettlementPanel";
};

}  // namespace game
