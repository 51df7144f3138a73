#include "game/screens/store_item_list.h"

#include <string>
#include <vector>

#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "game/core/mdebug.h"
#include "game/screens/store_item.h"

namespace game {

StoreItemList::StoreItemList(engine::Transform* trans, const std::string& itemPath) {
    if (!trans) {
        MDebug::LogError("StoreItemList: no scroll view for the weapon list");
        return;
    }
    engine::SceneObject& view = trans->Object();
    go = engine::Ref<engine::SceneObject>(&view);
    const std::string path = "Prefabs/" + itemPath;
    // The tile template waits, hidden, inside the view; the grid copies it for each row.
    engine::SceneObject* tile = engine::InstantiateResource(view.GetWorld(), path, &view);
    if (!tile) {
        MDebug::LogError("StoreItemList: no tile template at '" + path + "'; the weapon list stays empty");
        return;
    }
    tile->SetActive(false);
    DataGrid* grid = view.AddComponent<DataGrid>();
    // A tile takes its own clicks through its button (a locked tile must refuse them), so the
    // grid adds no click receiver of its own.
    grid->useClickEvent = false;
    grid->useLoopItems = true;
    grid->SetItemRender<StoreItem>(tile);
    dataGrid = engine::Ref<DataGrid>(grid);
}

void StoreItemList::Show(const std::vector<WeaponReferencePtr>& list) {
    if (engine::SceneObject* view = go.Get()) view->SetActive(true);
    DataGrid* grid = dataGrid.Get();
    if (!grid) return;
    std::vector<GridItem> items(list.begin(), list.end());
    grid->SetData(std::move(items));
    grid->ResetScrollPosition(true);
}

void StoreItemList::UpdateView() {
    if (DataGrid* grid = dataGrid.Get()) grid->UpdateView();
}

}  // namespace game
