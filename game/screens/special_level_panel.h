// game/screens/special_level_panel.h — the dialog that offers the challenge level
// (PlayerSystem::CurrentSpecialLevel, chosen by the main menu): its one-line description, its
// coin reward as "X  300", "ChallengeButton" to play it, "DoubleRewardsButton" to take the
// reward without playing, and "CloseButton" to leave it for the next time the menu offers it.
// Opened with no arguments.
// Template "Prefabs/UI/SpecialLevelPanel".
#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_panel_behaviour.h"

namespace game {

class SpecialLevelPanel final : public UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "SpecialLevelPanel";

    int32_t levelID = 0;
    int32_t coin = 0;
    bool paid = false;  // the reward was taken during this showing
    engine::Ref<engine::Text> coinBouns;  // spelled as the game has always had it
    engine::Ref<ButtonEffect> challengeButton;
    engine::Ref<ButtonEffect> doubleRewardsButton;
    engine::Ref<ButtonEffect> closeButton;
    // The challenge's one line from the mission table ("Challenge. Knife only: ...").
    engine::Ref<engine::Text> description;

    // Plays the challenge: SceneType Special, then the scene named by its level.
    void OnChallengeClick();
    // Takes the reward without playing: the challenge is done, its coins paid, the dialog shut.
    void OnDoubleRewardsClick();
    void OnCloseClick();

protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
};

}  // namespace game
