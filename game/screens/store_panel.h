// game/screens/store_panel.h — the armory: a list of weapon tiles, the chosen weapon turning on
// its showcase, its level and three property bars (this level against the next), and the
// buttons to buy or upgrade it for coins, to take a weapon whose fragments are complete, and
// to go back. Choosing an owned weapon equips it at once (saved).
//
// Ownership is the saved weapon level: 0 means not owned. The price of going from level L to
// L + 1 is the Price of the weapon's level-L record; a Price of -1 marks the top level. Short
// of coins, the upgrade does nothing and the red price says why. Coins buy levels of an owned
// weapon, and the weapon carried on trial (the bonus gun: equipped, level 0) is bought the
// same way ("Purchase"); the others come only by fragments, for free ("GET IT"). An owned
// weapon's tile is never locked, whatever its fragments.
//
// Opened with no arguments: UIManager::ShowPanel<StorePanel>(). On level 3, until the upgrade
// tutorial is done, each showing opens GuidePanel over it with the weapon on show (so the
// copy's price is this upgrade's) and hides the real upgrade button; the tutorial's copy
// upgrades through EventGuideUpgradeGun, and EventCompleteGuideUpgradeGun brings the real
// button back where it belongs.
//
// The showcase "Prefabs/Gun/Guns" is made on the panel's first active frame (the first OnShow
// runs a frame earlier and finds none), placed far from the road at (40, 10000, 0), out of
// sight of the unlock dialog's showcase at (0, 10000, 0) should both be in one scene; its
// camera draws into the render texture "ArmoryGun", which the panel's "Gun/Showcase" shows.
// It rests while the panel is hidden and dies with the scene.
// Templates "Prefabs/UI/StorePanel" and, for one tile, "Prefabs/UI/StoreItem".
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/render/render_components.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/config/weapon_level_reference.h"
#include "game/config/weapon_reference.h"
#include "game/screens/store_item_list.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_panel_behaviour.h"

namespace game {

class StorePanel final : public UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "StorePanel";
    static constexpr const char* GunsTemplate = "Prefabs/Gun/Guns";
    // The render texture the armory's showcase camera draws into (the unlock dialog has its own).
    static constexpr const char* ShowcaseTexture = "ArmoryGun";
    // Where the showcase stands, far from every road and beyond the far clip of the unlock
    // dialog's showcase camera.
    static inline const glm::vec3 GunsPosition{40, 10000, 0};
    // The showcase picture's pixels, shaped like the panel's "Gun/Showcase" window.
    static inline const glm::ivec2 ShowcaseTextureSize{1152, 640};
    // Degrees per second the turntable turns about its vertical axis.
    static constexpr float TurnSpeed = 10;
    // Up to this many tiles fit the view; a longer list scrolls.
    static constexpr int FixedListLength = 15;

    engine::Ref<engine::Text> gunName;
    engine::Ref<engine::SceneObject> equipped;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> damage;
    engine::Ref<engine::Text> range;
    engine::Ref<engine::Text> headShot;
    engine::Ref<engine::Text> coin;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> upgradeButtonText;
    engine::Ref<engine::SceneObject> message;
    engine::Ref<engine::SceneObject> maxLevel;
    engine::Ref<engine::RectTransform> scrollRectRectTransform;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::unique_ptr<StoreItemList> storeListItem;
    engine::Ref<ButtonEffect> upgradeButton;
    engine::Ref<ButtonEffect> getItButton;
    engine::Ref<engine::SceneObject> gunsGo;
    engine::Ref<engine::Transform> gunsTrans;
    // One model per weapon of GlobalConfig::GetWeaponList(), in its order; empty where the
    // showcase lacks a model.
    std::vector<engine::Ref<engine::SceneObject>> guns;
    int weaponID = 0;
    int weaponLevel = 0;
    // Full scale of the three property bars.
    float attackMax = 500;
    float bulletCountMax = 50;
    float headShotMax = 1000;
    engine::Ref<engine::Image> attackCurrentLevel;
    engine::Ref<engine::Image> attackNextLevel;
    engine::Ref<engine::Image> bulletCountCurrentLevel;
    engine::Ref<engine::Image> bulletCountNextLevel;
    engine::Ref<engine::Image> headShotCurrentLevel;
    engine::Ref<engine::Image> headShotNextLevel;
    // "+3" beside a property: what the next level adds; hidden when it adds nothing.
    engine::Ref<engine::Text> damageGain;
    engine::Ref<engine::Text> bulletCountGain;
    engine::Ref<engine::Text> headShotGain;
    // The showcase's camera; it draws only while the armory is shown.
    engine::Ref<engine::Camera> gunsCamera;

    // Buys (level 0) or upgrades the shown weapon when the coins reach its price and it is not
    // at the top level; otherwise does nothing.
    void OnUpgradeClick();
    // Takes the shown weapon whose fragments are complete, for free, and equips it.
    void OnGetItClick();
    // Pays for (unless free) and saves the next level of weapon `id`, equips it, then tells the
    // rig (EventChangeWeapon, EventRefreshBuyGun). The buttons have checked that it can be had.
    void Buy(int id, bool isFree);
    void OnBackClick();

    // Level, properties, model, price and buttons of an owned (or purchasable) weapon.
    void ShowGunMessage(int weaponID);
    // The three labels and bars: `reference` against the weapon's next level (at the top level
    // both bars show the present values).
    void ShowWeaponProperties(int weaponID, const WeaponLevelReferencePtr& reference);
    // Price label, red when the coins fall short.
    void HowMuch(const WeaponLevelReferencePtr& reference);
    void ShowGunList(const std::vector<WeaponReferencePtr>& list);

protected:
    void OnAwake() override;
    void OnUpdate() override;
    engine::Routine OnStart() override;
    void OnShow(const PanelArgs& args) override;
    void OnBeginDisable() override;
    void OnRegEvent() override;
    void OnUnregEvent() override;

private:
    void PlayerSystem_EventRefreshSelectedGun(int weaponID, bool isResetRotate);
    void PlayerSystem_EventRefreshCoin();
    void PlayerSystem_EventGuideUpgradeGun();
    void PlayerSystem_EventCompleteGuideUpgradeGun();

    void CreateGuns();
    // Draws weapon `id` as its state asks: owned or carried on trial (level, properties, price),
    // claimable (only its model and "GET IT"), or neither (only its model).
    void ShowGun(int id);
    void ShowOnlyModel(const WeaponReferencePtr& weapon);
    void RefreshEquipped();
    static void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown);
    static void SetShown(engine::Component* control, bool shown);

    std::vector<WeaponReferencePtr> weaponList;
    bool isGuideOpen = false;
};

}  // namespace game
