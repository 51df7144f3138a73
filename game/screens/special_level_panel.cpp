/*
 * Binds the challenge dialog's controls when it awakes and reloads its offer at each showing from
 * PlayerSystem and the mission table. OnShow fills coin and clears paid, and OnDoubleRewardsClick
 * later spends those two fields, so a showing has to come before the reward can be taken. Playing
 * the challenge goes through the scene manager and sets no completed mark here, while taking the
 * reward sets the mark and closes the dialog.
 */
#include "game/screens/special_level_panel.h"

#include <string>
#include <string_view>

#include "engine/res/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/config/global_config.h"
#include "game/core/define.h"
#include "game/core/mdebug.h"
#include "game/core/player_system.h"
#include "game/ui/find_control.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

}  // namespace

void SpecialLevelPanel::OnAwake() {
    engine::SceneObject& self = t->Object();
    coinBouns = FindControl<engine::Text>(self, "CoinText", ClassName);
    challengeButton = FindControl<ButtonEffect>(self, "ChallengeButton", ClassName);
    doubleRewardsButton = FindControl<ButtonEffect>(self, "DoubleRewardsButton", ClassName);
    closeButton = FindControl<ButtonEffect>(self, "CloseButton", ClassName);
    description = FindControl<engine::Text>(self, "Description", ClassName);
    if (ButtonEffect* button = challengeButton.Get()) button->AddListener([this] { OnChallengeClick(); }, true);
    if (ButtonEffect* button = doubleRewardsButton.Get()) button->AddListener([this] { OnDoubleRewardsClick(); }, true);
    if (ButtonEffect* button = closeButton.Get()) button->AddListener([this] { OnCloseClick(); }, true);
}

// The reward and the paid flag are reset before the table is read, so nothing from an earlier
// showing can be paid for this level. Without a row the dialog still opens, with "X  0" and no
// description.
void SpecialLevelPanel::OnShow(const PanelArgs&) {
    levelID = PlayerSystem::CurrentSpecialLevel;
    coin = 0;
    paid = false;
    MissionReferencePtr row = GlobalConfig::GetMissionReferenceByMaxStars(levelID);
    if (row)
        coin = row->StarsGoldReward;
    else
        MDebug::LogError("SpecialLevelPanel: the mission table has no row for challenge level " + std::to_string(levelID) +
                         "; it is offered without a reward");
    if (engine::Text* label = coinBouns.Get()) label->SetText("X  " + std::to_string(coin));
    if (engine::Text* label = description.Get()) label->SetText(row ? row->MissionDescription : std::string());
}

// The scene type has to be set before the load, because the loaded scene decides by it what to
// start. Challenge level 12 loads the scene named "12".
void SpecialLevelPanel::OnChallengeClick() {
    PlayerSystem::SceneType = Define::SceneType::Special;
    // The battle scene starts the challenge by itself once it sees the challenge scene type.
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes) {
        MDebug::LogError("SpecialLevelPanel: no scene manager to load challenge level " +
                         std::to_string(PlayerSystem::CurrentSpecialLevel));
        return;
    }
    scenes->LoadScene(std::to_string(PlayerSystem::CurrentSpecialLevel));
}

void SpecialLevelPanel::OnDoubleRewardsClick() {
    // A second tap that lands while the button's action is pending pays nothing more.
    if (paid) return;
    paid = true;
    // Groups the completed mark and the coins into one save, which lasts until this object leaves
    // scope at the end of the method.
    auto together = PlayerSystem::SaveTogether();
    PlayerSystem::SetIsCurrentChallengeLevelCompleted(true);
    // SetCoin takes a change and not a new total: with 500 coins and a reward of 300 the player
    // ends with 800.
    PlayerSystem::SetCoin(coin);
    UIManager::ClosePanel<SpecialLevelPanel>();
}

void SpecialLevelPanel::OnCloseClick() { UIManager::ClosePanel<SpecialLevelPanel>(); }

}  // namespace game
