/*
 * Shows the result of a battle and pays for it. OnShow takes won or lost as its first argument and
 * fills the screen through ShowVictory or ShowDefeat. A win looks up the earned mission row,
 * raises the level, stores stars, fragments and coins at once, and lets tweens merely animate the
 * numbers afterwards. The row paid is kept in paidRow, so that the double rewards button can pay
 * the same amount once more. The panel can be shown again after a revive, so both paths set the
 * shared buttons and frames afresh instead of relying on the template's state.
 */
#include "game/screens/settlement_panel.h"

#include <cmath>

#include "engine/res/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "game/config/global_config.h"
#include "game/core/define.h"
#include "game/core/mdebug.h"
#include "game/core/player_system.h"
#include "game/scenes/global.h"
#include "game/screens/unlock_panel.h"
#include "game/ui/find_control.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

constexpr float StarSpacing = 110;
// The way-on button sits 30 units lower after a win than after a defeat.
constexpr float NextMissionWonY = -450;
constexpr float NextMissionLostY = -420;

// Finds a control below a part that may itself be missing. A null parent is logged and gives an
// empty reference, which the users of these fields check for, so an incomplete template loses a
// feature rather than crashing.
template <class T>
engine::Ref<T> Under(engine::SceneObject* parent, std::string_view path) {
    if (parent) return FindControl<T>(*parent, path, SettlementPanel::ClassName);
    MDebug::LogError("SettlementPanel: no '" + std::string(path) + "' in its template");
    return {};
}

engine::Ref<engine::SceneObject> FindObject(engine::SceneObject& parent, std::string_view path) {
    engine::SceneObject* found = parent.Find(path);
    if (!found) MDebug::LogError("SettlementPanel: no '" + std::string(path) + "' in the result screen's template");
    return engine::Ref<engine::SceneObject>(found);
}

// An empty reference is passed over, so callers need not check what OnAwake failed to find.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->SetText(std::move(value));
}

// The first text on `object` or any object below it, depth first.
engine::Text* FirstText(engine::SceneObject& object) {
    // The object's own text wins over those of its children; null means the whole branch has none.
    if (auto* text = object.GetComponent<engine::Text>()) return text;
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (engine::Text* text = FirstText(*object.Child(i))) return text;
    return nullptr;
}

}  // namespace

std::string SettlementPanel::Percent(double share) {
    // Rounds to the nearest whole percent: 0.456 gives "46%". The share is not clamped, so 1.2
    // gives "120%".
    return std::to_string(static_cast<long long>(std::llround(share * 100))) + "%";
}

void SettlementPanel::OnAwake() {
    engine::SceneObject& self = t->Object();
    nextMission = Under<engine::Text>(&self, "NextMissionButton/Text");
    // Parts with children of their own, such as this one and weaponItem, must be found before the
    // lines that search below them.
    coin = FindObject(self, "Coin");
    coinText = Under<engine::Text>(coin.Get(), "Text");
    haveCoinText = Under<engine::Text>(&self, "HaveCoin/Text");
    for (size_t i = 0; i < stars.size(); ++i) stars[i] = FindObject(self, "Stars/" + std::to_string(i));
    missionComplete = FindObject(self, "MissionComplete");
    missionFailed = FindObject(self, "MissionFailed");
    failedFrame = FindObject(self, "FailedFrame");
    weaponItem = FindObject(self, "WeaponItem");
    icon = Under<engine::Image>(weaponItem.Get(), "Icon");
    sliderImage = Under<engine::Image>(weaponItem.Get(), "Icon/SliderImage");
    imageOfNextMissionButton = Under<engine::Image>(&self, "NextMissionButton");
    fragment = Under<engine::Text>(weaponItem.Get(), "Fragment");
    level = Under<engine::Text>(missionComplete.Get(), "Level");
    // The completed text has no path of its own: it is whichever text comes first in the failed
    // frame, so adding another text ahead of it in the template would redirect it.
    if (engine::SceneObject* frame = failedFrame.Get()) completed = engine::Ref<engine::Text>(FirstText(*frame));
    score = Under<engine::Text>(missionFailed.Get(), "Score");
    doubleRewardsButton = Under<ButtonEffect>(&self, "DoubleRewardsButton");
    nextMissionButton = Under<ButtonEffect>(&self, "NextMissionButton");
    reviveButton = Under<ButtonEffect>(&self, "ReviveButton");
    if (ButtonEffect* b = doubleRewardsButton.Get()) b->AddListener([this] { OnDoubleRewardsClick(); });
    if (ButtonEffect* b = nextMissionButton.Get()) b->AddListener([this] { OnNextMissionClick(); });
    if (ButtonEffect* b = reviveButton.Get()) b->AddListener([this] { OnReviveButton(); });
}

