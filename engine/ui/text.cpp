/*
 * Draws a text label in stages, each redone only when its input changed. Draw compares the text
 * and a Shape of its settings and rectangle with those of the last layout; a difference sends it
 * through LayOut, then ApplyModifiers, then the rebuilding of the quads. A refreshed modifier
 * starts at the second stage and a moved transform at the third. The measuring methods share the
 * font and scratchLines with layout, so breaking lines in one overwrites the lines of the last.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_mesh_modifier.h"

namespace engine {

const Font& Text::FontFor(bool wantBold) const {
    // The font is fetched on first use and again only when the boldness changes.
    if (!font || fontBold != wantBold) {
        font = Font::Default(wantBold);
        fontBold = wantBold;
    }
    return *font;
}

void Text::BreakLines(const Font& f, float width) const { f.BreakLines(text, fontSize, width, letterSpacing, scratchLines); }

Text::Shape Text::CurrentShape(const glm::vec2& min, const glm::vec2& size) const {
    return {fontSize, alignment, bold, wrap, lineSpacing, letterSpacing, min, size};
}

float Text::PreferredWidth() const {
    BreakLines(FontFor(bold), 0);
    float widest = 0;
    for (const TextLine& line : scratchLines) widest = std::max(widest, line.width);
    return widest;
}

float Text::PreferredHeight() const {
    RectTransform* rect = Rect();
    const float width = rect ? rect->Size().x : 0;
    const Font& f = FontFor(bold);
    size_t lines;
    // Borrows the laid position and height, which do not affect the line count, so that the
    // comparison rests on the width and the text settings.
    const Shape current = CurrentShape(laid.min, {width, laid.size.y});
    if (hasLayout && current == laid && text == laidText) {
        lines = laidLines;  // as drawn: no need to break the text again
    } else {
        BreakLines(f, wrap ? width : 0);
        lines = scratchLines.size();
    }
    return static_cast<float>(lines) * f.LineHeight(fontSize) * lineSpacing;
}

glm::vec2 Text::DrawnSize() const {
    RectTransform* rect = Rect();
    const Font& f = FontFor(bold);
    BreakLines(f, wrap && rect ? rect->Size().x : 0);
    float widest = 0;
    for (const TextLine& line : scratchLines) widest = std::max(widest, line.width);
    return {widest, static_cast<float>(scratchLines.size()) * f.LineHeight(fontSize) * lineSpacing};
}

void Text::LayOut(const Shape& shape) {
    const Font& f = FontFor(shape.bold);
    BreakLines(f, shape.wrap ? shape.size.x : 0);
    const float lineHeight = f.LineHeight(fontSize) * lineSpacing;
    const float total = lineHeight * static_cast<float>(scratchLines.size());
    // The enum runs row by row in threes: MiddleRight is 5, so column 5 % 3 = 2 is right and row 5
    // / 3 = 1 is middle.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const glm::vec2 min = shape.min, size = shape.size;
    // The first baseline: one ascent below the block's top, the block placed by the row.
    float top = min.y + size.y;
    // With a height of 100 and a block of 40, top is min.y + 70 and the block ends at min.y + 30.
    if (row == 1) top = min.y + (size.y + total) / 2;
    if (row == 2) top = min.y + total;
    laidGlyphs.clear();
    int index = 0;
    for (size_t i = 0; i < scratchLines.size(); ++i) {
        const TextLine& line = scratchLines[i];
        float x = min.x;
        if (column == 1) x = min.x + (size.x - line.width) / 2;
        if (column == 2) x = min.x + size.x - line.width;
        // Extra line spacing is split above and below the line: a natural height of 40 at spacing
        // 1.5 gives 60, and 10 of the added 20 go above.
        const float baseline = top - static_cast<float>(i) * lineHeight - f.Ascent(fontSize) -
                               (lineHeight - f.LineHeight(fontSize)) / 2;
        scratchQuads.clear();
        f.Layout(std::string_view(text).substr(line.begin, line.end - line.begin), fontSize, {x, baseline}, scratchQuads,
                 letterSpacing);
        for (const GlyphQuad& q : scratchQuads) {
            TextGlyph& g = laidGlyphs.emplace_back();
            g.corners[0] = q.min;
            g.corners[1] = {q.max.x, q.min.y};
            g.corners[2] = q.max;
            g.corners[3] = {q.min.x, q.max.y};
            g.uvMin = q.uvMin;
            g.uvMax = q.uvMax;
            g.codepoint = q.codepoint;
            g.index = index++;
            g.line = static_cast<int>(i);
        }
    }
    laidText = text;
    laid = shape;
    laidLines = scratchLines.size();
    hasLayout = true;
}

void Text::ApplyModifiers() {
    // Starts from a fresh copy of the layout, so a modifier's offsets do not pile up from one
    // refresh to the next.
    glyphs = laidGlyphs;
    for (const auto& c : Object().Components()) {
        auto* modifier = dynamic_cast<TextMeshModifier*>(c.get());
        if (!modifier || !modifier->IsActiveAndEnabled()) continue;
        for (TextGlyph& g : glyphs) modifier->ModifyGlyph(*this, g);
    }
}

void Text::Draw(const UiDrawContext& context) {
    RectTransform* rect = Rect();
    if (!rect || text.empty()) return;
    const glm::vec4 drawColor = DrawColor(context);
    if (drawColor.a <= 0) return;
    const Shape shape = CurrentShape(RectMinIn(context, *rect), SizeIn(context, *rect));
    bool changed = false;
    if (!hasLayout || shape != laid || text != laidText) {
        LayOut(shape);
        changed = true;
    }
    if (changed || verticesDirty) {
        ApplyModifiers();
        verticesDirty = false;
        changed = true;
    }
    const Transform& t = GetTransform();
    const uint32_t world = t.WorldVersion();
    if (changed || world != quadsWorld) {
        const TexturePtr& atlas = FontFor(laid.bold).Atlas();
        quads.resize(glyphs.size());
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const TextGlyph& g = glyphs[i];
            OverlayQuad& q = quads[i];
            q.texture = atlas;
            for (int k = 0; k < 4; ++k) q.corners[k] = glm::vec2(t.TransformPoint({g.corners[k], 0}));
            q.uvMin = g.uvMin;
            q.uvMax = g.uvMax;
            q.color = g.color;
            q.mask = true;
        }
        quadsWorld = world;
    }
    // A quad holds only its glyph's own colour; the label's goes to Emit separately, so a fade
    // rebuilds neither layout nor quads.
    Emit(context, drawColor);
}

}  // namespace engine
