// game/screens/guide_panel.h — the one-time upgrade tutorial of level 3, in three steps: a
// pointing hand and a title over a copy of the menu's armory button ("Your Armory Is Here!"),
// then over a copy of the armory's upgrade button with its price ("Upgrade Your Weapon"), then
// a closing message ("Weapon Power Increased, Make It Better!") that goes after 3 seconds and
// marks the tutorial done (saved, so it never returns) through
// PlayerSystem::OnCompleteGuideUpgradeGun.
//
// Each ShowPanel<GuidePanel> advances one step: the main menu opens step 1 (hiding its own
// armory button), the armory opens step 2 with the weapon it shows (the copy's label gets the
// price of that weapon's next level, red when the coins fall short; the armory hides its own
// upgrade button), and the copy's tap opens step 3 after asking the armory to upgrade
// (PlayerSystem::OnGuideUpgradeGun; nothing is bought when coins are short, and the tutorial
// still ends). Each copy is laid exactly over its real button when its step shows:
// "StoreButton" over Canvas/MainPanel/StoreButton, "UpgradeButton" over
// Canvas/StorePanel/UpgradeButton (the template's places stand when those are missing).
// Until the closing message, a dim takes every touch but the copy's; taps within half a
// second of a step appearing are ignored, and each copy acts only in its own step.
// Template "Prefabs/UI/GuidePanel".
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_panel_behaviour.h"

namespace game {

class GuidePanel final : public UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "GuidePanel";
    // Seconds a step must be on screen before its button takes a tap.
    static constexpr float TapDelay = 0.5f;
    // Seconds the closing message stays.
    static constexpr float CloseDelay = 3;
    // How far into the button the fingertip starts (it rises 20 more).
    static constexpr float HandReach = 10;
    // Between a step's title and what it sits above.
    static constexpr float TitleGap = 35;

    engine::Ref<engine::Transform> hand;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> coin;
    engine::Ref<engine::SceneObject> mask;
    // The dark backing behind the title, sized to it; optional in the template.
    engine::Ref<engine::RectTransform> titleBack;
    engine::Ref<ButtonEffect> storeButton;
    engine::Ref<ButtonEffect> upgradeButton;
    // The step on screen: 0 before the first showing, then 1, 2, 3.
    int step = 0;
    engine::Tween tween;
    // Seconds since the present step was shown.
    float time = 0;

    void OnStoreClick();
    void OnUpgradeClick();
    // Saves the tutorial as done, tells the menu and the armory, and hides the panel. Reached by
    // name, CloseDelay seconds after the closing message appears.
    void ClosePanel();

protected:
    void FitTitleBack();
    void OnAwake() override;
    void OnUpdate() override;
    void OnShow(const PanelArgs& args) override;
};

}  // namespace game
