// game/screens/store_item.h — one tile of the armory's weapon list: the weapon's icon in its
// frame, a locked look (grey frame, grey icon, no clicks) until its fragments are complete, a
// highlight when chosen, the "Owned" and "Equipped" marks, and a red dot on a weapon whose
// fragments are complete and that waits to be taken. A click chooses the weapon,
// through PlayerSystem::OnRefreshSelectedGun; choosing the chosen tile again does nothing.
// Template "Prefabs/UI/StoreItem"; its data is a WeaponReference.
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "game/config/weapon_reference.h"
#include "game/ui/button_effect.h"
#include "game/ui/item_render.h"

namespace game {

class StoreItem final : public ItemRender {
public:
    static constexpr const char* GrayMaterial = "Materials/Gray";

    engine::Ref<engine::Image> frame;
    engine::Ref<engine::SceneObject> selected;
    engine::Ref<engine::SceneObject> locked;
    engine::Ref<engine::SceneObject> unlockSelected;
    engine::Ref<engine::Image> icon;
    engine::Ref<ButtonEffect> buttonEffect;
    // Shown on an owned weapon's tile, and on the equipped one's.
    engine::Ref<engine::SceneObject> owned;
    engine::Ref<engine::SceneObject> equipped;
    // Shown on a weapon whose fragments are complete and that has not been taken yet.
    engine::Ref<engine::SceneObject> ready;
    WeaponReferencePtr weaponReference;
    bool isSelected = false;

    void OnGunClick();
    void OnCreateItem() override;

protected:
    void OnSetData(const GridItem& data) override;
};

}  // namespace game
