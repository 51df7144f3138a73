/*
 * Runs the battle HUD: it turns PlayerSystem events into sliders, labels, badges and magazine
 * pictures, and turns touches and keys back into actions. OnAwake finds the controls and builds a
 * fixed pool of bullet pictures, OnShow resets the display for the current level or challenge, and
 * the event handlers then update single parts. OnUpdate drives what depends on time or input: the
 * rocket button's countdown, the guide steps and the pause keys. The guide and the rockets share
 * their flags and counts with the battle through PlayerSystem's static fields, so writes here take
 * effect outside the panel.
 */
#include "game/screens/game_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/audio_manager.h"
#include "game/config/global_config.h"
#include "game/core/mdebug.h"
#include "game/core/player_system.h"
#include "game/scenes/global.h"
#include "game/scenes/sdk_manager.h"
#include "game/screens/pause_panel.h"
#include "game/ui/find_control.h"
#include "game/ui/shake_ui_object.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

// A bite's red at the screen's edges: from its least at full health to its most near death,
// fading out over HurtFlashTime; and a short buzz where the device can.
constexpr float HurtFlashLeast = 0.35f;
constexpr float HurtFlashMost = 0.95f;
constexpr float HurtFlashTime = 0.45f;
constexpr long long BiteVibration = 60;
// The comparison is strict: at 25 of 100 health there is no heartbeat, at 24 it starts.
constexpr float HeartbeatBelow = 0.25f;

constexpr const char* BulletShadowTemplate = "Prefabs/UI/BulletShadow";
// Length of one leg of a hand's movement: the move hint has two legs and so takes two seconds a
// round, the shoot hint has one.
constexpr float HandStepSeconds = 1;
constexpr float MoveHandFar = 140;
constexpr float ShootHandLow = -120;

engine::Ref<engine::SceneObject> FindObject(engine::SceneObject& under, std::string_view path) {
    engine::SceneObject* found = under.Find(path);
    if (!found) MDebug::LogError(std::string("GamePanel: no '") + std::string(path) + "' in the HUD's template");
    return engine::Ref<engine::SceneObject>(found);
}

// Like FindObject, but gives the object's transform, for parts that are moved or used as a parent.
// A missing path is logged and yields an empty reference.
engine::Ref<engine::Transform> FindTransform(engine::SceneObject& under, std::string_view path) {
    engine::SceneObject* found = under.Find(path);
    if (!found) MDebug::LogError(std::string("GamePanel: no '") + std::string(path) + "' in the HUD's template");
    return engine::Ref<engine::Transform>(found ? &found->GetTransform() : nullptr);
}

}  // namespace

