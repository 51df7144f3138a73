// The game's one palette. Every sprite takes its colours from here, so screens drawn from
// different atlases still look like one game. README.md shows the same table.
#pragma once

#include "color.h"

namespace atlas::palette {

// Outlines and the deepest shadows: a blue-black rather than pure black, softer on slate.
inline constexpr Rgba Ink = Hex(0x1A1E26);

// Dark slate: panels, tiles, bar backs.
inline constexpr Rgba SlateDeep = Hex(0x222934);
inline constexpr Rgba Slate = Hex(0x2E3744);
inline constexpr Rgba SlateMid = Hex(0x404B5B);
inline constexpr Rgba SlateLight = Hex(0x5A6779);
inline constexpr Rgba SlateEdge = Hex(0x7E8DA2);

// Warm orange: the accent of buttons, progress and the current level.
inline constexpr Rgba OrangeDark = Hex(0xBF5E16);
inline constexpr Rgba Orange = Hex(0xF28C28);
inline constexpr Rgba OrangeLight = Hex(0xFFB95E);

// Toxic green: zombies, fuel, "go" buttons, ticks.
inline constexpr Rgba GreenDark = Hex(0x4A8A18);
inline constexpr Rgba Green = Hex(0x79C52B);
inline constexpr Rgba GreenLight = Hex(0xB6EC6B);
inline constexpr Rgba Toxic = Hex(0x9EE53A);

// Gold: coins, stars, rewards, the highest level.
inline constexpr Rgba GoldDark = Hex(0xD48A19);
inline constexpr Rgba Gold = Hex(0xFFC531);
inline constexpr Rgba GoldLight = Hex(0xFFE69A);

// Blue: secondary buttons, water-cool information.
inline constexpr Rgba BlueDark = Hex(0x215FA6);
inline constexpr Rgba Blue = Hex(0x3B8FE0);
inline constexpr Rgba BlueLight = Hex(0x88C6FF);

// Red: danger, closing, notifications, the challenge.
inline constexpr Rgba RedDark = Hex(0xA1261E);
inline constexpr Rgba Red = Hex(0xE2463A);
inline constexpr Rgba RedLight = Hex(0xFF8C7E);

// Grey: disabled and locked things, spent bullets.
inline constexpr Rgba GreyDark = Hex(0x5D6571);
inline constexpr Rgba Grey = Hex(0x8D96A2);
inline constexpr Rgba GreyLight = Hex(0xC6CDD6);

inline constexpr Rgba White = Hex(0xF5F7FA);
inline constexpr Rgba Bone = Hex(0xEDE5D0);

// Gun materials.
inline constexpr Rgba Polymer = Hex(0x2C3036);
inline constexpr Rgba Gunmetal = Hex(0x3F4650);
inline constexpr Rgba Steel = Hex(0x6E7884);
inline constexpr Rgba SteelLight = Hex(0xAAB3BE);
inline constexpr Rgba WoodDark = Hex(0x6B3A1A);
inline constexpr Rgba Wood = Hex(0x98582B);
inline constexpr Rgba WoodLight = Hex(0xC07A40);
inline constexpr Rgba OliveDark = Hex(0x48522A);
inline constexpr Rgba Olive = Hex(0x66733A);
inline constexpr Rgba OliveLight = Hex(0x8C9A52);
inline constexpr Rgba TanDark = Hex(0x8E7348);
inline constexpr Rgba Tan = Hex(0xC3A36F);
inline constexpr Rgba BrassDark = Hex(0xA67E2C);
inline constexpr Rgba Brass = Hex(0xE2B44D);
inline constexpr Rgba Copper = Hex(0xCB753F);
inline constexpr Rgba ShellRed = Hex(0xC8372E);

}  // namespace atlas::palette
