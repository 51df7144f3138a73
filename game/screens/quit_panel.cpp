/*
 * Wires the two buttons of the quit question when the panel is created: one asks the world to
 * quit, the other closes the panel, and a button missing from the template is skipped.
 */
#include "game/screens/quit_panel.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_manager.h"

namespace game {

void QuitPanel::OnAwake() {
    if (auto* leave = t->Object().Find<ButtonEffect>("Frame/LeaveButton")) leave->AddListener([this] { OnLeaveClick(); });
    if (auto* stay = t->Object().Find<ButtonEffect>("Frame/StayButton")) stay->AddListener([this] { OnStayClick(); });
}

void QuitPanel::OnLeaveClick() { GetWorld().RequestQuit(); }
void QuitPanel::OnStayClick() { UIManager::ClosePanel<QuitPanel>(); }

}  // namespace game