void GamePanel::OnAwake() {
    engine::SceneObject& self = t->Object();
    distanceSlider = FindControl<engine::Slider>(self, "DistanceSlider", ClassName);
    bullet = FindControl<engine::Text>(self, "Bullet/Text", ClassName);
    bulletImage = FindControl<engine::Image>(self, "Bullet/Image", ClassName);
    bulletsTrans = FindTransform(self, "Bullet/Bullets");
    killCount = FindControl<engine::Text>(self, "KillCount/Text", ClassName);
    oilMass = FindControl<engine::Slider>(self, "OilMass", ClassName);
    health = FindControl<engine::Slider>(self, "Health/Bar", ClassName);
    hurtFlash = FindControl<engine::Image>(self, "HurtFlash", ClassName);
    mission = FindControl<engine::Text>(self, "Mission", ClassName);
    currentLevel = FindControl<engine::Text>(self, "CurrentLevel/Text", ClassName);
    nextLevel = FindControl<engine::Text>(self, "NextLevel/Text", ClassName);
    // Despite its name this holds a CanvasGroup. One is added when the template has none, so that
    // SetRaycasts has something to switch.
    graphicRaycaster = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
    if (!graphicRaycaster) graphicRaycaster = engine::Ref<engine::CanvasGroup>(Object().AddComponent<engine::CanvasGroup>());
    doubleAttack = FindObject(self, "DoubleAttack");
    headShot = FindObject(self, "HeadShot");
    move = FindObject(self, "Move");
    shoot = FindObject(self, "Shoot");
    shootHand = FindTransform(self, "Shoot/Hand");
    moveHand = FindTransform(self, "Move/Hand");
    rpgButton = FindControl<ButtonEffect>(self, "RPGButton", ClassName);
    if (ButtonEffect* pause = FindControl<ButtonEffect>(self, "PauseButton", ClassName).Get())
        pause->AddListener([this] { OnPauseClick(); });
    // Recorded before any hint animation has moved the hands; PlayerSystem_EventShowGuide puts
    // them back here before starting a loop.
    if (shootHand) shootHandStart = shootHand->LocalPosition();
    if (moveHand) moveHandStart = moveHand->LocalPosition();

    // The pictures are made once and serve every weapon.
    if (engine::Transform* holder = bulletsTrans.Get()) {
        // A negative count must become 0 before the cast, since as a size_t it would turn into a
        // huge reservation.
        bullets.reserve(static_cast<size_t>(std::max(0, count)));
        for (int i = 0; i < count; ++i) {
            engine::SceneObject* picture = engine::InstantiateResource(GetWorld(), BulletShadowTemplate);
            if (!picture) {
                MDebug::LogError(std::string("GamePanel: no template at '") + BulletShadowTemplate + "'; the magazine is shown as its counter only");
                // The pool keeps the pictures made so far, possibly none. SetBulletShadow limits
                // itself to the pool's size, so a short pool needs no other handling.
                break;
            }
            picture->SetParent(&holder->Object(), false);
            picture->SetName(std::to_string(i));
            picture->GetTransform().SetLocalScale({1, 1, 1});
            engine::Image* image = picture->GetComponent<engine::Image>();
            if (!image) image = picture->AddComponent<engine::Image>();
            bullets.emplace_back(image);
        }
    }

    if (ButtonEffect* button = rpgButton.Get()) {
        button->AddListener([this] { OnRPGClick(); });
        if (engine::SceneObject* icon = button->Object().Find("WeaponImage"))
            if (!icon->GetComponent<ShakeUIObject>()) icon->AddComponent<ShakeUIObject>();
        // Searched under the button, not under the panel, so it is looked up only when the button
        // was found.
        circleTimer = FindControl<engine::Image>(button->Object(), "CircleTimer", ClassName);
    }
}

void GamePanel::OnShow(const PanelArgs&) {
    // The oil bar stays hidden until PlayerSystem_EventShowOilMass shows it. When the bar is
    // missing an empty reference is passed, which SetShown ignores.
    SetShown(oilMass ? engine::Ref<engine::SceneObject>(&oilMass->Object()) : engine::Ref<engine::SceneObject>(), false);
    SetText(killCount.Get(), "0");
    // A challenge is played on the side: the HUD names it, not the normal level it interrupts.
    const bool challenge = PlayerSystem::SceneType == Define::SceneType::Special;
    // At level 7 the three labels read "LEVEL 7", "7" and "8"; in a challenge they read
    // "CHALLENGE", "C" and nothing.
    SetText(mission.Get(), challenge ? std::string("CHALLENGE") : "LEVEL " + std::to_string(PlayerSystem::CurrentLevel));
    SetShown(doubleAttack, false);
    SetShown(headShot, false);
    SetText(currentLevel.Get(), challenge ? std::string("C") : std::to_string(PlayerSystem::CurrentLevel));
    SetText(nextLevel.Get(), challenge ? std::string() : std::to_string(PlayerSystem::CurrentLevel + 1));
    SetShown(move, false);
    SetShown(shoot, false);
    // Shooting is allowed by default on each showing; only the Move step of the guide takes it
    // away again, until its drag is done.
    PlayerSystem::IsCanShoot = true;
    SetRPGButtonShown(PlayerSystem::RPGBulletCount > 0);
    // During the first battle's hints the HUD's own buttons take no touches.
    SetRaycasts(PlayerSystem::IsCompleteGuide);
}