void SettlementPanel::OnRegEvent() { PlayerSystem::EventRefreshCoin.Subscribe(this, &SettlementPanel::PlayerSystem_EventRefreshCoin); }
void SettlementPanel::OnUnregEvent() {
    PlayerSystem::EventRefreshCoin.Unsubscribe(this, &SettlementPanel::PlayerSystem_EventRefreshCoin);
}

void SettlementPanel::PlayerSystem_EventRefreshCoin() { SetText(haveCoinText, std::to_string(PlayerSystem::Coin)); }

void SettlementPanel::OnShow(const PanelArgs& args) {
    // Without an argument the screen shows a defeat, which pays nothing.
    const bool won = args.Get<bool>(0, false, ClassName);
    // What the screen pays is saved as one, before any of it is shown counting up.
    auto together = PlayerSystem::SaveTogether();
    SetText(haveCoinText, std::to_string(PlayerSystem::Coin));
    // A challenge counts as done once played, won or lost.
    if (PlayerSystem::SceneType == Define::SceneType::Special) PlayerSystem::SetIsCurrentChallengeLevelCompleted(true);
    if (ButtonEffect* b = reviveButton.Get()) b->Object().SetActive(!won);
    // Kept separately because ShowVictory raises PlayerSystem::CurrentLevel while this stays at
    // the level just played.
    currentLevel = PlayerSystem::CurrentLevel;
    // Cleared on each showing, so a defeat after an earlier win leaves nothing for
    // OnDoubleRewardsClick to pay.
    paidRow = nullptr;
    doublePaid = false;
    if (won)
        ShowVictory();
    else
        ShowDefeat();
    SetShown(missionComplete, won);
    SetShown(missionFailed, !won);
    SetShown(failedFrame, !won);
}

// Gives the row that decides stars and coins, or null after logging an error. A challenge is
// looked up by its level alone, at its highest stars; a normal level also depends on the kills
// made.
MissionReferencePtr SettlementPanel::EarnedRow() const {
    if (PlayerSystem::SceneType == Define::SceneType::Special) {
        // A challenge pays what its dialog offered, and nothing of the normal level it interrupts.
        MissionReferencePtr row = GlobalConfig::GetMissionReferenceByMaxStars(PlayerSystem::CurrentSpecialLevel);
        if (!row)
            MDebug::LogError("SettlementPanel: challenge level " + std::to_string(PlayerSystem::CurrentSpecialLevel) +
                             " has no mission row in Json/MissionReference; no stars, no coins");
        return row;
    }
    const int mission = PlayerSystem::GetReallyLevel(currentLevel);
    MissionReferencePtr row = GlobalConfig::GetMissionReferenceByKillCount(mission, PlayerSystem::KillTotalCount);
    if (!row)
        MDebug::LogError("SettlementPanel: level " + std::to_string(mission) + " has no mission row for " +
                         std::to_string(PlayerSystem::KillTotalCount) + " kills in Json/MissionReference; no stars, no coins");
    return row;
}

void SettlementPanel::ShowStars(int count) {
    // Centred: three at -110, 0, 110; two at -55, 55; one in the middle.
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::SceneObject* star = stars[i].Get();
        if (!star) continue;
        const bool shown = static_cast<int>(i) < count;
        star->SetActive(shown);
        // The division must stay in floating point: with whole numbers, two stars would land at 0
        // and 110 instead of either side of the middle. A count of 0 hides them all and never gets
        // here.
        if (shown) star->GetTransform().SetLocalPosition({(static_cast<float>(i) - (count - 1) / 2.0f) * StarSpacing, 0, 0});
    }
}

void SettlementPanel::ShowNextMissionButton(bool shown) {
    if (ButtonEffect* b = nextMissionButton.Get()) b->Object().SetActive(shown);
}

