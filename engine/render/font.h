// engine/render/font.h — text from a glyph atlas baked with stb_truetype from DejaVu Sans
// (Debian's fonts-dejavu-core). Layout works without a renderer, so headless UI measures the
// same as a window does.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine {

struct GlyphQuad {
    glm::vec2 min, max;      // pixels, origin bottom-left, y up
    glm::vec2 uvMin, uvMax;  // in the atlas, v from the top
    unsigned codepoint = 0;
};

// One line of a broken text: the bytes [begin, end) of the text and their width.
struct TextLine {
    size_t begin = 0, end = 0;
    float width = 0;
};

class Font {
public:
    // The game's font (DejaVu Sans, or DejaVu Sans Bold with bold); throws AssetError when the
    // font file is missing.
    static std::shared_ptr<Font> Default(bool bold = false);
    // Bakes a font file at a pixel height.
    Font(const std::string& file, float bakedPixelHeight);

    const TexturePtr& Atlas() const { return atlas; }
    // Width of a single line at `size` pixels; `letterSpacing` is added between characters.
    float Measure(std::string_view text, float size, float letterSpacing = 0) const;
    float LineHeight(float size) const { return size * lineGap; }
    float Ascent(float size) const { return size * ascent; }
    // Glyph quads of one line with its baseline starting at `origin` (appended to `out`).
    void Layout(std::string_view text, float size, glm::vec2 origin, std::vector<GlyphQuad>& out,
                float letterSpacing = 0) const;
    // Breaks text into lines no wider than `maxWidth` (at spaces, and always at '\n'; a word
    // wider than that stays whole on its own line). With `maxWidth` 0 or less only '\n' breaks.
    // Fills `out` (emptied first) and allocates nothing once it has grown.
    void BreakLines(std::string_view text, float size, float maxWidth, float letterSpacing,
                    std::vector<TextLine>& out) const;
    // The same lines as texts.
    std::vector<std::string> Wrap(std::string_view text, float size, float maxWidth) const;

private:
    struct Glyph {
        float x0, y0, x1, y1;      // atlas pixels
        float xoff, yoff, xoff2, yoff2;  // from the pen, baked scale, y down
        float advance;
    };
    const Glyph* Find(unsigned codepoint) const;

    TexturePtr atlas;
    float baked;
    float ascent = 0.8f, lineGap = 1.2f;  // as shares of the pixel height
    unsigned first = 32;
    std::vector<Glyph> glyphs;
};

// Decodes one UTF-8 code point at `i` and moves past it (bad bytes read as '?').
unsigned NextCodepoint(std::string_view text, size_t& i);

}  // namespace engine