// Each subscription here needs its match in OnUnregEvent with the same handler; one left out there
// would keep this panel registered after it unregisters.
void GamePanel::OnRegEvent() {
    PlayerSystem::EventRefreshDistance.Subscribe(this, &GamePanel::PlayerSystem_EventRefreshDistance);
    PlayerSystem::EventRefreshCurrentBulletCount.Subscribe(this, &GamePanel::PlayerSystem_EventRefreshCurrentBulletCount);
    PlayerSystem::EventRefreshRemainingBulletCount.Subscribe(this, &GamePanel::PlayerSystem_EventRefreshRemainingBulletCount);
    PlayerSystem::EventRefreshKillTotalCount.Subscribe(this, &GamePanel::PlayerSystem_EventRefreshKillTotalCount);
    PlayerSystem::EventRefreshOil.Subscribe(this, &GamePanel::PlayerSystem_EventRefreshOil);
    PlayerSystem::EventShowOilMass.Subscribe(this, &GamePanel::PlayerSystem_EventShowOilMass);
    PlayerSystem::EventShowCurrentGunShadow.Subscribe(this, &GamePanel::PlayerSystem_EventShowCurrentGunShadow);
    PlayerSystem::EventRefreshBuff.Subscribe(this, &GamePanel::PlayerSystem_EventRefreshBuff);
    PlayerSystem::EventRefreshMission.Subscribe(this, &GamePanel::PlayerSystem_EventRefreshMission);
    PlayerSystem::EventShowGuide.Subscribe(this, &GamePanel::PlayerSystem_EventShowGuide);
    PlayerSystem::EventSupplementRPGBullet.Subscribe(this, &GamePanel::PlayerSystem_EventSupplementRPGBullet);
    PlayerSystem::EventRefreshHp.Subscribe(this, &GamePanel::PlayerSystem_EventRefreshHp);
}

void GamePanel::OnUnregEvent() {
    PlayerSystem::EventRefreshDistance.Unsubscribe(this, &GamePanel::PlayerSystem_EventRefreshDistance);
    PlayerSystem::EventRefreshCurrentBulletCount.Unsubscribe(this, &GamePanel::PlayerSystem_EventRefreshCurrentBulletCount);
    PlayerSystem::EventRefreshRemainingBulletCount.Unsubscribe(this, &GamePanel::PlayerSystem_EventRefreshRemainingBulletCount);
    PlayerSystem::EventRefreshKillTotalCount.Unsubscribe(this, &GamePanel::PlayerSystem_EventRefreshKillTotalCount);
    PlayerSystem::EventRefreshOil.Unsubscribe(this, &GamePanel::PlayerSystem_EventRefreshOil);
    PlayerSystem::EventShowOilMass.Unsubscribe(this, &GamePanel::PlayerSystem_EventShowOilMass);
    PlayerSystem::EventShowCurrentGunShadow.Unsubscribe(this, &GamePanel::PlayerSystem_EventShowCurrentGunShadow);
    PlayerSystem::EventRefreshBuff.Unsubscribe(this, &GamePanel::PlayerSystem_EventRefreshBuff);
    PlayerSystem::EventRefreshMission.Unsubscribe(this, &GamePanel::PlayerSystem_EventRefreshMission);
    PlayerSystem::EventShowGuide.Unsubscribe(this, &GamePanel::PlayerSystem_EventShowGuide);
    PlayerSystem::EventSupplementRPGBullet.Unsubscribe(this, &GamePanel::PlayerSystem_EventSupplementRPGBullet);
    PlayerSystem::EventRefreshHp.Unsubscribe(this, &GamePanel::PlayerSystem_EventRefreshHp);
}