void SettlementPanel::ShowVictory() {
    PlayerSystem::SetDailyMission(Define::DailyMissionID::PassStageTimes);
    const bool challenge = PlayerSystem::SceneType == Define::SceneType::Special;
    MissionReferencePtr row = EarnedRow();
    // Remembered for the double rewards button; null here also keeps that button hidden below.
    paidRow = row;
    SetText(level, challenge ? std::string("CHALLENGE") : "LEVEL  " + std::to_string(PlayerSystem::CurrentLevel));
    // After a challenge the way on is the normal level it interrupted, still to be won.
    if (!challenge) PlayerSystem::CurrentLevel += 1;
    ShowStars(row ? row->Stars : 0);
    SetText(nextMission, "Next Mission");
    if (ButtonEffect* b = nextMissionButton.Get()) {
        b->Object().SetActive(true);
        b->GetTransform().SetLocalPosition({0, NextMissionWonY, 0});
    }
    // ShowDefeat turns this image off, so it has to be turned on again here.
    if (engine::Image* image = imageOfNextMissionButton.Get()) image->SetEnabled(true);
    // Stored stars only go up: replaying a three-star level for two stars keeps three.
    if (!challenge && row && PlayerSystem::GetStars(row->LevelID) < row->Stars)
        PlayerSystem::SetStars(row->LevelID, row->Stars);
    if (!challenge && row && PlayerSystem::GetIsFirstPassLevel(row->LevelID))
        FirstWinFragments(*row);
    else
        SetShown(weaponItem, false);
    if (ButtonEffect* b = doubleRewardsButton.Get()) b->Object().SetActive(row != nullptr);
    SetShown(coin, true);
    if (!row) {
        SetText(coinText, "0");
        return;
    }
    // Read before SetCoin, so the count starts from the old total. With 500 coins and a reward of
    // 120, the reward runs from 0 to 120 and the total from 500 to 620. SetCoin is handed the
    // reward, not the new total.
    const int total = PlayerSystem::GetCoin();
    CountCoins(0, static_cast<float>(row->StarsGoldReward), total, row->StarsGoldReward);
    PlayerSystem::SetCoin(row->StarsGoldReward);
}

// Gives the weapon fragments of a level's first win and animates the bar towards the unlock.
void SettlementPanel::FirstWinFragments(const MissionReference& row) {
    WeaponReferencePtr weapon = GlobalConfig::GetWeaponReference(row.FirstRewardItem);
    // Cleared before the early return below, so a reward without fragments uses up the first win
    // too.
    PlayerSystem::SetIsFirstPassLevel(row.LevelID, false);
    // A reward without fragments to gather (or a weapon the tables lack): nothing to count,
    // and the way on is open at once.
    if (!weapon || weapon->NeedFragment <= 0) {
        SetShown(weaponItem, false);
        return;
    }
    // Hidden until the bar has filled, because leaving earlier would skip the unlock screen opened
    // at its end.
    ShowNextMissionButton(false);
    SetShown(weaponItem, true);
    // Must be read before SetWeaponFragment, since the bar starts from the old count.
    const int have = PlayerSystem::GetWeaponFragment(row.FirstRewardItem);
    if (engine::Image* i = icon.Get()) Global::SetSprite(*i, "Shadow", weapon->IconShadow);
    if (engine::Image* i = sliderImage.Get()) Global::SetSprite(*i, "Shadow", weapon->IconShadow);
    const float need = static_cast<float>(weapon->NeedFragment);
    const int amount = row.FirstRewardAmout;
    const int weaponID = row.FirstRewardItem;
    // Saved now, with the win; the bar only shows it filling.
    PlayerSystem::SetWeaponFragment(weaponID, amount);
    // With 10 fragments held, 15 gained and 50 needed, the bar runs from 0.2 to 0.5. `need` is a
    // float, so these do not become whole-number divisions.
    const float from = have / need, to = (static_cast<float>(have) + amount) / need;
    engine::World& world = GetWorld();
    engine::tween::FloatFrom(
        world, from, to, FragmentTime, [this](float v) { if (engine::Image* i = sliderImage.Get()) i->fillAmount = v; }, this);
    // Runs alongside the bar for the same time; this one carries the completion step for both.
    engine::tween::FloatFrom(
        world, from, to, FragmentTime, [this](float v) { SetText(fragment, Percent(v) + "TO UNLOCK NEW WEAPON"); }, this)
        .OnComplete([this, weaponID, amount, have, need] {
            ShowNextMissionButton(true);
            if (engine::Image* image = imageOfNextMissionButton.Get()) image->SetEnabled(true);
            // Uses the counts captured before saving, so the gain is counted once. Reaching the
            // need exactly is enough: 35 held and 15 gained open a weapon that needs 50.
            if (static_cast<float>(have) + amount >= need) {
                // Set before the panel is shown, since ShowPanel is given no arguments here.
                UnlockPanel::WeaponID = weaponID;
                UIManager::ShowPanel<UnlockPanel>();
            }
        });
}

