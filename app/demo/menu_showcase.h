// app/demo/menu_showcase.h — the main menu's three screens over the road, without a battle: a
// director on the scene's Canvas that loads the game's tables, save and atlases as the title
// scene does, applies the saved settings, then opens the screen its "openAtStart" names
// (./play --scene MenuShowcaseStage, MenuShowcaseStageEnd, MenuShowcaseMissions,
// MenuShowcaseSettings or MenuShowcaseController), and presses the arrow keys its "pushes" name.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/time/routine.h"

namespace app {

void RegisterMenuShowcase();

// On the Canvas: attaches the scene's UIManager and opens one screen on the first frame.
class MenuShowcase final : public engine::Component {
public:
    // "StagePanel", "DailyMissionPanel", "SettingsPanel", "MainPanel", or "" for none.
    std::string openAtStart = "StagePanel";
    // The stage map opens scrolled so that this row (0 = level 1) comes first.
    int scrollToRow = 0;
    // The level the main menu offers (the save is left as it is).
    int menuLevel = 4;
    // Arrow keys pressed one a frame pair once the screen is up, as letters "L", "R", "U", "D":
    // the menus' selection as a controller or the keys move it.
    std::string pushes;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    engine::Routine ScrollStageMap();
    engine::Routine Push();
};

}  // namespace app
