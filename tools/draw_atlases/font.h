// Lettering for sprites: glyph outlines of a TrueType font turned into shapes, so numbers
// and words get the same anti-aliasing and ink outlines as everything else.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "shape.h"

namespace atlas {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class Font {
public:
    // Reads the font file; throws std::runtime_error naming the path when it cannot.
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // One line of text whose capitals are capHeight pixels tall, its ink centred on centre
    // and squeezed to at most maxWidth pixels wide; tracking adds space between letters.
    Shape Text(std::string_view text, Vec2 centre, float capHeight, float maxWidth = 1.0e6f,
               float tracking = 0.0f) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace atlas