// Animates two texts side by side, the reward and the player's total, and changes no coins itself;
// the caller pays separately. Values are floored, so the texts show whole coins on the way up.
void SettlementPanel::CountCoins(float from, float to, int total, int reward) {
    engine::World& world = GetWorld();
    engine::tween::FloatFrom(
        world, from, to, CoinCountTime,
        [this](float v) { SetText(coinText, std::to_string(static_cast<long long>(std::floor(v)))); }, this);
    // The sum is made in 64 bits, so a large total plus the reward cannot overflow an int.
    engine::tween::FloatFrom(
        world, static_cast<float>(total), static_cast<float>(static_cast<long long>(total) + reward), CoinCountTime,
        [this](float v) { SetText(haveCoinText, std::to_string(static_cast<long long>(std::floor(v)))); }, this);
}

void SettlementPanel::ShowDefeat() {
    ShowStars(0);
    const float all = PlayerSystem::AllDistance;
    // NowDistance is what remains of the way: 50 left of 200 gives 75%. A total of zero reads as
    // 0% instead of dividing by it.
    SetText(completed, Percent(all > 0 ? (all - PlayerSystem::NowDistance) / all : 0.0) + "   COMPLETED");
    SetText(score, "SCORE:  " + std::to_string(PlayerSystem::KillTotalCount));
    SetText(nextMission, "NO, THANKS");
    if (ButtonEffect* b = nextMissionButton.Get()) {
        b->Object().SetActive(true);
        b->GetTransform().SetLocalPosition({0, NextMissionLostY, 0});
    }
    // A plain text link rather than a button.
    if (engine::Image* image = imageOfNextMissionButton.Get()) image->SetEnabled(false);
    if (ButtonEffect* b = doubleRewardsButton.Get()) b->Object().SetActive(false);
    SetShown(coin, false);
    SetShown(weaponItem, false);
}

// Pays the reward a second time. The button is hidden first, and doublePaid turns away a further
// click that still arrives.
void SettlementPanel::OnDoubleRewardsClick() {
    MissionReferencePtr row = paidRow;
    if (ButtonEffect* b = doubleRewardsButton.Get()) b->Object().SetActive(false);
    if (!row || doublePaid) return;
    doublePaid = true;
    // This total already holds the first payment. For a reward of 120 and a total of 620, the
    // texts run from 120 to 240 and from 620 to 740, and another 120 is paid.
    const int total = PlayerSystem::GetCoin();
    CountCoins(static_cast<float>(row->StarsGoldReward), 2.0f * row->StarsGoldReward, total, row->StarsGoldReward);
    SetShown(coin, true);
    PlayerSystem::SetCoin(row->StarsGoldReward);
}

// One handler serves both results: after a normal win CurrentLevel is already the next level,
// after a defeat it is still the lost one. Going back to Normal makes a finished challenge lead to
// the level it interrupted.
void SettlementPanel::OnNextMissionClick() {
    PlayerSystem::SceneType = Define::SceneType::Normal;
    if (engine::SceneManager* scenes = engine::SceneManager::Current())
        scenes->LoadScene(std::to_string(PlayerSystem::GetReallyLevel(PlayerSystem::CurrentLevel)));
}

void SettlementPanel::OnReviveButton() {
    // OnShow brings the button back if the revived battle is lost again.
    if (ButtonEffect* b = reviveButton.Get()) b->Object().SetActive(false);
    PlayerSystem::OnRevive();
    UIManager::ClosePanel<SettlementPanel>();
}

}  // namespace game
