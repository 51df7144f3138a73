// game/screens/settlement_panel.h — the screen that ends a battle, shown with true for a
// victory and false for a defeat.
//
// Victory: the stars the kill count earned against the level's mission rows (saved when
// better), the level's coins counted up and paid, a double-rewards button that pays them once
// more, the weapon fragments of the level's first win with their two-second bar (saved when it
// ends, and the unlock dialog opened when they complete the weapon), and "Next Mission".
// Defeat: how much of the road was covered, the score, a revive, and "NO, THANKS", which plays
// the level again. Everything it pays is paid while it is shown; a challenge is marked done
// whether it was won or lost. Template "Prefabs/UI/SettlementPanel".
#pragma once

#include <array>
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/mission_reference.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_panel_behaviour.h"

namespace game {

class SettlementPanel final : public UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "SettlementPanel";
    // Seconds of the counted-up coins and of the fragment bar.
    static constexpr float CoinCountTime = 0.5f;
    static constexpr float FragmentTime = 2.0f;

    engine::Ref<engine::Text> nextMission;
    engine::Ref<engine::SceneObject> coin;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> haveCoinText;
    std::array<engine::Ref<engine::SceneObject>, 3> stars;
    engine::Ref<engine::SceneObject> missionComplete;
    engine::Ref<engine::SceneObject> missionFailed;
    engine::Ref<engine::SceneObject> failedFrame;
    engine::Ref<engine::SceneObject> weaponItem;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> sliderImage;
    engine::Ref<engine::Image> imageOfNextMissionButton;
    engine::Ref<engine::Text> fragment;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> completed;
    engine::Ref<engine::Text> score;
    engine::Ref<ButtonEffect> doubleRewardsButton;
    engine::Ref<ButtonEffect> nextMissionButton;
    engine::Ref<ButtonEffect> reviveButton;
    int currentLevel = 0;
    // The row this showing pays from, and whether its double reward has been paid: a second tap
    // that lands while the button's action is pending pays nothing more.
    MissionReferencePtr paidRow;
    bool doublePaid = false;

    // A share as a whole percent, rounded: 0.374 → "37%".
    static std::string Percent(double share);

    void OnDoubleRewardsClick();
    void OnNextMissionClick();
    void OnReviveButton();

protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
    void OnRegEvent() override;
    void OnUnregEvent() override;

private:
    void PlayerSystem_EventRefreshCoin();
    void ShowVictory();
    void ShowDefeat();
    void ShowStars(int count);
    void FirstWinFragments(const MissionReference& row);
    // Counts the reward label from `from` to `to` and the coin total from `total` up by `reward`.
    void CountCoins(float from, float to, int total, int reward);
    void ShowNextMissionButton(bool shown);
    // The mission row the kill count earned on this level, or for a challenge the row its dialog
    // offered (the one with the most stars); empty (said once) when none.
    MissionReferencePtr EarnedRow() const;
};

}  // namespace game
