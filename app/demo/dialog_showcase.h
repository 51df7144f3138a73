// app/demo/dialog_showcase.h — the challenge and unlock dialogs over the road, without a
// battle: a director on the scene's Canvas that loads the game's tables, save and atlases as
// the title scene does, then opens the dialog its "openAtStart" names (./play --scene
// DialogShowcase, or DialogShowcaseChallenge).
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace app {

void RegisterDialogShowcase();

// On the Canvas: attaches the scene's UIManager and opens one dialog on the first frame.
class DialogShowcase final : public engine::Component {
public:
    // "UnlockPanel" (announcing weaponID) or "SpecialLevelPanel" (offering specialLevel).
    std::string openAtStart = "UnlockPanel";
    int weaponID = 205;
    int specialLevel = -1;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
};

}  // namespace app
