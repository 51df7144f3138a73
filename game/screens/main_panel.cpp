/*
 * Runs the main menu: it finds its controls once, redraws them from the player's progress at each
 * showing, and turns taps into a battle or another panel. OnAwake looks up the template's parts
 * and hooks up the listeners, while OnStart fills or hides the test screen. OnShow makes most of
 * the decisions and may itself start a battle, offer a challenge or open the upgrade guide.
 * PlayerSystem holds the state shared with the other screens, and its events refresh the level,
 * the coins and the armory button between showings.
 */
#include "game/screens/main_panel.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "engine/input/input.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/config/global_config.h"
#include "game/core/define.h"
#include "game/core/mdebug.h"
#include "game/core/player_system.h"
#include "game/scenes/global.h"
#include "game/scenes/sdk_manager.h"
#include "game/screens/daily_mission_panel.h"
#include "game/screens/game_panel.h"
#include "game/screens/guide_panel.h"
#include "game/screens/quit_panel.h"
#include "game/screens/settings_panel.h"
#include "game/screens/special_level_panel.h"
#include "game/screens/stage_panel.h"
#include "game/screens/store_panel.h"
#include "game/ui/find_control.h"
#include "game/ui/shake_ui_object.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

// A level above this one has no scene of its own: OnPlayClick loads a random one for it.
constexpr int LastLevel = 20;
constexpr int MenuButtonsFromLevel = 3;
// Challenges are offered at levels 15, 20, 25 and so on; CheckChallenge turns these two numbers
// into the offer.
constexpr int ChallengeFromLevel = 15;
constexpr int ChallengeEvery = 5;
constexpr int GuideLevel = 3;
// Sizes in the strip's local units. With a centred pivot the rise keeps all the marks on one base
// line: a tall mark's bottom is at 10 - 50/2 = -15, an ordinary one's at 0 - 30/2 = -15.
constexpr float MarkSpacing = 15, MarkSize = 30, TallMarkHeight = 50, TallMarkRise = 10, MarkerDrop = -50;

// Switches the control's whole object, children included, and accepts null so callers can pass a
// reference's Get() unchecked.
void SetShown(engine::Component* c, bool shown) {
    if (c) c->Object().SetActive(shown);
}

// The test screen's name for an override's switch: its saved flag without "Is".
std::string_view ToggleName(const TuningOverrideRow& row) {
    std::string_view key = row.flagKey;
    // The result is a view into the row's own key, so nothing is copied. A key shorter than two
    // letters is returned whole.
    return key.substr(0, 2) == "Is" ? key.substr(2) : key;
}

// The hide flag counts only while the test configuration as a whole is switched on.
bool HudHidden() { return PlayerSystem::IsPlayerConfig && PlayerSystem::IsHideGameUIConfig; }

}  // namespace