void GamePanel::PlayerSystem_EventRefreshHp(int hp, int fullHp) {
    // Health 30 of 120 gives 0.25. A full health of zero or less gives an empty bar and avoids the
    // division.
    const float share = fullHp > 0 ? std::clamp(static_cast<float>(hp) / static_cast<float>(fullHp), 0.0f, 1.0f) : 0.0f;
    if (engine::Slider* bar = health.Get()) bar->SetValueWithoutNotify(share);
    // A negative shownHp means there is no earlier value to compare with, so such a report cannot
    // count as a bite. The old value has to be compared before the next line overwrites it.
    const bool hurt = shownHp >= 0 && hp < shownHp;
    shownHp = hp;
    // Below a quarter of full health the player hears their own heart, until healed or dead.
    const bool heartbeat = hp > 0 && share < HeartbeatBelow;
    // Acts only when the state changes, so further bites at low health do not start the looping
    // sound again.
    if (heartbeat != heartbeatOn) {
        heartbeatOn = heartbeat;
        if (AudioManager* audio = AudioManager::GetInstance()) {
            if (heartbeat)
                audio->SoundPlay(Define::Audio::Heartbeat, true);
            else
                audio->SoundStop(Define::Audio::Heartbeat);
        }
    }
    // Healing and unchanged health have updated the bar and the heartbeat by now; the flash and
    // the buzz are for losses only.
    if (!hurt) return;
    if (engine::Image* flash = hurtFlash.Get()) {
        // A bite during an earlier fade has to stop that fade first, or two tweens would write the
        // same colour.
        hurtFade.Kill();
        // At half health the starting opacity is 0.35 + 0.6 * 0.5 = 0.65. The share is the health
        // left after the bite, so a deadly one gives the full 0.95.
        flash->SetColor({1, 1, 1, HurtFlashLeast + (HurtFlashMost - HurtFlashLeast) * (1 - share)});
        hurtFade = engine::tween::ColorOf(*flash, {1, 1, 1, 0}, HurtFlashTime);
        hurtFade.SetOwner(*this);
    }
    SDKManager::GetInstance()->VibrateOnce(BiteVibration);
}

// ---- what the battle reports ----

void GamePanel::PlayerSystem_EventRefreshDistance(float distance) {
    // Rounded up and stored for others to read. With 200 in all and 49.3 left, NowDistance becomes
    // 50 and the slider 0.75; the slider is not full until the distance left is down to zero.
    PlayerSystem::NowDistance = std::ceil(distance);
    const float all = PlayerSystem::AllDistance;
    // A road of no length is walked already.
    const float walked = all > 0 ? (all - PlayerSystem::NowDistance) / all : 1.0f;
    if (engine::Slider* slider = distanceSlider.Get()) slider->SetValueWithoutNotify(walked);
}

void GamePanel::PlayerSystem_EventRefreshCurrentBulletCount(WeaponReferencePtr weapon, int bulletCount) {
    weaponReference = std::move(weapon);
    // Weapon and count are both stored before the two redraws, because SetBulletShadow and
    // RefreshBulletText read them from the fields.
    currentBulletCount = bulletCount;
    SetBulletShadow(weaponReference);
    RefreshBulletText();
}

void GamePanel::PlayerSystem_EventRefreshRemainingBulletCount(int bulletCount) {
    // Only the counter depends on the reserve; the pictures show the loaded magazine, so they are
    // not redrawn.
    remainingBulletCount = bulletCount;
    RefreshBulletText();
}

void GamePanel::PlayerSystem_EventRefreshKillTotalCount(int total) { SetText(killCount.Get(), std::to_string(total)); }

void GamePanel::PlayerSystem_EventRefreshOil(float oil, float totalOil) {
    // A total of zero or less shows an empty bar instead of dividing by it.
    if (engine::Slider* slider = oilMass.Get()) slider->SetValueWithoutNotify(totalOil > 0 ? oil / totalOil : 0.0f);
}

