// engine/input/pointer_event.h — one press, drag or release of a finger or a mouse button.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct PointerEvent {
    enum class Kind { Down, Move, Up };

    // Pointer IDs: 0 and up are fingers (the lowest free number while a finger is down, as
    // phones number touches); the mouse buttons have these.
    static constexpr int mouseLeft = -1;
    static constexpr int mouseRight = -2;
    static constexpr int mouseMiddle = -3;
    // The tap with which the menu navigation presses its selected control (engine/ui/ui_navigation.h).
    static constexpr int navigation = -4;

    Kind kind = Kind::Down;
    int pointerId = 0;
    glm::vec2 position{0};  // screen pixels, origin at the bottom-left, y up
    glm::vec2 delta{0};     // since this pointer's previous event; zero on Down
};

}  // namespace engine
