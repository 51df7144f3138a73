/*
 * Announces the weapon named by the static WeaponID and lets the player take or leave it. OnAwake
 * wires the buttons and builds the showcase; each showing then picks the model by name and turns
 * the camera on, and OnUpdate spins the turntable. The showcase refs stay empty when the template
 * lacks a part, and the other methods test them, so the name and the buttons still work without a
 * picture.
 */
#include "game/screens/unlock_panel.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "game/config/global_config.h"
#include "game/core/mdebug.h"
#include "game/core/player_system.h"
#include "game/ui/find_control.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

}  // namespace

void UnlockPanel::OnAwake() {
    engine::SceneObject& self = t->Object();
    getItButton = FindControl<ButtonEffect>(self, "GetItButton", ClassName);
    lostIt = FindControl<ButtonEffect>(self, "LostIt", ClassName);
    weaponName = FindControl<engine::Text>(self, "WeaponName", ClassName);
    // With the press effect on, the action runs a moment after the click, so WeaponID is read then
    // and not when the dialog opened.
    if (ButtonEffect* button = getItButton.Get()) button->AddListener([this] { OnGetItClick(); }, true);
    if (ButtonEffect* button = lostIt.Get()) button->AddListener([this] { OnCloseClick(); }, true);
    CreateGuns();
}

// An early return leaves the turntable, the camera and the model list empty.
void UnlockPanel::CreateGuns() {
    engine::SceneObject* showcase = engine::InstantiateResource(GetWorld(), GunsTemplate);
    if (!showcase) {
        MDebug::LogError(std::string("UnlockPanel: no template at '") + GunsTemplate + "'; the dialog shows no model");
        return;
    }
    showcase->SetName("Guns");
    showcase->GetTransform().SetPosition(GunsPosition);
    gunsGo = engine::Ref<engine::SceneObject>(showcase);
    engine::SceneObject* turntable = showcase->Find("Guns");
    if (!turntable) {
        MDebug::LogError(std::string("UnlockPanel: '") + GunsTemplate + "' has no turntable 'Guns'");
        return;
    }
    gunsTrans = engine::Ref<engine::Transform>(&turntable->GetTransform());
    gunsCamera = engine::Ref<engine::Camera>(showcase->Find<engine::Camera>("Camera"));
    if (!gunsCamera) MDebug::LogError(std::string("UnlockPanel: '") + GunsTemplate + "' has no 'Camera'");
    for (const WeaponReferencePtr& weapon : GlobalConfig::GetWeaponList()) {
        engine::SceneObject* model = turntable->Find(weapon->Model);
        if (!model)
            MDebug::LogError(std::string("UnlockPanel: '") + GunsTemplate + "' has no model '" + weapon->Model + "'");
        // A missing model still gets its empty entry, which keeps the indexes in step with the
        // weapon list.
        guns.emplace_back(model);
    }
}

// Matches by object name, not by list position, so weapons that share a Model share one object.
void UnlockPanel::ShowWeapon() {
    WeaponReferencePtr weapon = GlobalConfig::GetWeaponReference(WeaponID);
    if (!weapon) MDebug::LogError("UnlockPanel: no weapon " + std::to_string(WeaponID) + " in the weapon table");
    const std::string model = weapon ? weapon->Model : std::string();
    bool shown = false;
    for (const engine::Ref<engine::SceneObject>& gun : guns) {
        if (!gun) continue;
        const bool chosen = gun->Name() == model;
        gun->SetActive(chosen);
        shown = shown || chosen;
    }
    // Without a turntable CreateGuns has already logged the cause, so the missing model is
    // reported only when there is one.
    if (weapon && gunsTrans && !shown)
        MDebug::LogError("UnlockPanel: the showcase has no model '" + model + "' for weapon " + std::to_string(WeaponID));
    if (engine::Text* label = weaponName.Get()) label->SetText(weapon ? weapon->Name : std::string());
}

void UnlockPanel::OnBeginEnable() {
    // Every showing announces the present WeaponID, also a second one in the same scene.
    ShowWeapon();
    if (engine::Camera* camera = gunsCamera.Get()) camera->SetEnabled(true);
}

void UnlockPanel::OnBeginDisable() {
    // The showcase stays where it is; only its camera stops drawing for a hidden dialog.
    if (engine::Camera* camera = gunsCamera.Get()) camera->SetEnabled(false);
}

void UnlockPanel::OnShow(const PanelArgs&) {
    ShowWeapon();
    // Each announcement starts with the gun seen from its side.
    if (engine::Transform* turntable = gunsTrans.Get()) turntable->SetLocalEulerAngles({0, 0, 0});
}

void UnlockPanel::OnUpdate() {
    // Scaled by frame time, so the speed doesn't depend on the frame rate: a 0.02 s frame turns
    // 0.2 degrees, a full turn takes 36 s.
    if (engine::Transform* turntable = gunsTrans.Get())
        turntable->Rotate({0, TurnSpeed * GetWorld().DeltaTime(), 0});
}

void UnlockPanel::OnGetItClick() {
    // Checked before anything is saved, so an unknown id never becomes the equipped weapon.
    if (!GlobalConfig::GetWeaponReference(WeaponID)) {
        MDebug::LogError("UnlockPanel: weapon " + std::to_string(WeaponID) + " is not in the weapon table; nothing is given");
        UIManager::ClosePanel<UnlockPanel>();
        return;
    }
    {
        // A weapon claimed again after its fragments grew keeps the upgrades it was given.
        auto together = PlayerSystem::SaveTogether();
        // A level of 0 becomes 1, while a level of 4 stays 4.
        PlayerSystem::SetWeaponLevel(WeaponID, std::max(PlayerSystem::GetWeaponLevel(WeaponID), 1));
        PlayerSystem::SetEquippedWeaponID(WeaponID);
    }
    // Sent after both values are set and the SaveTogether object has gone out of scope, so
    // listeners read the new level and weapon.
    PlayerSystem::OnRefreshSelectedGun(WeaponID, false);
    UIManager::ClosePanel<UnlockPanel>();
}

void UnlockPanel::OnCloseClick() { UIManager::ClosePanel<UnlockPanel>(); }

}  // namespace game
