// engine/ui/ui_navigation.h — menus played without touching the screen: the arrow keys, a
// controller's D-pad and its left stick move a visible selection between the controls of the
// topmost open panel, and Space (a controller's A) or Enter presses it with a tap at its centre,
// so the press goes the way a finger's would (sounds, press effects, the control's own handlers).
//
// A panel is a direct child of a root canvas; the one drawn last that holds a control is on top
// (a dialog over its screen). Controls are the enabled, interactable buttons, toggles and other
// click targets under it, and its sliders (Left and Right move a selected slider a tenth of its
// range). A push moves to the nearest control that way, as console menus do; one that finds none
// scrolls a scroll view the selection is in, when it can go further. Nothing shows until a key
// or the controller is used, and a press of a finger or the mouse hides it again; the first push
// only shows it, on the control chosen last on that panel or else the panel's largest. The game
// leaves out panels that are not menus (its battle HUD) with `panelFilter`: over one of those
// the keys and the stick are left to the game.
//
// Owned by UiSystem, which runs it in the input phase after routing the frame's pointers and
// draws its corner marks above every canvas. A frame without a push reads a few keys and the
// stick and nothing more; the control list is made again only on a push or a press after the
// UI's plan changed, or when the plan changes while the selection shows.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Input;
class RectTransform;
class UiSystem;
class World;
struct OverlayList;

class UiNavigation {
public:
    enum class Direction { None, Left, Right, Up, Down };

    // Whether a panel (a direct child of a root canvas) is a menu; every panel is by default.
    std::function<bool(const SceneObject& panel)> panelFilter;
    // The stick counts as pushed past `stickPush` of its travel and let go under `stickRelease`.
    float stickPush = 0.5f;
    float stickRelease = 0.3f;
    // A held direction steps again after `repeatDelay` seconds, then every `repeatInterval`.
    float repeatDelay = 0.45f;
    float repeatInterval = 0.16f;
    // The corner marks: their colour and that of the shadow that keeps them clear on light buttons.
    glm::vec4 markColor{1.0f, 0.82f, 0.18f, 1};
    glm::vec4 shadowColor{0.08f, 0.09f, 0.1f, 0.85f};

    // The control the selection shows on, or nullptr while none shows.
    SceneObject* Shown() const { return shown ? selected.Get() : nullptr; }
    // Hides the selection, as a finger's press does.
    void Hide() { shown = false; }

    // The control nearest `from` in `direction` among `rects` (screen rectangles: min, max), or -1.
    static int Nearest(const std::vector<glm::vec4>& rects, glm::vec4 from, Direction direction);

private:
    friend class UiSystem;

    struct Control {
        Ref<SceneObject> object;
        Ref<Component> handler;  // the button, toggle, click target or slider
        Ref<RectTransform> rect;
        bool slider = false;
    };

    void Update(World& world, UiSystem& ui, Input& input);
    void Draw(OverlayList& overlay, glm::vec2 screen) const;

    Direction Pushed(const Input& input, double now);
    // Finds the topmost menu panel and its controls, when the plan changed since they were
    // found; whether it looked again.
    bool Gather(UiSystem& ui);
    void GatherUnder(SceneObject& object);
    // Enabled and interactable now, with no group above it switching it off.
    bool UsableNow(const Control& control) const;
    // The controls' screen rectangles into `rects`; those that cannot be used now are empty.
    void MeasureRects();
    int IndexOf(const SceneObject* object) const;
    void Select(int index, UiSystem& ui);
    void Reveal(UiSystem& ui);
    void Move(Direction direction, UiSystem& ui);
    void Press(Input& input);
    void Remember();
    int Recalled() const;
    glm::vec4 ScreenRect(const Control& control) const;

    bool shown = false;
    Ref<SceneObject> selected;
    Ref<SceneObject> scope;  // the panel the controls are on; empty over none or over a game's HUD
    std::vector<Control> controls;
    std::vector<glm::vec4> rects;  // the controls' screen rectangles (min, max), made on a push
    uint64_t gatheredPlan = ~uint64_t(0);
    // After a scroll, the selection goes to the control nearest this point once the view is laid out.
    bool reselectPending = false;
    glm::vec2 reselectAt{0};

    // The control last chosen on each of the last few panels, for coming back from a dialog.
    struct Memory {
        Ref<SceneObject> panel;
        Ref<SceneObject> control;
    };
    std::array<Memory, 6> memory;
    size_t nextMemory = 0;

    Direction held = Direction::None;
    double nextRepeat = 0;
    bool stickOut = false;
};

}  // namespace engine
