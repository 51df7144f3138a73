/*
 * Runs the armory: it shows one weapon with its properties and price, lists the others, and sells
 * levels. Choices arrive as PlayerSystem's selected-gun event, whose handler records weaponID,
 * redraws through ShowGun and equips an owned weapon. Both buying buttons check their conditions
 * and then go through Buy, which changes the saved state before the display is drawn again. The
 * models live in a separate showcase object in the world, so the panel shows and hides it by hand.
 * isGuideOpen has to be set before a weapon is drawn, because it decides whether the upgrade
 * button appears.
 */
#include "game/screens/store_panel.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "game/config/global_config.h"
#include "game/core/mdebug.h"
#include "game/core/player_system.h"
#include "game/scenes/sdk_manager.h"
#include "game/screens/guide_panel.h"
#include "game/screens/price_color.h"
#include "game/ui/find_control.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

engine::Ref<engine::SceneObject> FindObject(engine::SceneObject& under, std::string_view path) {
    engine::SceneObject* found = under.Find(path);
    if (!found) MDebug::LogError("StorePanel: no '" + std::string(path) + "' in the armory's template");
    return engine::Ref<engine::SceneObject>(found);
}

void SetText(const engine::Ref<engine::Text>& label, std::string value) {
    if (engine::Text* text = label.Get()) text->SetText(std::move(value));
}

// The share is kept between 0 and 1: 30 of 120 fills a quarter, 150 of 120 fills the whole bar,
// and a maximum of 0 gives an empty bar instead of a division by zero.
void SetFill(const engine::Ref<engine::Image>& bar, float value, float full) {
    if (engine::Image* image = bar.Get()) image->fillAmount = std::clamp(full > 0 ? value / full : 0.0f, 0.0f, 1.0f);
}

// Head-shot chance in thousandths as a percentage: 125 → "12.5", 80 → "8".
std::string Percent(int thousandths) {
    char buffer[32];
    if (thousandths % 10 == 0)
        std::snprintf(buffer, sizeof buffer, "%d", thousandths / 10);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(thousandths) / 10.0);
    return buffer;
}

void Analytics(const std::string& name) { SDKManager::GetInstance()->SetAnalytics(name); }

}  // namespace

void StorePanel::SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get())
        if (o->ActiveSelf() != shown) o->SetActive(shown);
}

// Switches the control's whole object, children included, and accepts null, so callers can pass
// the result of Get() without a check.
void StorePanel::SetShown(engine::Component* control, bool shown) {
    if (!control) return;
    engine::SceneObject& o = control->Object();
    if (o.ActiveSelf() != shown) o.SetActive(shown);
}

// ---- life cycle ----

