// game/screens/store_item_list.h — the armory's weapon list: a looping data grid over the
// panel's scroll view whose rows are StoreItem tiles made from "Prefabs/" + the tile path.
// A missing tile template is logged and the list stays empty.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/config/weapon_reference.h"
#include "game/ui/data_grid.h"

namespace game {

class StoreItemList {
public:
    static constexpr const char* ItemPath = "UI/StoreItem";

    engine::Ref<engine::SceneObject> go;
    engine::Ref<engine::SceneObject> item;  // kept for the tile template's owner; not used
    engine::Ref<DataGrid> dataGrid;

    StoreItemList(engine::Transform* trans, const std::string& itemPath);
    // Makes the list visible, returns it to the top and shows `list`.
    void Show(const std::vector<WeaponReferencePtr>& list);
    // Redraws every tile (selection, locks) from the present state.
    void UpdateView();
};

}  // namespace game