void GamePanel::PlayerSystem_EventShowOilMass(bool shown) {
    if (engine::Slider* slider = oilMass.Get()) slider->Object().SetActive(shown);
}

void GamePanel::PlayerSystem_EventShowCurrentGunShadow(WeaponReferencePtr weapon) {
    if (!weapon || !bulletImage) return;
    Global::SetSprite(*bulletImage, "Shadow", weapon->IconShadow);
}

void GamePanel::PlayerSystem_EventRefreshBuff(int buffType, bool shown) {
    // Each of these two buffs has its own badge, so both can be shown at once; other buff types
    // change nothing here.
    if (buffType == Define::BuffType::BounsAttack) SetShown(doubleAttack, shown);
    if (buffType == Define::BuffType::HeadshotProbability) SetShown(headShot, shown);
}

void GamePanel::PlayerSystem_EventRefreshMission(int level) { SetText(mission.Get(), std::to_string(level)); }

void GamePanel::PlayerSystem_EventSupplementRPGBullet() {
    // The ring is refilled before the button appears: with no time left, RunRocketCountdown would
    // hide the button and drop the rockets on the next update. Each pickup restarts the full time,
    // it does not add to what was left.
    circleTime = ciecleTotalTime;
    SetRPGButtonShown(PlayerSystem::RPGBulletCount > 0);
}

// ---- the magazine ----

void GamePanel::RefreshBulletText() {
    // A dagger has no ammunition, so its counter is blanked; other weapons show loaded/reserve,
    // such as "9/30". With no weapon set yet the numbers are shown as well.
    if (weaponReference && weaponReference->WeaponType == Define::WeaponType::Dagger) {
        SetText(bullet.Get(), "");
        return;
    }
    SetText(bullet.Get(), std::to_string(currentBulletCount) + "/" + std::to_string(remainingBulletCount));
}

// Lays out one picture per round of the magazine and greys the spent ones. The drawn fields
// remember the last result, so an ordinary shot repaints one picture instead of the whole grid. A
// dagger or no weapon leaves the count at zero, which hides the whole pool.
void GamePanel::SetBulletShadow(const WeaponReferencePtr& weapon) {
    size_t shown = 0;
    if (weapon && weapon->WeaponType != Define::WeaponType::Dagger) {
        const int level = PlayerSystem::GetWeaponLevel(weapon->ID);
        WeaponLevelReferencePtr row = GlobalConfig::GetWeaponLevelReference(weapon->ID, level);
        // A gun picked up on the road may not be owned (level 0): its first level's magazine.
        if (!row && level < 1) row = GlobalConfig::GetWeaponLevelReference(weapon->ID, 1);
        // The magazine-size override of the test screen can fill a magazine past its table size.
        const int size = std::max(row ? row->BulletCount : 0, currentBulletCount);
        // At least 1, since the column and row below are found by dividing by it.
        const int perRow = std::max(1, weapon->PerRowCount);
        // Never more than the pool holds: a magazine larger than that shows every picture, and
        // only the counter gives the true number.
        shown = std::min(static_cast<size_t>(std::max(0, size)), bullets.size());
        // The same gun's magazine laid out as before: only the pictures between the last count
        // and this one change colour.
        size_t from = 0, to = shown;
        if (weapon == drawnWeapon && shown == drawnShown) {
            // A shot from 10 to 9 rounds gives the range 9 to 10, so only picture 9 turns grey; a
            // reload from 0 to 10 repaints 0 to 9. Clamping keeps the range inside the pictures
            // shown when the count exceeds them.
            from = static_cast<size_t>(std::clamp(std::min(drawnFull, currentBulletCount), 0, static_cast<int>(shown)));
            to = static_cast<size_t>(std::clamp(std::max(drawnFull, currentBulletCount), 0, static_cast<int>(shown)));
        }
        for (size_t i = from; i < to; ++i) {
            engine::Image* picture = bullets[i].Get();
            if (!picture) continue;
            const int index = static_cast<int>(i);
            picture->Object().SetActive(true);
            // The grid grows to the left and downwards from the holder's origin. With 5 per row,
            // index 7 is in column 2 of row 1: two row distances left and one column distance
            // down.
            picture->GetTransform().SetLocalPosition({-static_cast<float>((index % perRow) * weapon->BulletRowDistance),
                                                      -static_cast<float>((index / perRow) * weapon->BulletColumnDistance), 0});
            Global::SetSprite(*picture, "Shadow", index < currentBulletCount ? weapon->BulletIcon : weapon->GrayBulletIcon);
        }
    }
    // Has to be worked out before the three drawn fields are overwritten, as it compares against
    // the previous call.
    const bool same = weapon && weapon == drawnWeapon && shown == drawnShown;
    // A dagger is remembered as no weapon, so going back to the same gun afterwards repaints its
    // grid in full.
    drawnWeapon = weapon && weapon->WeaponType != Define::WeaponType::Dagger ? weapon : nullptr;
    drawnShown = shown;
    drawnFull = currentBulletCount;
    // With the same gun and the same number of pictures, those past the end were already hidden by
    // an earlier call.
    if (same) return;
    for (size_t i = shown; i < bullets.size(); ++i)
        if (engine::Image* picture = bullets[i].Get()) picture->Object().SetActive(false);
}