void StorePanel::OnAwake() {
    engine::SceneObject& self = t->Object();
    gunName = FindControl<engine::Text>(self, "Gun/Name", ClassName);
    equipped = FindObject(self, "Equipped");
    level = FindControl<engine::Text>(self, "Message/Level", ClassName);
    damage = FindControl<engine::Text>(self, "Message/Damage", ClassName);
    range = FindControl<engine::Text>(self, "Message/Range", ClassName);
    headShot = FindControl<engine::Text>(self, "Message/HeadShot", ClassName);
    coin = FindControl<engine::Text>(self, "Coin/Text", ClassName);
    price = FindControl<engine::Text>(self, "UpgradeButton/Price/Text", ClassName);
    upgradeButtonText = FindControl<engine::Text>(self, "UpgradeButton/Text", ClassName);
    message = FindObject(self, "Message");
    maxLevel = FindObject(self, "MaxLevel");
    scrollRectRectTransform = FindControl<engine::RectTransform>(self, "ScrollRect", ClassName);
    scrollRect = FindControl<engine::ScrollRect>(self, "ScrollRect", ClassName);
    upgradeButton = FindControl<ButtonEffect>(self, "UpgradeButton", ClassName);
    getItButton = FindControl<ButtonEffect>(self, "GetItButton", ClassName);
    attackCurrentLevel = FindControl<engine::Image>(self, "Message/Damage/Histogram/CurrentLevel", ClassName);
    attackNextLevel = FindControl<engine::Image>(self, "Message/Damage/Histogram/NextLevel", ClassName);
    bulletCountCurrentLevel = FindControl<engine::Image>(self, "Message/Range/Histogram/CurrentLevel", ClassName);
    bulletCountNextLevel = FindControl<engine::Image>(self, "Message/Range/Histogram/NextLevel", ClassName);
    headShotCurrentLevel = FindControl<engine::Image>(self, "Message/HeadShot/Histogram/CurrentLevel", ClassName);
    headShotNextLevel = FindControl<engine::Image>(self, "Message/HeadShot/Histogram/NextLevel", ClassName);
    // What the next level adds, beside each property; optional in the template.
    damageGain = engine::Ref<engine::Text>(self.Find<engine::Text>("Message/Damage/Gain"));
    bulletCountGain = engine::Ref<engine::Text>(self.Find<engine::Text>("Message/Range/Gain"));
    headShotGain = engine::Ref<engine::Text>(self.Find<engine::Text>("Message/HeadShot/Gain"));

    engine::RectTransform* view = scrollRectRectTransform.Get();
    // The list is made even without a scroll view. StoreItemList takes the null, logs it and stays
    // empty, so the rest of the armory keeps working.
    storeListItem = std::make_unique<StoreItemList>(view ? &view->GetTransform() : nullptr, StoreItemList::ItemPath);
    if (ButtonEffect* button = upgradeButton.Get()) button->AddListener([this] { OnUpgradeClick(); }, true);
    if (ButtonEffect* button = getItButton.Get()) button->AddListener([this] { OnGetItClick(); }, true);
    if (auto* back = FindControl<ButtonEffect>(self, "BackButton", ClassName).Get()) back->AddListener([this] { OnBackClick(); }, true);
    // Read here so that the list is ready for both OnStart, which builds models and tiles from it,
    // and OnShow, which may need its first entry.
    weaponList = GlobalConfig::GetWeaponList();
}

