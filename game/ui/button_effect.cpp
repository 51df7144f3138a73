/*
 * A button that squashes when pressed, plays a sound when clicked and runs one stored action. With
 * the effect on, a click locks the button and runs the action after ActionDelay; OnFrame unlocks
 * it once ClickGap has passed.
 */
#include "game/ui/button_effect.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "game/audio/audio_manager.h"

namespace game {

// Holds a single action: a second call replaces the first.
void ButtonEffect::AddListener(std::function<void()> action, bool showButtonEffect) {
    buttonAction = std::move(action);
    isShowButtonEffect = showButtonEffect;
}

void ButtonEffect::OnCreated() {
    Button::OnCreated();
    onClick.AddListener(*this, [this] { OnButtonClick(); });
    // OnButtonClick invokes the delayed action by this name, so the two strings must match.
    BindCall("Click", &ButtonEffect::Click);
}

void ButtonEffect::OnFirstFrame() {
    // The squash is the feedback: the button's own tints show nothing.
    normalColor = highlightedColor = pressedColor = selectedColor = disabledColor = glm::vec4(1);
    colorMultiplier = 1;
    fadeDuration = 0;
    ShowState(true);
    onDown = [this] { OnDown(); };
    onUp = onExit = [this] { OnUp(); };
}

void ButtonEffect::OnEnabled() {
    Button::OnEnabled();
    // A button hidden while still locked by a click can be pressed again when it is next shown.
    SetInteractable(true);
}

void ButtonEffect::OnDisabled() {
    Button::OnDisabled();
    // Stopped where it is: a button hidden mid-squash keeps the scale it had reached.
    engine::tween::Kill(GetWorld(), &GetTransform());
}

void ButtonEffect::OnDestroyed() {
    // The tween callbacks and the three handlers capture this, so neither may outlive the button.
    engine::tween::Kill(GetWorld(), &GetTransform());
    onDown = onUp = onExit = nullptr;
}

void ButtonEffect::OnPointerDown(engine::PointerEventData&) {
    if (onDown) onDown();
}
void ButtonEffect::OnPointerUp(engine::PointerEventData&) {
    if (onUp) onUp();
}
void ButtonEffect::OnPointerExit(engine::PointerEventData&) {
    if (onExit) onExit();
}

// Chains steps: next starts when this tween completes, and an empty next ends the chain.
void ButtonEffect::ScaleTo(glm::vec3 scale, float seconds, std::function<void()> next) {
    auto tween = engine::tween::Scale(GetTransform(), scale, seconds).SetOwner(*this);
    if (next) tween.OnComplete(std::move(next));
}

void ButtonEffect::OnDown() {
    if (!isShowButtonEffect) return;
    // Each step starts when the one before completes: 0.3 s of squash and stretch.
    auto squash = [this](std::function<void()> then) {
        ScaleTo({1.1f, 0.9f, 1}, 0.1f, [this, then] {
            ScaleTo({0.9f, 1.1f, 1}, 0.1f, [this, then] {
                ScaleTo({0.95f, 1.05f, 1}, 0.05f, [this, then] { ScaleTo({1, 1, 1}, 0.05f, then); });
            });
        });
    };
    if (!isCanPlayButtonScale) {
        squash(nullptr);
        return;
    }
    // Stays false through the whole run: 0.05 s back to full size, 0.3 s of squash and 0.1 s at
    // rest, 0.45 s in all.
    isPlayButtonScale = false;
    ScaleTo({1, 1, 1}, 0.05f, [this, squash] {
        squash([this] { ScaleTo({1, 1, 1}, 0.1f, [this] { isPlayButtonScale = true; }); });
    });
}

void ButtonEffect::OnButtonClick() {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->SoundPlay("button", false);
    // While the game is paused its clock stands still: no press effect, no delay.
    if (GetWorld().GamePaused()) {
        if (buttonAction) buttonAction();
        return;
    }
    // Starts the ClickGap count even without the effect; a further click during the gap does not
    // restart it.
    isClick = true;
    if (isShowButtonEffect) {
        SetInteractable(false);
        Invoke("Click", ActionDelay);
    } else if (buttonAction) {
        buttonAction();
    }
}

void ButtonEffect::Click() {
    // Read when the delay ends, so an action replaced in the meantime is the one that runs.
    if (buttonAction) buttonAction();
}

void ButtonEffect::OnFrame(float deltaSeconds) {
    if (!isClick) return;
    gapTime += deltaSeconds;
    if (gapTime > ClickGap) {
        gapTime = 0;
        SetInteractable(true);
        isClick = false;
    }
}

}  // namespace game