// Reads a test field as a whole number: " 12 " gives 12, "+5" gives 5, while "12a" and "+" give
// nullopt.
std::optional<int> MainPanel::ParseConfigValue(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // An emptied field means 0, not an error, so clearing a field stores 0.
    if (text.empty()) return 0;
    // from_chars takes a minus sign but no plus, so one leading plus is dropped here; a second
    // one, as in "++5", is refused below.
    if (text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters, which from_chars would otherwise leave unread
    // while reporting success.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Parsing in long long lets a number such as 3000000000 be read and then refused, rather than
    // wrapped by the cast to int.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

// ---- creation ----

void MainPanel::OnAwake() {
    engine::SceneObject& self = t->Object();
    stage = FindControl<engine::Text>(self, "Stage", ClassName);
    coin = FindControl<engine::Text>(self, "Coin/Text", ClassName);
    if (engine::SceneObject* strip = self.Find("StageProgress")) stageProgress = engine::Ref<engine::SceneObject>(strip);
    // Logs a missing path and returns an empty reference, so the menu still opens without that
    // part.
    auto transformAt = [&self](std::string_view path) {
        engine::SceneObject* o = self.Find(path);
        if (!o) MDebug::LogError("MainPanel: no '" + std::string(path) + "' in the menu's template");
        return engine::Ref<engine::Transform>(o ? &o->GetTransform() : nullptr);
    };
    stages = transformAt("StageProgress/Stages");
    currentLevel = transformAt("StageProgress/CurrentLevel");
    lastLevel = transformAt("StageProgress/LastLevel");
    start = FindControl<engine::Image>(self, "StageProgress/Start", ClassName);
    end = FindControl<engine::Image>(self, "StageProgress/End", ClassName);
    if (engine::SceneObject* gm = self.Find("GMConfigs")) {
        gmConfigs = engine::Ref<engine::SceneObject>(gm);
        // The template says whether this build shows the test screen: by leaving it active.
        isOpenGmTools = gm->ActiveSelf();
    }
    playButton = FindControl<engine::Button>(self, "PlayButton", ClassName);
    bounsGunButton = FindControl<ButtonEffect>(self, "BounsGunButton", ClassName);
    storeButton = FindControl<ButtonEffect>(self, "StoreButton", ClassName);
    redPointImage = FindControl<engine::Image>(self, "StoreButton/RedPointImage", ClassName);
    stageButton = FindControl<ButtonEffect>(self, "StageButton", ClassName);
    missionButton = FindControl<ButtonEffect>(self, "MissionButton", ClassName);
    settingsButton = FindControl<ButtonEffect>(self, "SettingsButton", ClassName);
    // Must follow the GMConfigs lookup above: without gmConfigs it returns at once and no test
    // control is bound.
    FindTestScreen();

    if (engine::Button* play = playButton.Get()) play->onClick.AddListener(*this, [this] { OnPlayClick(); });
    if (ButtonEffect* b = bounsGunButton.Get()) b->AddListener([this] { OnBounsGunClick(); }, true);
    if (ButtonEffect* b = storeButton.Get()) b->AddListener([this] { OnStoreClick(); }, true);
    if (ButtonEffect* b = stageButton.Get()) b->AddListener([this] { OnStageClick(); }, true);
    if (ButtonEffect* b = missionButton.Get()) b->AddListener([this] { OnMissionClick(); }, true);
    if (ButtonEffect* b = settingsButton.Get()) b->AddListener([this] { OnSettingsClick(); }, true);
    // The icon gets its shake from code when the template has not already given it one, so it
    // never carries two.
    if (engine::SceneObject* icon = self.Find("BounsGunButton/WeaponImage"))
        if (!icon->GetComponent<ShakeUIObject>()) icon->AddComponent<ShakeUIObject>();
    // Ties the name to the method for the delayed Invoke in CheckChallenge, which starts a
    // challenge by this string; keep the two spellings the same.
    BindCall("OnPlayClick", &MainPanel::OnPlayClick);
}

void MainPanel::FindTestScreen() {
    engine::SceneObject* gm = gmConfigs.Get();
    if (!gm) return;
    playerConfig = engine::Ref<engine::Toggle>(gm->Find<engine::Toggle>("PlayerConfig"));
    if (engine::Toggle* toggle = playerConfig.Get())
        toggle->onValueChanged.AddListener(*this, [this](bool on) { OnPlayerConfigChanged(on); });
    // One table drives the whole screen: each row names a switch and, if it has a value key, an
    // InputField under that switch. A row whose switch is absent is logged and left out of
    // overrides.
    for (const TuningOverrideRow& row : TuningOverrides) {
        OverrideControls controls{row.id, {}, {}};
        engine::SceneObject* switchObject = gm->Find(ToggleName(row));
        if (!switchObject) {
            MDebug::LogError("MainPanel: the test screen has no switch '" + std::string(ToggleName(row)) + "'");
            continue;
        }
        controls.toggle = engine::Ref<engine::Toggle>(switchObject->GetComponent<engine::Toggle>());
        if (engine::Toggle* toggle = controls.toggle.Get()) {
            // The lambda copies the id, so it does not depend on the row or the loop still being
            // there when the switch is flipped.
            const TuningOverride which = row.id;
            toggle->onValueChanged.AddListener(*this, [which](bool on) { PlayerSystem::SetOverrideFlag(which, on); });
        }
        // A row with no value key keeps an empty input reference, and FillTestScreen relies on
        // that to leave its value alone.
        if (row.valueKey) {
            controls.input = engine::Ref<engine::InputField>(switchObject->Find<engine::InputField>("InputField"));
            if (engine::InputField* field = controls.input.Get()) {
                const TuningOverride which = row.id;
                field->onValueChanged.AddListener(*this, [which](const std::string& text) {
                    // A value that is no whole number stores nothing: the field keeps what it had.
                    if (std::optional<int> value = ParseConfigValue(text)) PlayerSystem::SetOverrideValue(which, *value);
                });
            }
        }
        overrides.push_back(controls);
    }
}

// Each subscription has its match in OnUnregEvent; add or remove them in pairs.
void MainPanel::OnRegEvent() {
    PlayerSystem::EventRefreshMission.Subscribe(this, &MainPanel::PlayerSystem_EventRefreshMission);
    PlayerSystem::EventRefreshCoin.Subscribe(this, &MainPanel::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventCompleteGuideUpgradeGun.Subscribe(this, &MainPanel::PlayerSystem_EventCompleteGuideUpgradeGun);
}

void MainPanel::OnUnregEvent() {
    PlayerSystem::EventRefreshMission.Unsubscribe(this, &MainPanel::PlayerSystem_EventRefreshMission);
    PlayerSystem::EventRefreshCoin.Unsubscribe(this, &MainPanel::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventCompleteGuideUpgradeGun.Unsubscribe(this, &MainPanel::PlayerSystem_EventCompleteGuideUpgradeGun);
}

void MainPanel::PlayerSystem_EventRefreshMission(int level) {
    if (engine::Text* s = stage.Get()) s->SetText("LEVEL " + std::to_string(level));
}

void MainPanel::PlayerSystem_EventRefreshCoin() {
    if (engine::Text* c = coin.Get()) c->SetText(std::to_string(PlayerSystem::Coin));
}

// Brings back the armory button that OnShow hid for the guide.
void MainPanel::PlayerSystem_EventCompleteGuideUpgradeGun() { SetShown(storeButton.Get(), true); }

// InitGmData comes before FillTestScreen, which copies PlayerSystem's flags and values into the
// controls. The routine never waits, so all of it runs in one go.
engine::Routine MainPanel::OnStart() {
    PlayerSystem::InitGmData();
    if (!(isOpenGmTools || ForceGmTools)) {
        if (engine::SceneObject* gm = gmConfigs.Get()) gm->SetActive(false);
        co_return;
    }
    if (engine::SceneObject* gm = gmConfigs.Get()) gm->SetActive(true);
    FillTestScreen();
    co_return;
}

void MainPanel::FillTestScreen() {
    if (engine::Toggle* toggle = playerConfig.Get()) toggle->SetIsOn(PlayerSystem::IsPlayerConfig);
    for (const OverrideControls& controls : overrides) {
        const TuningOverrideRow& row = TuningOverrideOf(controls.which);
        if (engine::Toggle* toggle = controls.toggle.Get()) toggle->SetIsOn(PlayerSystem::state.*row.flag);
        // The row's value member is read only when an input field was found, which happens only
        // for rows that have a value key.
        if (engine::InputField* field = controls.input.Get()) field->SetText(std::to_string(PlayerSystem::state.*row.value));
    }
}

void MainPanel::OnPlayerConfigChanged(bool isOn) { PlayerSystem::SetIsPlayerConfig(isOn); }

// ---- showing ----

void MainPanel::OnShow(const PanelArgs&) {
    // After a level played with the bonus gun, which is not owned: the gun before it again (as
    // saved when the trial began, so a game closed during the trial gets it back too).
    if (PlayerSystem::GetWeaponLevel(PlayerSystem::EquippedWeaponID) <= 0) {
        // The saved id is loaded first because the next two lines equip and announce whatever
        // LastGunID holds.
        PlayerSystem::LastGunID = PlayerSystem::GetLastGunID();
        PlayerSystem::SetEquippedWeaponID(PlayerSystem::LastGunID);
        PlayerSystem::OnRefreshSelectedGun(PlayerSystem::LastGunID, false);
    }
    const int level = PlayerSystem::CurrentLevel;
    // The trial is offered at multiples of BounsGunStageNum, and no longer once it has been taken.
    SetShown(bounsGunButton.Get(), level % Define::BounsGunStageNum == 0 && !PlayerSystem::GetIsBounsGun());
    PlayerSystem_EventRefreshMission(level);
    if (MissionReferencePtr row = GlobalConfig::GetMissionReferenceByMaxStars(PlayerSystem::GetReallyLevel(level))) {
        if (engine::Image* s = start.Get()) Global::SetSprite(*s, "Main", row->CurrentLevelIcon, false);
        if (engine::Image* e = end.Get()) Global::SetSprite(*e, "Main", row->NextLevelIcon, false);
    }
    PlayerSystem_EventRefreshCoin();
    SetShown(stageButton.Get(), false);
    SetShown(storeButton.Get(), level >= MenuButtonsFromLevel);
    SetShown(missionButton.Get(), level >= MenuButtonsFromLevel);
    BuildStageProgress();
    if (engine::Image* dot = redPointImage.Get()) dot->SetEnabled(PlayerSystem::IsHaveNewGun);
    CheckChallenge();
    // On level 1 with the animation already played, the menu closes itself and play begins without
    // a tap. Until then OnPlayClick has to load the level's scene.
    if (level == 1 && PlayerSystem::IsPlayedCgAnimation) StartBattle();
    if (!PlayerSystem::IsCompleteUpgradeGunGuide && level == GuideLevel) {
        // Has to come after the armory button is shown above, since level 3 passes that test too
        // and would put the real button back under the guide's copy.
        SetShown(storeButton.Get(), false);
        UIManager::ShowPanel<GuidePanel>();
    }
}

// Makes one mark per mission, placed by its index in the list and named by its LevelID. With 20
// missions the first offset is (15 - 300) / 2 = -142, so the marks run from x = -142 to 15 * 19 -
// 142 = 143.
void MainPanel::BuildStageProgress() {
    engine::Transform* holder = stages.Get();
    const std::vector<MissionReferencePtr> missions = GlobalConfig::GetMissionList();
    const int count = static_cast<int>(missions.size());
    for (int i = 0; holder && i < count; ++i) {
        const int id = missions[static_cast<size_t>(i)]->LevelID;
        engine::SceneObject* mark = engine::InstantiateResource(GetWorld(), MissionTemplate);
        if (!mark) {
            MDebug::LogError(std::string("MainPanel: no template at '") + MissionTemplate + "'; no stage strip");
            break;
        }
        mark->SetName(std::to_string(id));
        mark->SetParent(&holder->Object(), false);
        mark->GetTransform().SetLocalScale({1, 1, 1});
        // Levels 10, 20 and so on get a taller mark of the same width.
        const bool tenth = id % 10 == 0;
        if (auto* rect = mark->GetComponent<engine::RectTransform>()) rect->SetSizeDelta({MarkSize, tenth ? TallMarkHeight : MarkSize});
        // Centred, MarkSpacing apart; the division truncates as whole numbers do.
        const float x = MarkSpacing * i + static_cast<float>((15 - 15 * count) / 2);
        mark->GetTransform().SetLocalPosition({x, tenth ? TallMarkRise : 0.0f, 0});
        if (auto* image = mark->GetComponent<engine::Image>())
            image->SetColor(PlayerSystem::GetStars(id) >= 1 ? glm::vec4(1, 0, 0, 1) : glm::vec4(1, 1, 1, 1));
        // The marker shares its mark's x. If the current level is not in the list, the marker
        // stays where it was.
        if (id == PlayerSystem::CurrentLevel)
            if (engine::Transform* marker = currentLevel.Get()) marker->SetLocalPosition({x, MarkerDrop, 0});
        // The number of missions is used as the last level's id, which relies on the ids running
        // from 1 without gaps.
        if (id == count)
            if (engine::Transform* marker = lastLevel.Get()) marker->SetLocalPosition({x, MarkerDrop, 0});
    }
    if (engine::SceneObject* strip = stageProgress.Get()) strip->SetActive(false);
}

// Decides whether a challenge is due. In a special scene the menu closes and play starts by itself
// after ChallengeStartDelay; otherwise the level decides whether the offer appears.
void MainPanel::CheckChallenge() {
    if (PlayerSystem::SceneType == Define::SceneType::Special) {
        UIManager::ClosePanel<MainPanel>();
        Invoke("OnPlayClick", ChallengeStartDelay);
        return;
    }
    const int level = PlayerSystem::CurrentLevel;
    if (level < ChallengeFromLevel) return;
    if (level % ChallengeEvery != 0) {
        // Clearing the mark between challenge levels lets the next one be offered: a challenge
        // completed at 15 is cleared at 16, so 20 offers again.
        PlayerSystem::SetIsCurrentChallengeLevelCompleted(false);
        return;
    }
    // Completed at this very level, so returning to the menu does not offer it again.
    if (PlayerSystem::IsCurrentChallengeLevelCompleted) return;
    // Special levels are negative and repeat every 15 levels: 15 gives -(0 / 5) - 1 = -1, 20 gives
    // -2, 25 gives -3, and 30 gives -1 again.
    PlayerSystem::CurrentSpecialLevel = -((level % 15) / ChallengeEvery) - 1;
    UIManager::ShowPanel<SpecialLevelPanel>();
}

// ---- the buttons ----

void MainPanel::StartBattle() {
    // The flags are set before the panels change, so the HUD opens with the game already marked as
    // started.
    PlayerSystem::IsStartGame = true;
    PlayerSystem::IsGameOver = false;
    UIManager::ClosePanel<MainPanel>();
    if (!HudHidden()) UIManager::ShowPanel<GamePanel>();
}

// With the animation played, the battle starts in the scene already loaded; otherwise the level's
// scene is loaded and IsStartGame is left as it is.
void MainPanel::OnPlayClick() {
    if (PlayerSystem::IsPlayedCgAnimation) {
        StartBattle();
        return;
    }
    PlayerSystem::IsGameOver = false;
    int level = PlayerSystem::CurrentLevel;
    // Only the local copy changes, so the player's real level stays, say, 27 while a scene from
    // the existing ones is loaded.
    if (level > LastLevel) level = GetWorld().GetRandom().Range(1, LastLevel + 1);
    // Scenes are named by their number, so level 7 loads "7".
    if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->LoadScene(std::to_string(level));
}

void MainPanel::OnStoreClick() {
    SDKManager::GetInstance()->SetAnalytics("armory_click");
    UIManager::ShowPanel<StorePanel>();
    PlayerSystem::SetIsHaveNewGun(false);
    // The dot is otherwise updated only in OnShow, so it is switched off here to match the flag
    // just cleared.
    if (engine::Image* dot = redPointImage.Get()) dot->SetEnabled(false);
}

void MainPanel::OnStageClick() { UIManager::ShowPanel<StagePanel>(); }
void MainPanel::OnMissionClick() { UIManager::ShowPanel<DailyMissionPanel>(); }
void MainPanel::OnSettingsClick() { UIManager::ShowPanel<SettingsPanel>(); }

void MainPanel::OnBounsGunClick() {
    SetShown(bounsGunButton.Get(), false);
    {
        // The guard lives to the end of this block, so the three changes are made under it and it
        // is gone before the refresh below.
        auto together = PlayerSystem::SaveTogether();
        // The present gun must be recorded before the bonus gun replaces it two lines down; OnShow
        // reads this id to give it back.
        PlayerSystem::SetLastGunID(PlayerSystem::EquippedWeaponID);
        PlayerSystem::SetIsBounsGun(true);
        PlayerSystem::SetEquippedWeaponID(Define::BounsGunID);
    }
    PlayerSystem::OnRefreshSelectedGun(Define::BounsGunID, false);
}

// ---- Escape, on desktop ----

void MainPanel::OnUpdate() {
    if (GetWorld().GetSystem<engine::Input>().KeyDown(engine::Key::Escape)) OnEscape();
}

// Closes one panel per press, starting with the topmost, and asks about quitting only when no
// panel is open above the menu.
void MainPanel::OnEscape() {
    engine::SceneObject* root = Object().Parent();
    if (!root) return;
    // The panel drawn last above the menu is the one on top.
    for (size_t i = root->ChildCount(); i-- > 0;) {
        // The index is lowered inside the loop's test, so three children are visited as 2, 1, 0
        // and the unsigned counter never wraps within the body.
        engine::SceneObject* child = root->Child(i);
        // Reaching the menu itself ends the search: siblings drawn beneath it are left alone.
        if (child == &Object()) break;
        // Hidden panels and siblings that are not panels do not use up the key press.
        if (!child->ActiveSelf() || !child->GetComponent<UIPanelBehaviour>()) continue;
        child->SetActive(false);
        return;
    }
    UIManager::ShowPanel<QuitPanel>();
}

}  // namespace game
