// engine/ui/text.h — a text label on a UI rectangle: size in reference units, colour,
// alignment, letter spacing, wrapped at the rectangle's width unless told not to, line breaks
// kept. Its glyphs are laid out once and kept until the text, font, size, spacing or rectangle
// changes; a TextMeshModifier on the same object may move and colour each glyph after layout.
// Template fields: "text", "fontSize", "color", "alignment", "bold", "wrap", "lineSpacing",
// "letterSpacing", "raycastTarget".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/ui/graphic.h"

namespace engine {

// Where text sits in its rectangle: rows upper, middle, lower; columns left, centre, right.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// One drawn glyph of a text, as a text mesh modifier sees it.
struct TextGlyph {
    // In the text's rectangle space (reference units under a canvas): bottom-left,
    // bottom-right, top-right, top-left.
    glm::vec2 corners[4];
    glm::vec2 uvMin, uvMax;     // in the font atlas, v from the top
    glm::vec4 color{1, 1, 1, 1};  // multiplies the text's colour
    unsigned codepoint = 0;
    int index = 0;  // among the drawn glyphs of the text (spaces draw none), from 0
    int line = 0;
};

class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    float lineSpacing = 1;
    float letterSpacing = 0;  // added between characters, in the text's units

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    // The width the text takes on one line (its widest line when it has line breaks), and the
    // height of the text wrapped at its rectangle's width, in reference units.
    float PreferredWidth() const;
    float PreferredHeight() const;
    // The block the text draws in its rectangle as it is now: the width of its widest line
    // (wrapped at the rectangle's width when it wraps; a word wider than that stays whole) and
    // the height of its lines, in reference units. What a check of fitting text compares with
    // the rectangle's size.
    glm::vec2 DrawnSize() const;
    // The glyphs as last drawn, after the modifiers (empty before the first draw).
    const std::vector<TextGlyph>& Glyphs() const { return glyphs; }

    void Draw(const UiDrawContext& context) override;

private:
    // What the laid-out glyphs were made from.
    struct Shape {
        float fontSize = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool bold = false;
        bool wrap = true;
        float lineSpacing = 1;
        float letterSpacing = 0;
        glm::vec2 min{0}, size{0};
        bool operator==(const Shape&) const = default;
    };
    Shape CurrentShape(const glm::vec2& min, const glm::vec2& size) const;
    const Font& FontFor(bool wantBold) const;
    // Breaks the text into `scratchLines` at `width` (0: only at line breaks).
    void BreakLines(const Font& font, float width) const;
    void LayOut(const Shape& shape);
    void ApplyModifiers();

    mutable std::shared_ptr<Font> font;
    mutable bool fontBold = false;
    std::string laidText;
    Shape laid;
    bool hasLayout = false;
    size_t laidLines = 0;
    std::vector<TextGlyph> laidGlyphs;  // as laid out
    std::vector<TextGlyph> glyphs;      // after the modifiers
    uint32_t quadsWorld = 0;            // the world version the quads were made at
    mutable std::vector<TextLine> scratchLines;
    std::vector<GlyphQuad> scratchQuads;
};

}  // namespace engine
