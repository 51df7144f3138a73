// game/screens/stage_panel.h — the stage map: every level as a tile of a scrolling list (its
// number, the coins of its three-star row, its description and the stars won so far), with
// the coin total and a back button. Levels beyond the furthest one reached are grey and take
// no touch; choosing a reached level makes it the current level and loads its battle scene,
// so any unlocked level can be played again.
//
// Opened from the main menu with UIManager::ShowPanel<StagePanel>() (no arguments). Template
// "Prefabs/UI/StagePanel"; its tile is "Prefabs/UI/StageItem" (see StageItem).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/config/mission_reference.h"
#include "game/ui/button_effect.h"
#include "game/ui/data_grid.h"
#include "game/ui/ui_panel_behaviour.h"

namespace game {

// The level list of the stage map: a looping data grid of StageItem tiles on the scroll view.
// Only the stage map uses it.
class StageItemList {
public:
    // `trans` is the scroll view's rectangle; `itemPath` the tile template under "Prefabs/".
    StageItemList(engine::Transform& trans, const std::string& itemPath);

    // Shows the list from its top with one tile per row of `list`.
    void Show(const std::vector<MissionReferencePtr>& list);

    engine::Ref<engine::SceneObject> go;
    engine::Ref<engine::SceneObject> item;  // kept empty: the grid holds the template
    engine::Ref<DataGrid> dataGrid;
};

class StagePanel final : public UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "StagePanel";
    static constexpr const char* StageItemPath = "UI/StageItem";

    engine::Ref<engine::Text> coin;
    engine::Ref<engine::RectTransform> scrollRectRectTransform;
    std::unique_ptr<StageItemList> stageItemList;

    void OnPlayerClickBack();

protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
    void OnRegEvent() override;
    void OnUnregEvent() override;

private:
    void PlayerSystem_EventRefreshCoin();
};

}  // namespace game
