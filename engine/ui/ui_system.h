// engine/ui/ui_system.h — the UI toolkit's turn in the frame: fits canvases to the screen, lays
// out rectangles and layout groups, routes the frame's pointer events to hit targets, and
// draws every canvas into the overlay (children after parents, so the last child is on top).
#pragma once

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/world.h"
#include "engine/ui/ui_events.h"

namespace engine {

class Graphic;

class UiSystem final : public WorldSystem {
public:
    static constexpr SystemSlot Slot = SystemSlot::Ui;
    // How far a pointer moves from its press before it counts as a drag, in screen pixels.
    float dragThreshold = 8;

    void OnInput(World& world) override;
    void OnBeforeRender(World& world) override;

    // The top-most hit target under a screen point, or nullptr.
    SceneObject* Raycast(World& world, glm::vec2 screenPoint);
    // Lays out every canvas now (the frame does it before routing and before drawing).
    void Layout(World& world);
    const PointerEventData* Pointer(int pointerId) const;

private:
    void Route(World& world, int kind, int pointerId, glm::vec2 position, glm::vec2 delta);
    void UpdateEnter(PointerEventData& data, SceneObject* over);
    std::map<int, PointerEventData> pointers;
};

inline UiSystem& GetUi(World& world) { return world.GetSystem<UiSystem>(); }

}  // namespace engine
