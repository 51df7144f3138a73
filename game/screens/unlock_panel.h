// game/screens/unlock_panel.h — the dialog that announces a weapon whose fragments are
// complete: a ribbon, the weapon turning on its showcase, its name, "GET IT" (own it and equip
// it) and "LOST IT" (leave it for the armory, where the fragments still offer it).
//
// The opener sets WeaponID, then opens the dialog with no arguments:
//   UnlockPanel::WeaponID = 205;
//   UIManager::ShowPanel<UnlockPanel>();
//
// The showcase "Prefabs/Gun/Guns" is made the first time the dialog is opened in a scene and
// placed far from the road, at (0, 10000, 0); its camera draws the turntable into the render
// texture the dialog's frame shows. Every showing picks the model of the present WeaponID, and
// taking a weapon that is already owned keeps its level. The showcase stays when the dialog
// is closed and dies with the scene.
// Template "Prefabs/UI/UnlockPanel".
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/render/render_components.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/text.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_panel_behaviour.h"

namespace game {

class UnlockPanel final : public UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "UnlockPanel";
    static constexpr const char* GunsTemplate = "Prefabs/Gun/Guns";
    // Where the showcase stands, far from every road.
    static inline const glm::vec3 GunsPosition{0, 10000, 0};
    // Degrees per second the turntable turns about its vertical axis.
    static constexpr float TurnSpeed = 10;

    // The weapon to announce; the opener sets it before opening the dialog.
    static inline int WeaponID = 201;

    engine::Ref<ButtonEffect> getItButton;
    engine::Ref<ButtonEffect> lostIt;
    engine::Ref<engine::Text> weaponName;
    engine::Ref<engine::SceneObject> gunsGo;
    engine::Ref<engine::Transform> gunsTrans;
    // One model per weapon of GlobalConfig::GetWeaponList(), in its order; empty where the
    // showcase lacks a model.
    std::vector<engine::Ref<engine::SceneObject>> guns;
    // The showcase's camera, drawing into the texture the dialog shows; it rests while the
    // dialog is hidden.
    engine::Ref<engine::Camera> gunsCamera;

    // Owns WeaponID (keeping a higher level it already has), equips it, tells the armory and
    // the rig, and closes.
    void OnGetItClick();
    // Closes; the weapon stays unowned.
    void OnCloseClick();
    // Makes active exactly the model of WeaponID and writes its name.
    void ShowWeapon();

protected:
    void OnAwake() override;
    void OnUpdate() override;
    void OnBeginEnable() override;
    void OnBeginDisable() override;
    void OnShow(const PanelArgs& args) override;

private:
    void CreateGuns();
};

}  // namespace game