// ---- the rocket button ----

void GamePanel::OnRPGClick() {
    // The rocket is taken off before OnShootRPG is called, so code run from there sees the reduced
    // count. The count stops at zero, and the last rocket hides the button.
    PlayerSystem::RPGBulletCount = std::max(0, PlayerSystem::RPGBulletCount - 1);
    SetRPGButtonShown(PlayerSystem::RPGBulletCount > 0);
    PlayerSystem::OnShootRPG();
}

void GamePanel::SetRPGButtonShown(bool shown) {
    if (ButtonEffect* button = rpgButton.Get()) button->Object().SetActive(shown);
}

void GamePanel::RunRocketCountdown(float deltaSeconds) {
    // Time is subtracted only while some is left. The last step may pass below zero, which is why
    // the ring's fill is cut off at 0.
    if (circleTime > 0) circleTime -= deltaSeconds;
    if (engine::Image* ring = circleTimer.Get())
        ring->fillAmount = ciecleTotalTime > 0 ? std::max(0.0f, circleTime) / ciecleTotalTime : 0.0f;
    // Rockets not fired within the ring's time after the last pickup are lost.
    if (circleTime <= 0 && rpgButton && rpgButton->Object().ActiveSelf()) {
        // This happens once per expiry: with the button hidden, the condition fails on later
        // frames until the button is shown again.
        SetRPGButtonShown(false);
        PlayerSystem::RPGBulletCount = 0;
    }
}

// ---- the first battle's hints ----

void GamePanel::PlayerSystem_EventShowGuide(Define::GuideType step) {
    guideType = step;
    // Each step starts its own waiting time; RunGuideInput accepts no input for it until
    // GuideOperateTime has passed.
    guideTime = 0;
    if (step == Define::GuideType::Move) {
        SetShown(move, true);
        // Shooting stays off until RunGuideInput has seen the required drag.
        PlayerSystem::IsCanShoot = false;
        // If the step is announced again, the old loop is stopped and the hand put back first, so
        // the new loop does not start from halfway.
        moveHandLoop.Kill();
        if (engine::Transform* hand = moveHand.Get()) {
            hand->SetLocalPosition(moveHandStart);
            engine::Sequence loop(GetWorld(), this);
            loop.Append(engine::tween::LocalMoveX(*hand, 0, HandStepSeconds))
                .Append(engine::tween::LocalMoveX(*hand, MoveHandFar, HandStepSeconds))
                .SetLoops(-1);
            moveHandLoop = loop.AsTween();
        }
    } else if (step == Define::GuideType::Shoot) {
        SetShown(shoot, true);
        shootHandLoop.Kill();
        if (engine::Transform* hand = shootHand.Get()) {
            hand->SetLocalPosition(shootHandStart);
            // Stopped by RunGuideInput once the player has pressed on the right half of the
            // screen.
            shootHandLoop = engine::tween::LocalMoveY(*hand, ShootHandLow, HandStepSeconds).SetOwner(*this).SetLoops(-1);
        }
    }
}