// Each subscription has its counterpart in OnUnregEvent. An event added to one must be added to
// the other, or the panel would go on being called after it stopped listening.
void StorePanel::OnRegEvent() {
    PlayerSystem::EventRefreshSelectedGun.Subscribe(this, &StorePanel::PlayerSystem_EventRefreshSelectedGun);
    PlayerSystem::EventRefreshCoin.Subscribe(this, &StorePanel::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventGuideUpgradeGun.Subscribe(this, &StorePanel::PlayerSystem_EventGuideUpgradeGun);
    PlayerSystem::EventCompleteGuideUpgradeGun.Subscribe(this, &StorePanel::PlayerSystem_EventCompleteGuideUpgradeGun);
}

void StorePanel::OnUnregEvent() {
    PlayerSystem::EventRefreshSelectedGun.Unsubscribe(this, &StorePanel::PlayerSystem_EventRefreshSelectedGun);
    PlayerSystem::EventRefreshCoin.Unsubscribe(this, &StorePanel::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventGuideUpgradeGun.Unsubscribe(this, &StorePanel::PlayerSystem_EventGuideUpgradeGun);
    PlayerSystem::EventCompleteGuideUpgradeGun.Unsubscribe(this, &StorePanel::PlayerSystem_EventCompleteGuideUpgradeGun);
}

// The order matters: the models must exist before ShowGun can pick one, and the selection must be
// set before the tiles are built, since they read it for their highlight. The armory thus starts
// on the equipped weapon.
engine::Routine StorePanel::OnStart() {
    CreateGuns();
    PlayerSystem::SelectedWeaponID = PlayerSystem::EquippedWeaponID;
    weaponID = PlayerSystem::EquippedWeaponID;
    ShowGun(weaponID);
    ShowGunList(weaponList);
    co_return;
}

void StorePanel::OnShow(const PanelArgs&) {
    // An ID of 0 or less stands for no choice yet, and the equipped weapon takes its place.
    if (PlayerSystem::SelectedWeaponID <= 0) PlayerSystem::SelectedWeaponID = PlayerSystem::EquippedWeaponID;
    SetShown(gunsGo, true);
    if (storeListItem) storeListItem->UpdateView();
    // Decided before ShowGun below, which leaves the upgrade button hidden while the guide is
    // open.
    isGuideOpen = !PlayerSystem::IsCompleteUpgradeGunGuide && PlayerSystem::CurrentLevel == 3;
    // Coins or levels may have changed while the armory was hidden (a win, the unlock
    // dialog): the weapon on show is drawn afresh, buttons included.
    if (weaponID > 0) ShowGun(weaponID);
    if (isGuideOpen) {
        // Needed as well as the check in ShowGunMessage, because ShowGun is skipped while weaponID
        // is still 0.
        SetShown(upgradeButton.Get(), false);
        // The tutorial's copy of the upgrade button shows what this upgrade costs: the weapon
        // on show (the equipped one on a first showing).
        const int shown = weaponID > 0 ? weaponID : PlayerSystem::EquippedWeaponID;
        WeaponReferencePtr weapon = GlobalConfig::GetWeaponReference(shown);
        // When the table does not know the weapon, the guide shows the first one of the list, and
        // with an empty list it opens without a weapon.
        if (!weapon && !weaponList.empty()) weapon = weaponList.front();
        if (weapon)
            UIManager::ShowPanel<GuidePanel>(weapon);
        else
            UIManager::ShowPanel<GuidePanel>();
    }
}

void StorePanel::OnBeginDisable() {
    // The showcase rests while the armory is hidden, however it was closed.
    SetShown(gunsGo, false);
}

// Scaling by the frame's time makes the turn equally fast at any frame rate. The turntable
// reference is empty until CreateGuns finds it, and then nothing turns.
void StorePanel::OnUpdate() {
    if (engine::Transform* turntable = gunsTrans.Get())
        turntable->Rotate({0, TurnSpeed * GetWorld().DeltaTime(), 0});
}

// Builds the showcase in the world and not under the panel, then collects its camera, turntable
// and models. Each missing part is logged: without the template or the turntable the method stops,
// while a missing camera or model lets the rest be set up.
void StorePanel::CreateGuns() {
    engine::SceneObject* showcase = engine::InstantiateResource(GetWorld(), GunsTemplate);
    if (!showcase) {
        MDebug::LogError(std::string("StorePanel: no template at '") + GunsTemplate + "'; the armory shows no model");
        return;
    }
    showcase->SetName("Guns");
    showcase->GetTransform().SetPosition(GunsPosition);
    gunsGo = engine::Ref<engine::SceneObject>(showcase);
    if (auto* camera = showcase->Find<engine::Camera>("Camera")) {
        // The camera draws into a named texture of fixed size instead of onto the screen.
        camera->targetTexture = ShowcaseTexture;
        camera->targetSize = ShowcaseTextureSize;
        gunsCamera = engine::Ref<engine::Camera>(camera);
    } else {
        MDebug::LogError(std::string("StorePanel: '") + GunsTemplate + "' has no 'Camera'; the armory shows no model");
    }
    engine::SceneObject* turntable = showcase->Find("Guns");
    if (!turntable) {
        MDebug::LogError(std::string("StorePanel: '") + GunsTemplate + "' has no turntable 'Guns'");
        return;
    }
    gunsTrans = engine::Ref<engine::Transform>(&turntable->GetTransform());
    for (const WeaponReferencePtr& weapon : weaponList) {
        engine::SceneObject* model = turntable->Find(weapon->Model);
        if (!model) MDebug::LogError(std::string("StorePanel: '") + GunsTemplate + "' has no model '" + weapon->Model + "'");
        // A missing model still adds an empty reference, so guns keeps one entry per weapon in the
        // order of weaponList, and ShowOnlyModel skips the gap.
        guns.emplace_back(model);
    }
    // The panel may be hidden by the time this runs, and hiding it does not reach the showcase, so
    // the showcase takes over the panel's present state.
    SetShown(gunsGo, t->Object().ActiveInHierarchy());
}

// ---- display ----

void StorePanel::ShowGun(int id) {
    // Splits weapons into two displays. An owned or equipped one goes to ShowGunMessage, and the
    // rest show just their name, their model and, when it applies, the "GET IT" button.
    const int L = PlayerSystem::GetWeaponLevel(id);
    WeaponReferencePtr weapon = GlobalConfig::GetWeaponReference(id);
    // Owned, or carried on trial (the bonus gun): its level, properties and the price to own
    // or upgrade it.
    if (L > 0 || id == PlayerSystem::EquippedWeaponID) {
        ShowGunMessage(id);
        return;
    }
    weaponID = id;
    weaponLevel = L;
    SetShown(message, false);
    SetShown(upgradeButton.Get(), false);
    SetShown(maxLevel, false);
    // Reaching the number is enough: with NeedFragment 10, 9 fragments keep the button hidden and
    // 10 show it. A weapon missing from the table counts as incomplete.
    const bool complete = weapon && PlayerSystem::GetWeaponFragment(id) >= weapon->NeedFragment;
    SetShown(getItButton.Get(), complete);
    ShowOnlyModel(weapon);
    SetText(gunName, weapon ? weapon->Name : std::string());
    RefreshEquipped();
}

// Draws a weapon that coins can be spent on. One carried at level 0 has its properties hidden, but
// keeps the button, labelled "Purchase", and its price.
void StorePanel::ShowGunMessage(int id) {
    weaponID = id;
    const int L = PlayerSystem::GetWeaponLevel(id);
    SetShown(message, L > 0);
    weaponLevel = L;
    SetText(coin, std::to_string(PlayerSystem::Coin));
    WeaponReferencePtr weapon = GlobalConfig::GetWeaponReference(id);
    // A level's row holds the price of leaving that level: row 0 is the cost of owning the weapon,
    // and row 2 the cost of going from level 2 to 3.
    WeaponLevelReferencePtr reference = GlobalConfig::GetWeaponLevelReference(id, L);
    ShowOnlyModel(weapon);
    SetText(gunName, weapon ? weapon->Name : std::string());
    SetShown(getItButton.Get(), false);
    // Without both rows there is no price to show, so the buying controls are hidden and not left
    // over from the weapon drawn before.
    if (!weapon || !reference) {
        MDebug::LogError("StorePanel: no weapon " + std::to_string(id) + " at level " + std::to_string(L) +
                         " in the weapon tables; nothing can be bought for it");
        SetShown(upgradeButton.Get(), false);
        SetShown(maxLevel, false);
        RefreshEquipped();
        return;
    }
    ShowWeaponProperties(id, reference);
    // A price of -1 marks the top level, where the level mark replaces the upgrade button.
    const bool top = reference->Price == -1;
    SetShown(upgradeButton.Get(), !top && !isGuideOpen);
    SetShown(maxLevel, top);
    SetText(upgradeButtonText, L <= 0 ? "Purchase" : "Upgrade");
    HowMuch(reference);
    SetText(level, "LEVEL: " + std::to_string(L));
    RefreshEquipped();
}

// Fills three pairs of bars, present level against next level, each pair on a fixed maximum so
// that weapons can be compared with one another.
void StorePanel::ShowWeaponProperties(int id, const WeaponLevelReferencePtr& reference) {
    if (!reference) return;
    // Against the next level; the top level has none, and its bars stand level.
    WeaponLevelReferencePtr next = reference->Price == -1 ? nullptr : GlobalConfig::GetWeaponLevelReference(id, reference->WeaponLevel + 1);
    // A missing next row is treated like the top level: both bars get the same value, and the
    // gains hide because nothing grows.
    if (!next) next = reference;
    // The label appears when the next value is strictly higher. Damage going from 20 to 25 reads
    // "+5", and equal values hide it.
    auto gain = [](const engine::Ref<engine::Text>& label, int now, int then, const std::string& value) {
        engine::Text* text = label.Get();
        if (!text) return;
        SetShown(text, then > now);
        text->SetText("+" + value);
    };

    SetText(damage, "Damage\n" + std::to_string(reference->Attack));
    SetFill(attackCurrentLevel, static_cast<float>(reference->Attack), attackMax);
    SetFill(attackNextLevel, static_cast<float>(next->Attack), attackMax);
    gain(damageGain, reference->Attack, next->Attack, std::to_string(next->Attack - reference->Attack));

    SetText(range, "BulletCount\n" + std::to_string(reference->BulletCount));
    SetFill(bulletCountCurrentLevel, static_cast<float>(reference->BulletCount), bulletCountMax);
    SetFill(bulletCountNextLevel, static_cast<float>(next->BulletCount), bulletCountMax);
    gain(bulletCountGain, reference->BulletCount, next->BulletCount, std::to_string(next->BulletCount - reference->BulletCount));

    // The bars and the gain sit under this label in the template, so hiding it hides them too. The
    // present level decides, and a chance that begins at the next level is not shown yet.
    SetShown(headShot.Get(), reference->HeadShot > 0);
    SetText(headShot, "Headshot\n" + Percent(reference->HeadShot) + "%");
    SetFill(headShotCurrentLevel, static_cast<float>(reference->HeadShot), headShotMax);
    SetFill(headShotNextLevel, static_cast<float>(next->HeadShot), headShotMax);
    // The difference is taken in thousandths before it is formatted: from 80 to 125 is 45, shown
    // as "+4.5%".
    gain(headShotGain, reference->HeadShot, next->HeadShot, Percent(next->HeadShot - reference->HeadShot) + "%");
}

// Also called when the coin total changes, so the colour is chosen again then. At the top level
// the text becomes "-1", which stays unseen because the label lies inside the hidden upgrade
// button.
void StorePanel::HowMuch(const WeaponLevelReferencePtr& reference) {
    if (!reference) return;
    SetText(price, std::to_string(reference->Price));
    if (engine::Text* text = price.Get()) text->SetColor(PriceColorFor(reference->Price));
}

void StorePanel::ShowGunList(const std::vector<WeaponReferencePtr>& list) {
    // A list of up to FixedListLength weapons is held still by disabling the scroll component,
    // while its object and tiles stay visible.
    if (engine::ScrollRect* view = scrollRect.Get()) view->SetEnabled(static_cast<int>(list.size()) > FixedListLength);
    if (storeListItem) storeListItem->Show(list);
}

// Compares names and not positions, so weapons that share one model work: the shared object is in
// guns more than once and gets the same answer each time. A weapon's Model must therefore equal
// the object's name.
void StorePanel::ShowOnlyModel(const WeaponReferencePtr& weapon) {
    const std::string model = weapon ? weapon->Model : std::string();
    for (const engine::Ref<engine::SceneObject>& gun : guns)
        if (engine::SceneObject* o = gun.Get()) o->SetActive(o->Name() == model);
}

// The level is checked too, so a weapon carried at level 0 is not marked as equipped.
void StorePanel::RefreshEquipped() {
    SetShown(equipped, weaponID > 0 && weaponID == PlayerSystem::EquippedWeaponID && PlayerSystem::GetWeaponLevel(weaponID) > 0);
}

// ---- events ----

void StorePanel::PlayerSystem_EventRefreshSelectedGun(int id, bool isResetRotate) {
    // Choosing an owned weapon also equips it, while one without a level is just put on show.
    weaponID = id;
    // Whoever picked the weapon (a tile, the unlock dialog, the menu), its tile is the one lit.
    PlayerSystem::SelectedWeaponID = id;
    weaponLevel = PlayerSystem::GetWeaponLevel(id);
    // A tap on a tile asks for the turntable to face front again; "GET IT" passes false, so the
    // model turns on undisturbed.
    if (isResetRotate)
        if (engine::Transform* turntable = gunsTrans.Get()) turntable->SetLocalEulerAngles({0, 0, 0});
    ShowGun(id);
    if (weaponLevel > 0) {
        Analytics("armory_" + std::to_string(id) + "_select");
        PlayerSystem::SetEquippedWeaponID(id);
        PlayerSystem::OnChangeWeapon(id, false, false, 0);
    }
    // ShowGun above drew the mark while the former weapon was still the equipped one, so it is
    // worked out again here.
    RefreshEquipped();
    // Comes last, so the tiles read the new selection and the new equipped weapon together.
    if (storeListItem) storeListItem->UpdateView();
}

// Gives the weapon one more level for its price, or its first level for free, and equips it. It
// does not test the coin total, so the caller must have done that.
void StorePanel::Buy(int id, bool isFree) {
    const int L = PlayerSystem::GetWeaponLevel(id);
    {
        // The price, the new level and the equipped gun are saved as one.
        auto together = PlayerSystem::SaveTogether();
        if (!isFree) {
            WeaponLevelReferencePtr reference = GlobalConfig::GetWeaponLevelReference(id, L);
            // Leaves before anything has changed, so a level without a row costs nothing and gives
            // nothing.
            if (!reference) return;
            // The price is passed as a negative change: 500 coins less a price of 120 leave 380.
            PlayerSystem::SetCoin(-reference->Price);
            SetText(coin, std::to_string(PlayerSystem::Coin));
        }
        // A weapon taken for free keeps a higher level it already has (a second "GET IT" of the
        // same click gives nothing more).
        PlayerSystem::SetWeaponLevel(id, isFree ? std::max(L, 1) : L + 1);
        PlayerSystem::SetEquippedWeaponID(id);
    }
    // Sent after the block above has closed, so the grouped changes are complete before listeners
    // hear of the weapon.
    PlayerSystem::OnChangeWeapon(id, false, false, 0);
    PlayerSystem::OnRefreshBuyGun(id, isFree);
    // Reads the level again, so the button now offers the following upgrade at its own price.
    ShowGunMessage(id);
    if (storeListItem) storeListItem->UpdateView();
}

void StorePanel::PlayerSystem_EventRefreshCoin() {
    SetText(coin, std::to_string(PlayerSystem::Coin));
    // No weapon is on show while weaponID is 0. A missing level row comes through as empty, and
    // HowMuch then leaves the price as it was.
    if (weaponID > 0) HowMuch(GlobalConfig::GetWeaponLevelReference(weaponID, PlayerSystem::GetWeaponLevel(weaponID)));
}

// The guide's request passes the same ownership and price checks as a tap on the real button.
void StorePanel::PlayerSystem_EventGuideUpgradeGun() { OnUpgradeClick(); }

void StorePanel::PlayerSystem_EventCompleteGuideUpgradeGun() {
    // Cleared first, because ShowGun would otherwise keep the upgrade button hidden.
    isGuideOpen = false;
    // The real upgrade button comes back only where it belongs (not at the top level).
    if (weaponID > 0) ShowGun(weaponID);
}

// ---- buttons ----

void StorePanel::OnUpgradeClick() {
    // The level is read afresh at the tap and not taken from weaponLevel, so the price belongs to
    // the state that Buy will change.
    const int L = PlayerSystem::GetWeaponLevel(weaponID);
    // Coins buy levels of an owned weapon, or the weapon carried on trial; the rest come by
    // fragments.
    if (L <= 0 && weaponID != PlayerSystem::EquippedWeaponID) return;
    WeaponLevelReferencePtr reference = GlobalConfig::GetWeaponLevelReference(weaponID, L);
    if (!reference) return;
    const int P = reference->Price;
    // Having exactly the price is enough. The -1 of the top level needs its own test, since a
    // total of 0 or more would pass the first one.
    if (PlayerSystem::Coin < P || P == -1) return;
    Analytics("armory_" + std::to_string(weaponID) + "_upgrade");
    Buy(weaponID, false);
}

void StorePanel::OnGetItClick() {
    WeaponReferencePtr weapon = GlobalConfig::GetWeaponReference(weaponID);
    if (!weapon) return;
    // Repeats the condition under which the button is shown. A weapon already owned passes, and
    // Buy then keeps its level: level 3 stays 3.
    if (PlayerSystem::GetWeaponLevel(weaponID) <= 0 && PlayerSystem::GetWeaponFragment(weaponID) < weapon->NeedFragment) return;
    Buy(weaponID, true);
    PlayerSystem::SelectedWeaponID = weaponID;
    // Raised after the purchase, so the handler finds a level above 0 and treats the weapon as
    // owned.
    PlayerSystem::OnRefreshSelectedGun(weaponID, false);
}

void StorePanel::OnBackClick() {
    // The closing panel hides the showcase again through OnBeginDisable, which changes nothing
    // once it is hidden.
    SetShown(gunsGo, false);
    UIManager::ClosePanel<StorePanel>();
}

}  // namespace game
