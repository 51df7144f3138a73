// game/ui/button_effect.h — the button of every screen: it plays the click sound, squashes and
// stretches when pressed, runs its action once that animation has played (0.3 s after the
// click) and takes no new click for 0.2 s. The two times differ on purpose: a second click
// between 0.2 s and 0.3 s runs the action twice, as players of the game know it.
//
//   button->AddListener([this] { OnPlayClick(); });        // with the press effect
//   button->AddListener([this] { OnPlayClick(); }, false); // at once, no squash
//
// Template fields: those of a button, and "isCanPlayButtonScale" (the longer press animation).
#pragma once

#include <functional>

#include "engine/ui/controls.h"

namespace game {

class ButtonEffect : public engine::Button {
public:
    using VoidDelegate = std::function<void()>;

    // Seconds from a click to its action when the press effect is on.
    static constexpr float ActionDelay = 0.3f;
    // Seconds after a click before the button takes another.
    static constexpr float ClickGap = 0.2f;

    VoidDelegate onDown, onUp, onExit;
    bool isClick = false;
    float gapTime = 0;
    bool isPlayButtonScale = false;
    bool isCanPlayButtonScale = false;

    void AddListener(std::function<void()> buttonAction, bool isShowButtonEffect = true);

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnPointerExit(engine::PointerEventData& event) override;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame(float deltaSeconds) override;
    void OnDestroyed() override;

private:
    void OnButtonClick();
    void Click();  // reached by name: Invoke("Click", ActionDelay)
    void OnDown();
    void OnUp() {}
    // Scales to `scale` over `seconds`, then runs `next`.
    void ScaleTo(glm::vec3 scale, float seconds, std::function<void()> next);

    std::function<void()> buttonAction;
    bool isShowButtonEffect = false;
};

}  // namespace game
