// engine/ui/controls.h — the interactive controls: button, toggle and toggle group, slider,
// input field and scroll view.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_events.h"

namespace engine {

// A button: shows its state on its target graphic and calls onClick. With the colour-tint
// transition it tints the graphic by state (fading over fadeDuration), the state's colour
// times colorMultiplier; with none it leaves the graphic as it is. States, strongest first:
// disabled, pressed, selected (the last button pressed, until a press lands elsewhere),
// highlighted (a pointer over it), normal. A derived button may take over the press, release
// and exit. Template fields: "interactable", "transition" (0 none, 1 colour tint),
// "targetGraphic", "normalColor", "highlightedColor", "pressedColor", "selectedColor",
// "disabledColor", "colorMultiplier", "fadeDuration".
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public ISelectHandler,
               public IDeselectHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };

    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // the graphic on its own object unless set
    glm::vec4 normalColor{1, 1, 1, 1};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    UiEvent<> onClick;

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value);
    bool IsPressed() const { return pressed; }
    bool IsSelected() const { return selected; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    void OnSelect() override;
    void OnDeselect() override;

    bool interactable = true;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    // Fades the target graphic to the colour of the present state.
    void ShowState(bool instant = false);
    // Whether a group above switches interaction off.
    bool GroupsAllow() const;

    bool pressed = false;
    bool hovered = false;
    bool selected = false;
    Tween fade;
};

class ToggleGroup;

// A toggle: a click flips isOn (within its group's rules) and shows or hides its check mark.
class Toggle final : public Button {
public:
    Ref<Graphic> graphic;  // the check mark
    Ref<ToggleGroup> group;
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void OnPointerClick(PointerEventData& event) override;

    bool isOn = true;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

class ToggleGroup final : public Component {
public:
    bool allowSwitchOff = false;

    // A member was switched on: the others go off.
    void NotifyToggleOn(Toggle& toggle);
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);

private:
    std::vector<Ref<Toggle>> toggles;
};

// A slider: value between min and max, drawn as its fill rectangle's share (left to right);
// dragging along it sets the value when interactable.
class Slider final : public Component, public IPointerDownHandler, public IDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    UiEvent<float> onValueChanged;

    float GetValue() const { return value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;

    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

    float value = 0;

protected:
    void OnCreated() override { UpdateVisuals(); }

private:
    void SetFromPointer(glm::vec2 screen);
    void UpdateVisuals();
};

// A one-line text entry: a click focuses it and starts text input; typing, Backspace and
// Enter edit it; value-changed comes on every edit. It takes the press itself, so a field
// inside a button or toggle is clicked, not its parent.
class InputField final : public Component, public IPointerDownHandler, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // 0: no limit
    bool digitsOnly = false;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value);
    bool IsFocused() const { return focused; }
    void Focus();
    void Unfocus();
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerClick(PointerEventData& event) override;

    std::string text;

protected:
    void OnFrame(float dt) override;
    void OnDisabled() override;

private:
    void Show();
    bool focused = false;
    bool clickedThisFrame = false;
    float blink = 0;
};

// A scroll view: drags its content within its viewport (clipped there), vertically and/or
// horizontally, keeps gliding after release and slows by decelerationRate per second.
class ScrollRect final : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rectangle unless set
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 GetNormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float GetVerticalNormalizedPosition() const { return GetNormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float GetHorizontalNormalizedPosition() const { return GetNormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    glm::vec2 Velocity() const { return velocity; }
    void StopMovement() { velocity = glm::vec2(0); }
    bool IsDragging() const { return dragging; }
    // Moves the content so `child` (a rectangle inside it) is wholly in view, as far as the
    // content reaches (menu navigation keeps the selected row in sight); returns how far that
    // moved the content on the screen, in pixels.
    glm::vec2 ScrollIntoView(const RectTransform& child);
    // Moves the content by a screen offset, kept within its range; returns the move made.
    glm::vec2 ScrollBy(glm::vec2 screenPixels);

    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

protected:
    void OnAfterUpdate() override;

private:
    RectTransform* View() const;
    // Content and viewport rectangles in the viewport's space: min and max corners.
    void Bounds(glm::vec2& contentMin, glm::vec2& contentMax, glm::vec2& viewMin, glm::vec2& viewMax) const;
    // Moves the content by an offset in viewport units, kept within its range; returns the
    // move made on the screen.
    glm::vec2 MoveContent(glm::vec2 offset);
    glm::vec2 ScreenToView(glm::vec2 screen) const;

    bool dragging = false;
    glm::vec2 dragStartContent{0};
    glm::vec2 dragStartPointer{0};
    glm::vec2 velocity{0};
    glm::vec2 lastPosition{0};
    glm::vec2 lastNormalized{-1};
};

void RegisterUiComponents();

}  // namespace engine