// Completes a guide step once the player does what it asks: a sideways drag for Move, a press on
// the right half of the screen for Shoot. Outside the guide it only counts time.
void GamePanel::RunGuideInput(float deltaSeconds) {
    guideTime += deltaSeconds;
    if (!(guideTime > Define::GuideOperateTime && PlayerSystem::IsGuide)) return;
    // Set on each frame while the step waits, so the battle may respond to the same gesture that
    // completes the hint.
    if (guideType == Define::GuideType::Move) PlayerSystem::IsCanGuideMove = true;
    if (guideType == Define::GuideType::Shoot) PlayerSystem::IsCanGuideShoot = true;

    const engine::Input& input = GetWorld().GetSystem<engine::Input>();
    const float halfWidth = GetWorld().ScreenSize().x / 2;
    const glm::vec2 pointer = input.PrimaryPointerPosition();
    if (input.PrimaryPointerDown()) {
        // Any press sets the point the drag is measured from, even one on the right half; where
        // the pointer is gets checked during the drag.
        if (guideType == Define::GuideType::Move) startMousePosition = {pointer, 0};
        if (guideType == Define::GuideType::Shoot && pointer.x >= halfWidth) {
            SetShown(shoot, false);
            shootHandLoop.Kill();
            // Ends the step: with IsGuide false, the test at the top of this method returns early
            // from the next frame on.
            PlayerSystem::IsGuide = false;
        }
    }
    if (input.PrimaryPointerHeld() && guideType == Define::GuideType::Move &&
        std::abs(pointer.x - startMousePosition.x) >= GuideMoveDragPixels && pointer.x <= halfWidth) {
        // Reached by a drag to either side, as only the horizontal distance counts, while the
        // pointer is in the left half. On a screen 1000 wide that means x up to 500.
        SetShown(move, false);
        moveHandLoop.Kill();
        PlayerSystem::IsGuide = false;
        // Gives back what the step had withheld: shooting, blocked when the hint appeared, and
        // touches on the HUD's buttons, which OnShow leaves off until the guide is complete.
        PlayerSystem::IsCanShoot = true;
        SetRaycasts(true);
    }
}

void GamePanel::OnUpdate() {
    const float dt = GetWorld().DeltaTime();
    RunRocketCountdown(dt);
    RunGuideInput(dt);
    const engine::Input& input = GetWorld().GetSystem<engine::Input>();
    if (input.KeyDown(engine::Key::Escape) || input.KeyDown(engine::Key::P)) OnPauseClick();
}

void GamePanel::OnBeginDestroy() {
    // The heartbeat is played as a loop and would go on after the panel is gone. The audio manager
    // may already be missing at this point, hence the check.
    if (heartbeatOn)
        if (AudioManager* audio = AudioManager::GetInstance()) audio->SoundStop(Define::Audio::Heartbeat);
    heartbeatOn = false;
}

void GamePanel::OnPauseClick() {
    // The pause button and both keys come through here, so BattleCanPause decides for all of them.
    if (PausePanel::BattleCanPause()) UIManager::ShowPanel<PausePanel>();
}

// ---- small helpers ----

void GamePanel::SetRaycasts(bool on) {
    if (engine::CanvasGroup* group = graphicRaycaster.Get()) group->blocksRaycasts = on;
}

void GamePanel::SetText(engine::Text* text, std::string value) {
    // A missing label is ignored, and an unchanged text is not set again, so handlers can call
    // this for each event without needless label updates.
    if (text && text->text != value) text->SetText(std::move(value));
}

void GamePanel::SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace game
