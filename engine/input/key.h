// engine/input/key.h — the keys the game reads on desktop. Keys are an extra way to play there;
// phones have none of them.
#pragma once

#include <cstddef>

namespace engine {

enum class Key {
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    W,
    S,
    P,  // pauses a battle
    Space,
    Enter,  // Return and the keypad's Enter
    Escape,
    F11,
    F12,
    Backspace,
    Digit0,  // the top row's digits and the keypad's
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Count
};

inline constexpr size_t keyCount = static_cast<size_t>(Key::Count);

}  // namespace engine
