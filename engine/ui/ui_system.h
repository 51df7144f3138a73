// engine/ui/ui_system.h — the UI toolkit's turn in the frame: fits canvases to the screen, lays
// out rectangles and layout groups, routes the frame's pointer events to hit targets, and
// draws every canvas into the overlay (children after parents, so the last child is on top).
//
// Canvases and graphics join its lists while enabled. From them it keeps a plan of the canvas
// trees in drawing order (rectangles, groups, masks, layout groups and graphics) and walks only
// that plan in a frame; the plan is made again when a UI component is enabled, disabled or
// destroyed, or an object changes parent or sibling order. Layout runs once a frame, before
// drawing (and before hit testing in a frame that has pointer events), and it moves only what
// changed: a frame in which no rectangle was set, on a screen of the same size, lays out
// nothing (unless a fitter or layout group is planned, which look at more than rectangles); a
// rectangle whose fields and parent's size are as they were stays where it is; graphics keep
// their quads until their text, sprite, size or place changes. After a change to the tree or the
// screen size the input phase lays out too, so first-frame hooks see the new UI in place.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component_list.h"
#include "engine/scene/world.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_navigation.h"

namespace engine {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class RectMask;
class RectTransform;

class UiSystem final : public WorldSystem {
public:
    static constexpr SystemSlot Slot = SystemSlot::Ui;
    // How far a pointer moves from its press before it counts as a drag, in screen pixels.
    float dragThreshold = 8;

    void OnInput(World& world) override;
    void OnBeforeRender(World& world) override;
    void OnComponentDestroyed(Component& component) override;

    // The top-most hit target under a screen point, or nullptr.
    SceneObject* Raycast(World& world, glm::vec2 screenPoint);
    // Fits the canvases to the screen and lays out what changed, now.
    void Layout(World& world);
    const PointerEventData* Pointer(int pointerId) const;

    // The selected control: the last button pressed, until a press lands on something else.
    SceneObject* Selected() const { return selected.Get(); }
    void SetSelected(SceneObject* object);

    // Menus played with the arrow keys or a game controller (engine/ui/ui_navigation.h).
    UiNavigation& Navigation() { return navigation; }
    const UiNavigation& Navigation() const { return navigation; }

    // Something that shapes the plan (a rectangle, group, mask, layout group or fitter) was
    // enabled, disabled or destroyed: the plan is made again before it is next used.
    void TreeChanged() { treeChanged = true; }
    size_t GraphicCount() const { return graphics.Count(); }
    size_t CanvasCount() const { return canvases.Count(); }

private:
    friend class Graphic;
    friend class Canvas;
    friend class UiNavigation;

    // An object of a canvas tree with something the UI uses, in tree order (parents first).
    struct Node {
        RectTransform* rect = nullptr;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        LayoutGroup* layout = nullptr;
        ContentSizeFitter* fitter = nullptr;
        int parent = -1;  // the nearest node above, -1 below the canvas
        size_t childrenBegin = 0, childrenEnd = 0;  // what its layout group places
        glm::vec2 size{0};  // of its rectangle, as the last layout pass left it
        // What its rectangle was last laid out with: its own fields and its parent's size and
        // pivot. A rectangle that finds them all the same is where it was and keeps its size,
        // so a steady frame moves nothing and works nothing out again.
        struct Inputs {
            glm::vec2 anchorMin{0}, anchorMax{0}, pivot{0}, sizeDelta{0};
            glm::vec2 parentSize{0}, parentPivot{0};
            bool operator==(const Inputs&) const = default;
        };
        Inputs laid;
        bool hasLaid = false;
        // Where its rectangle takes its parent's size from, worked out when planned (a move
        // in the tree plans again): the canvas it sits right under, or else whether the node
        // above is its parent object; neither, and its parent has no rectangle (no size).
        const Canvas* upCanvas = nullptr;
        bool aboveIsParent = false;
        // Worked out each frame from the groups and masks above.
        float alpha = 1;
        bool raycasts = true;
        std::optional<glm::vec4> clip;       // for its own graphics
        std::optional<glm::vec4> childClip;  // for those below it
    };
    struct Item {
        Graphic* graphic;
        int node;
        const Canvas* canvas;
    };

    void Plan();
    void PlanObject(SceneObject& object, int parentNode, const Canvas& canvas);
    void UpdateNodes();
    // Whether a hit on a node's graphic counts: no group above turns hits off and the point is
    // inside the masks above.
    bool Reaches(int node, glm::vec2 point);
    void Route(World& world, const PointerEvent& event);
    void UpdateEnter(PointerEventData& data, SceneObject* over);

    ComponentList<Graphic> graphics;
    ComponentList<Canvas> canvases;
    bool treeChanged = true;
    uint64_t plannedHierarchy = 0;
    uint64_t plans = 0;  // how many times the plan was made: what the navigation's controls were found in
    glm::vec2 laidScreen{0};
    uint64_t laidChanges = 0;  // RectTransform::LayoutChanges() when last laid out
    uint64_t laidPlan = 0;     // the plan the last layout pass laid out
    size_t alwaysLaid = 0;     // planned nodes the layout runs every pass (fitters, groups, ...)
    std::vector<Canvas*> plannedCanvases;  // root canvases in root order
    std::vector<Node> nodes;
    std::vector<Item> items;  // graphics in drawing order
    std::vector<LayoutChild> layoutChildren;
    std::vector<RectTransform*> masksAbove;  // a hit test's, kept for the next
    std::vector<PointerEvent> routing;  // this frame's events, kept apart from what handlers inject

    // The pointers that are down, by id: a few fingers, whose places are kept and used again.
    struct Finger {
        int id = 0;
        bool down = false;
        PointerEventData data;
    };
    std::vector<Finger> pointers;
    PointerEventData* FingerDown(int pointerId);
    Ref<SceneObject> selected;
    UiNavigation navigation;
};

inline UiSystem& GetUi(World& world) { return world.GetSystem<UiSystem>(); }

// Tells the world's UI, if it has one, that its plan must be made again.
inline void UiTreeChanged(World& world) {
    if (UiSystem* ui = world.FindSystem<UiSystem>()) ui->TreeChanged();
}

}  // namespace engine
