/*
 * Draws one weapon of the armory list and reports a tap on it. OnSetData derives the look from
 * three facts held by PlayerSystem, the weapon's level, its fragments and the selected and
 * equipped IDs, so the tile keeps no progress of its own and a rebind is enough to refresh it.
 * OnGunClick writes the new selection and raises the event that the armory panel answers.
 */
#include "game/screens/store_item.h"

#include <string>
#include <string_view>

#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/core/mdebug.h"
#include "game/core/player_system.h"
#include "game/scenes/global.h"

namespace game {
namespace {

// Leaves an object alone when it is already in the wanted state, so redrawing the list does not
// switch unchanged marks again.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get())
        if (o->ActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace

void StoreItem::OnCreateItem() {
    engine::SceneObject& self = Object();
    auto find = [&](std::string_view path) {
        engine::SceneObject* found = self.Find(path);
        if (!found) MDebug::LogError("StoreItem: no '" + std::string(path) + "' in the tile's template");
        return engine::Ref<engine::SceneObject>(found);
    };
    frame = engine::Ref<engine::Image>(self.Find<engine::Image>("Frame"));
    selected = find("Selected");
    icon = engine::Ref<engine::Image>(self.Find<engine::Image>("Icon"));
    unlockSelected = find("UnlockSelected");
    locked = find("Locked");
    // These three marks are looked up without a log entry, so a template may leave them out;
    // SetShown ignores an empty reference.
    owned = engine::Ref<engine::SceneObject>(self.Find("Owned"));
    equipped = engine::Ref<engine::SceneObject>(self.Find("Equipped"));
    ready = engine::Ref<engine::SceneObject>(self.Find("Ready"));
    buttonEffect = engine::Ref<ButtonEffect>(self.GetComponent<ButtonEffect>());
    if (!frame || !icon) MDebug::LogError("StoreItem: the tile's template lacks its 'Frame' or 'Icon' image");
    if (ButtonEffect* button = buttonEffect.Get())
        button->AddListener([this] { OnGunClick(); }, true);
    else
        MDebug::LogError("StoreItem: the tile's template has no ButtonEffect; it cannot be chosen");
}

void StoreItem::OnSetData(const GridItem& data) {
    WeaponReferencePtr weapon = data.As<WeaponReference>();
    // Stored before the check for an empty row, so a tile without a weapon also forgets its former
    // one and OnGunClick ignores it.
    weaponReference = weapon;
    if (!weapon) return;
    Object().SetName(std::to_string(weapon->ID));
    if (engine::Image* image = icon.Get()) Global::SetSprite(*image, "Gun", weapon->Icon);

    // Level 0 or less means not owned. For a weapon that needs 10 fragments, 7 give a locked tile
    // reading "7/10", 10 give the ready mark, and level 1 gives the owned or equipped mark
    // whatever the count is.
    const int level = PlayerSystem::GetWeaponLevel(weapon->ID);
    isSelected = weapon->ID == PlayerSystem::SelectedWeaponID;
    SetShown(selected, isSelected);
    SetShown(unlockSelected, isSelected && level > 0);
    // Owned and equipped exclude each other, and a weapon equipped at level 0 gets neither mark.
    SetShown(owned, level > 0 && weapon->ID != PlayerSystem::EquippedWeaponID);
    SetShown(equipped, level > 0 && weapon->ID == PlayerSystem::EquippedWeaponID);

    const int fragments = PlayerSystem::GetWeaponFragment(weapon->ID);
    // A weapon already owned is never locked again, whatever its fragments say.
    const bool isLocked = level <= 0 && fragments < weapon->NeedFragment;
    SetShown(locked, isLocked);
    SetShown(ready, level <= 0 && !isLocked);
    if (engine::SceneObject* lock = locked.Get())
        if (auto* count = lock->Find<engine::Text>("Text"))
            count->SetText(std::to_string(fragments) + "/" + std::to_string(weapon->NeedFragment));
    if (engine::Image* image = frame.Get()) Global::SetSprite(*image, "Store", isLocked ? "GrayFrame" : "Frame");
    if (engine::Image* image = icon.Get()) image->material = isLocked ? GrayMaterial : "";
    // Set in both directions, because a reused tile may come from a locked weapon.
    if (ButtonEffect* button = buttonEffect.Get()) button->SetEnabled(!isLocked);
}

void StoreItem::OnGunClick() {
    if (!weaponReference || weaponReference->ID == PlayerSystem::SelectedWeaponID) return;
    // The selection is stored before the event goes out, so tiles redrawn by a listener already
    // see the new choice.
    PlayerSystem::SelectedWeaponID = weaponReference->ID;
    PlayerSystem::OnRefreshSelectedGun(weaponReference->ID, true);
}

}  // namespace game
