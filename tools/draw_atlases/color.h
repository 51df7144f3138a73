// Colours with straight (not premultiplied) alpha, components 0..1 in sRGB.
#pragma once

#include <cstdint>

namespace atlas {

struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

constexpr Rgba Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// The colour t of the way from a to b (alpha included).
constexpr Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

constexpr Rgba WithAlpha(Rgba c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// The same colour drained to grey, keeping its lightness: spent and locked things.
constexpr Rgba Drained(Rgba c) {
    const float light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const float grey = 0.2f + light * 0.5f;  // never pure black or white
    return {grey, grey, grey * 1.04f, c.a};
}

}  // namespace atlas
