// game/screens/game_panel.h — the battle's HUD: the road's progress, the kill count, the
// magazine as a row of bullet pictures with its "12/48" counter, the car's fuel, the two buff
// badges, the level numbers, the rocket button with its ten-second ring, and the first battle's
// two hints (tap to shoot, drag to move) with their moving hands.
//
// It holds almost no rules of its own: it draws what the rig, the car and the pickups report
// through the game state's events, and writes the few flags the hints own (IsCanShoot, IsGuide,
// IsCanGuideShoot, IsCanGuideMove) and the rocket count. The battle makes it at scene start and
// hides it at once, so its handlers listen from the first frame; it is shown when play begins.
//
// Template "Prefabs/UI/GamePanel"; one bullet picture is "Prefabs/UI/BulletShadow".
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/weapon_reference.h"
#include "game/core/define.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_panel_behaviour.h"

namespace game {

class GamePanel final : public UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "GamePanel";
    bool IsMenu() const override { return false; }
    // Moving-hint: the thumb must travel this far (screen pixels) along the stick's half.
    static constexpr float GuideMoveDragPixels = 20;

    engine::Ref<engine::Slider> distanceSlider;
    engine::Ref<engine::Text> bullet;
    engine::Ref<engine::Image> bulletImage;
    engine::Ref<engine::Transform> bulletsTrans;
    engine::Ref<engine::Text> killCount;
    engine::Ref<engine::Slider> oilMass;
    // The rig's hit points, and the red at the screen's edges that a bite flashes.
    engine::Ref<engine::Slider> health;
    engine::Ref<engine::Image> hurtFlash;
    engine::Tween hurtFade;
    int shownHp = -1;
    bool heartbeatOn = false;
    engine::Ref<engine::Text> mission;
    engine::Ref<engine::Text> currentLevel;
    engine::Ref<engine::Text> nextLevel;
    // When off, none of the HUD's own controls take touches (the first battle's hints).
    engine::Ref<engine::CanvasGroup> graphicRaycaster;
    std::vector<engine::Ref<engine::Image>> bullets;
    engine::Ref<engine::SceneObject> doubleAttack;
    engine::Ref<engine::SceneObject> headShot;
    engine::Ref<engine::SceneObject> move;
    engine::Ref<engine::SceneObject> shoot;
    engine::Ref<engine::Transform> shootHand;
    engine::Ref<ButtonEffect> rpgButton;
    engine::Ref<engine::Transform> moveHand;
    engine::Ref<engine::Image> circleTimer;

    int currentBulletCount = 0;
    int remainingBulletCount = 0;
    int count = 60;
    WeaponReferencePtr weaponReference;
    Define::GuideType guideType = Define::GuideType::Shoot;
    float guideTime = 0;
    float circleTime = 0;
    float ciecleTotalTime = 10;  // spelled as the game has always had it
    glm::vec3 startMousePosition{0};

    // Draws the magazine of `weaponReference` as its pictures, the first currentBulletCount in
    // colour and the rest grey; none for the dagger.
    void SetBulletShadow(const WeaponReferencePtr& weaponReference);
    // The magazine as last drawn: a shot of the same gun only turns one picture grey.
    WeaponReferencePtr drawnWeapon;
    size_t drawnShown = 0;
    int drawnFull = 0;
    void OnRPGClick();

protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
    void OnUpdate() override;
    void OnRegEvent() override;
    void OnUnregEvent() override;

private:
    void PlayerSystem_EventRefreshDistance(float distance);
    void PlayerSystem_EventRefreshCurrentBulletCount(WeaponReferencePtr weapon, int bulletCount);
    void PlayerSystem_EventRefreshRemainingBulletCount(int bulletCount);
    void PlayerSystem_EventRefreshKillTotalCount(int total);
    void PlayerSystem_EventRefreshOil(float oil, float totalOil);
    void PlayerSystem_EventShowOilMass(bool shown);
    void PlayerSystem_EventShowCurrentGunShadow(WeaponReferencePtr weapon);
    void PlayerSystem_EventRefreshBuff(int buffType, bool shown);
    void PlayerSystem_EventRefreshMission(int level);
    void PlayerSystem_EventShowGuide(Define::GuideType step);
    void PlayerSystem_EventSupplementRPGBullet();
    // The health bar follows the hit points; a loss flashes the screen's edges, stronger the
    // lower health falls, and shakes the phone.
    void PlayerSystem_EventRefreshHp(int hp, int fullHp);
    // The pause button, Escape and P: the pause screen, while a battle can be paused.
    void OnPauseClick();

protected:
    // The battle's own sounds end with its HUD (the heartbeat).
    void OnBeginDestroy() override;

    void RefreshBulletText();
    void RunRocketCountdown(float deltaSeconds);
    void RunGuideInput(float deltaSeconds);
    void SetRPGButtonShown(bool shown);
    void SetRaycasts(bool on);
    static void SetText(engine::Text* text, std::string value);
    static void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown);

    engine::Tween moveHandLoop;
    engine::Tween shootHandLoop;
    // Where each hand starts, so a hint shown again loops from the same place.
    glm::vec3 moveHandStart{0}, shootHandStart{0};
};

}  // namespace game
