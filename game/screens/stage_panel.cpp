/*
 * Shows the missions as a scrolling grid of StageItem tiles, together with the coin total.
 * StagePanel builds one StageItemList on its scroll view when it awakes and hands it the mission
 * list again at each showing, so newly won stars and unlocked levels appear. The list owns the
 * grid setup, and the tiles handle their own clicks.
 */
#include "game/screens/stage_panel.h"

#include <string_view>

#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "game/config/global_config.h"
#include "game/core/mdebug.h"
#include "game/core/player_system.h"
#include "game/screens/stage_item.h"
#include "game/ui/find_control.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

}  // namespace

// Builds the grid on the scroll view's own object and places the tile template under it. A missing
// template is logged and ends the setup before a tile renderer is set.
StageItemList::StageItemList(engine::Transform& trans, const std::string& itemPath) {
    engine::SceneObject& view = trans.Object();
    go = engine::Ref<engine::SceneObject>(&view);
    // The grid first, so it finds the list's own layout group and not one inside the tile.
    DataGrid* grid = view.AddComponent<DataGrid>();
    dataGrid = engine::Ref<DataGrid>(grid);
    engine::SceneObject* tile = engine::InstantiateResource(view.GetWorld(), "Prefabs/" + itemPath, &view);
    if (!tile) {
        MDebug::LogError("StagePanel: no tile template 'Prefabs/" + itemPath + "'; the stage map stays empty");
        return;
    }
    // The grid copies this hidden tile for its rows; it never shows itself.
    tile->SetActive(false);
    grid->SetItemRender<StageItem>(tile);
    // Looping reuses tiles while the map scrolls, so a StageItem must redraw its whole state when
    // it gets a new row.
    grid->useLoopItems = true;
}

// Empty rows are dropped before the grid sees them, so three rows of which one is empty give two
// tiles.
void StageItemList::Show(const std::vector<MissionReferencePtr>& list) {
    if (engine::SceneObject* view = go.Get()) view->SetActive(true);
    DataGrid* grid = dataGrid.Get();
    if (!grid) return;
    grid->ResetScrollPosition(true);
    std::vector<GridItem> data;
    data.reserve(list.size());
    for (const MissionReferencePtr& row : list)
        if (row) data.emplace_back(row);
    grid->SetData(std::move(data));
}

void StagePanel::OnAwake() {
    engine::SceneObject& self = t->Object();
    coin = FindControl<engine::Text>(self, "Coin/Text", ClassName);
    scrollRectRectTransform = FindControl<engine::RectTransform>(self, "ScrollRect", ClassName);
    if (engine::RectTransform* scroll = scrollRectRectTransform.Get())
        stageItemList = std::make_unique<StageItemList>(scroll->GetTransform(), StageItemPath);
    // Without a scroll view there is no list object, and OnShow then updates just the coin total.
    if (ButtonEffect* back = FindControl<ButtonEffect>(self, "BackButton", ClassName).Get())
        back->AddListener([this] { OnPlayerClickBack(); }, true);
}

// The two registrations must name the same object and handler, or the removal would not match what
// was added.
void StagePanel::OnRegEvent() { PlayerSystem::EventRefreshCoin.Subscribe(this, &StagePanel::PlayerSystem_EventRefreshCoin); }
void StagePanel::OnUnregEvent() { PlayerSystem::EventRefreshCoin.Unsubscribe(this, &StagePanel::PlayerSystem_EventRefreshCoin); }

void StagePanel::PlayerSystem_EventRefreshCoin() {
    if (engine::Text* label = coin.Get()) label->SetText(std::to_string(PlayerSystem::Coin));
}

void StagePanel::OnShow(const PanelArgs&) {
    // Fills the label by calling the handler directly, since no coin event need have come since
    // the panel was last open.
    PlayerSystem_EventRefreshCoin();
    if (stageItemList) stageItemList->Show(GlobalConfig::GetMissionList());
}

void StagePanel::OnPlayerClickBack() { UIManager::ClosePanel<StagePanel>(); }

}  // namespace game
