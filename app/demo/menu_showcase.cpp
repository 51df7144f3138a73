/*
 * Opens one of the menu screens from a scene's template fields and can then drive it with scripted
 * arrow keys. OnCreated checks the fields and loads what the screens need, and OnFirstFrame shows
 * the screen. Work that must spread over later frames, scrolling the stage map and pressing keys,
 * runs in routines started there.
 */
#include "app/demo/menu_showcase.h"

#include "engine/input/input.h"
#include "engine/res/assets.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/routine.h"
#include "game/core/player_system.h"
#include "game/screens/daily_mission_panel.h"
#include "game/screens/main_panel.h"
#include "game/screens/settings_panel.h"
#include "game/screens/stage_panel.h"
#include "game/ui/ui_manager.h"

namespace app {

void RegisterMenuShowcase() {
    engine::ComponentRegistry::Global()
        .Register<MenuShowcase>("MenuShowcase")
        .Field("openAtStart", &MenuShowcase::openAtStart)
        .Field("scrollToRow", &MenuShowcase::scrollToRow)
        .Field("menuLevel", &MenuShowcase::menuLevel)
        .Field("pushes", &MenuShowcase::pushes);
}

void MenuShowcase::OnCreated() {
    if (openAtStart != game::StagePanel::ClassName && openAtStart != game::DailyMissionPanel::ClassName &&
        openAtStart != game::SettingsPanel::ClassName && openAtStart != game::MainPanel::ClassName && !openAtStart.empty())
        throw engine::AssetError("Scenes/" + GetWorld().SceneName() + ": MenuShowcase's openAtStart is '" + openAtStart +
                                 "'; it opens \"StagePanel\", \"DailyMissionPanel\", \"SettingsPanel\", \"MainPanel\" or nothing (\"\")");
    // An empty string passes, since nothing in it can be wrong. Lower case fails: "LRd" is refused
    // for its third letter.
    if (pushes.find_first_not_of("LRUD") != std::string::npos)
        throw engine::AssetError("Scenes/" + GetWorld().SceneName() + ": MenuShowcase's pushes are '" + pushes +
                                 "'; they are the letters L, R, U and D");
    // Below level 2 the menu would start the battle at once.
    if (openAtStart == game::MainPanel::ClassName && menuLevel < 2)
        throw engine::AssetError("Scenes/" + GetWorld().SceneName() + ": MenuShowcase's menuLevel is " +
                                 std::to_string(menuLevel) + "; the menu shows from level 2");
    // The tables, the save's mirrors and the shared atlases, once per process, as the title
    // scene loads them; before the first frame, so the first picture has its sprites.
    game::PlayerSystem::InitGameData();
    // Has to follow InitGameData, which loads the save's mirrors.
    game::SettingsPanel::ApplySavedSettings();
    if (!Object().GetComponent<game::UIManager>()) Object().AddComponent<game::UIManager>();
}

void MenuShowcase::OnFirstFrame() {
    // The routine starts only if the panel really opened; a row of 0 or less needs no scrolling.
    if (openAtStart == game::StagePanel::ClassName)
        if (game::UIManager::ShowPanel<game::StagePanel>() && scrollToRow > 0) StartRoutine(ScrollStageMap());
    if (openAtStart == game::DailyMissionPanel::ClassName) game::UIManager::ShowPanel<game::DailyMissionPanel>();
    if (openAtStart == game::SettingsPanel::ClassName) game::UIManager::ShowPanel<game::SettingsPanel>();
    if (openAtStart == game::MainPanel::ClassName) {
        // Set before the panel is shown, so it opens on this level; OnCreated has made sure it is
        // at least 2.
        game::PlayerSystem::CurrentLevel = menuLevel;
        game::UIManager::ShowPanel<game::MainPanel>();
    }
    // Started after the screen is opened, and also when openAtStart is empty.
    if (!pushes.empty()) StartRoutine(Push());
}

// Spends two frames on a letter, one with the key down and one with it up, so "DDR" takes six
// frames.
engine::Routine MenuShowcase::Push() {
    engine::Input& input = GetWorld().GetSystem<engine::Input>();
    for (const char letter : pushes) {
        // The last case can stand for D alone because OnCreated has refused other letters.
        const engine::Key key = letter == 'L'   ? engine::Key::Left
                                : letter == 'R' ? engine::Key::Right
                                : letter == 'U' ? engine::Key::Up
                                                : engine::Key::Down;
        input.InjectKey(key, true);
        co_await engine::WaitFrame{};
        // Without a frame between release and the next press, a doubled letter such as "DD" could
        // pass for one long hold.
        input.InjectKey(key, false);
        co_await engine::WaitFrame{};
    }
}

engine::Routine MenuShowcase::ScrollStageMap() {
    // Once the list has been laid out: the scroll position is a share of the content's length.
    co_await engine::WaitFrame{};
    // Looked up again after the wait instead of being kept from OnFirstFrame, as the panel may be
    // gone by then. A missing panel, list or grid leaves the scroll as it is.
    if (auto* panel = game::UIManager::GetPanel<game::StagePanel>())
        if (panel->stageItemList)
            if (game::DataGrid* grid = panel->stageItemList->dataGrid.Get()) grid->ResetScrollPosition(scrollToRow);
}

}  // namespace app
