// game/player/joystick.h — the floating touch stick on the left half of the screen: it shows
// up under the thumb, its handle follows the drag up to maxRadius, and while a finger holds it
// it reports its value every frame. On desktop the steering keys (A/D, the arrow keys) give the
// same values and the same release. Lives at "Canvas/Joystick" with the children "Background",
// "Background/Handle" and "Background/Direction".
#pragma once

#include <climits>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_events.h"

namespace game {

// Which axes the handle may move along (flags).
enum class Direction : int { Horizontal = 1, Vertical = 2, Both = 3 };
inline bool HasAxis(Direction set, Direction axis) { return (static_cast<int>(set) & static_cast<int>(axis)) != 0; }

using JoystickEvent = engine::UiEvent<glm::vec2>;

class Joystick final : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IDragHandler,
                       public engine::IPointerUpHandler {
public:
    static constexpr int NoFinger = INT_MIN;

    float maxRadius = 100;
    Direction activatedAxis = Direction::Both;
    bool showDirection = true;
    JoystickEvent OnValueChanged;

    engine::Ref<engine::RectTransform> background, handle, direction;
    glm::vec2 joystickValue{0, 0};
    glm::vec3 backgroundPressedPostion{0};  // "Position", spelled as the game has always had it
    int fingerId = NoFinger;
    float pointDownPositionX = 0;

    // True while a finger holds the stick ("Dragging", spelled as the game has always had it).
    bool IsDraging() const { return fingerId != NoFinger; }

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;

private:
    float HalfScreenWidth() const;
    void MoveHandle(glm::vec2 offset);
    glm::vec2 KeyboardValue() const;
    bool keysSteering = false;
};

void RegisterTouchControls();

}  // namespace game
