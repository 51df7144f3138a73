// game/screens/quit_panel.h — asks before the game closes (Escape on the main menu, on desktop):
// "LEAVE" ends the run, "STAY" closes the question (as Escape again does: the menu closes the
// panel on top of it). Template "Prefabs/UI/QuitPanel".
#pragma once

#include "game/ui/ui_panel_behaviour.h"

namespace game {

class QuitPanel final : public UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "QuitPanel";

    void OnLeaveClick();
    void OnStayClick();

protected:
    void OnAwake() override;
};

}  // namespace game
