#include "app/demo/menu_showcase.h"

#include "engine/res/assets.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/routine.h"
#include "game/core/player_system.h"
#include "game/screens/daily_mission_panel.h"
#include "game/screens/settings_panel.h"
#include "game/screens/stage_panel.h"
#include "game/ui/ui_manager.h"

namespace app {

void RegisterMenuShowcase() {
    engine::ComponentRegistry::Global()
        .Register<MenuShowcase>("MenuShowcase")
        .Field("openAtStart", &MenuShowcase::openAtStart)
        .Field("scrollToRow", &MenuShowcase::scrollToRow);
}

void MenuShowcase::OnCreated() {
    if (openAtStart != game::StagePanel::ClassName && openAtStart != game::DailyMissionPanel::ClassName &&
        openAtStart != game::SettingsPanel::ClassName && !openAtStart.empty())
        throw engine::AssetError("Scenes/" + GetWorld().SceneName() + ": MenuShowcase's openAtStart is '" + openAtStart +
                                 "'; it opens \"StagePanel\", \"DailyMissionPanel\", \"SettingsPanel\" or nothing (\"\")");
    // The tables, the save's mirrors and the shared atlases, once per process, as the title
    // scene loads them; before the first frame, so the first picture has its sprites.
    game::PlayerSystem::InitGameData();
    game::SettingsPanel::ApplySavedSettings();
    if (!Object().GetComponent<game::UIManager>()) Object().AddComponent<game::UIManager>();
}

void MenuShowcase::OnFirstFrame() {
    if (openAtStart == game::StagePanel::ClassName)
        if (game::UIManager::ShowPanel<game::StagePanel>() && scrollToRow > 0) StartRoutine(ScrollStageMap());
    if (openAtStart == game::DailyMissionPanel::ClassName) game::UIManager::ShowPanel<game::DailyMissionPanel>();
    if (openAtStart == game::SettingsPanel::ClassName) game::UIManager::ShowPanel<game::SettingsPanel>();
}

engine::Routine MenuShowcase::ScrollStageMap() {
    // Once the list has been laid out: the scroll position is a share of the content's length.
    co_await engine::WaitFrame{};
    if (auto* panel = game::UIManager::GetPanel<game::StagePanel>())
        if (panel->stageItemList)
            if (game::DataGrid* grid = panel->stageItemList->dataGrid.Get()) grid->ResetScrollPosition(scrollToRow);
}

}  // namespace app
