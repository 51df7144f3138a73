/*
 * Turns a line of text into one shape made of flattened glyph contours. The constructor loads the
 * font and measures a capital H; Text divides by that measure to get pixels per font unit. Text
 * first lays out all glyphs in font units, then finds the box of their ink, and only then scales
 * and centres the points, because the fit depends on the whole line.
 */
#include "font.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace atlas {

struct Font::Impl {
    // stb_truetype keeps a pointer into these bytes and reads them on later calls, so they must
    // stay unchanged as long as info is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float capHeightUnits = 0.0f;
};

Font::Font(const std::string& path) : impl(std::make_unique<Impl>()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the font " + path);
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The empty check comes first, since finding the font offset already reads the bytes.
    if (impl->data.empty() ||
        !stbtt_InitFont(&impl->info, impl->data.data(), stbtt_GetFontOffsetForIndex(impl->data.data(), 0)))
        throw std::runtime_error("not a TrueType font: " + path);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!stbtt_GetCodepointBox(&impl->info, 'H', &x0, &y0, &x1, &y1) || y1 <= 0)
        throw std::runtime_error("the font has no capital H to measure: " + path);
    impl->capHeightUnits = static_cast<float>(y1);
}

// Defined here, where Impl is complete, as unique_ptr needs to delete it.
Font::~Font() = default;

Shape Font::Text(std::string_view text, Vec2 centre, float capHeight, float maxWidth, float tracking) const {
    const float scale = capHeight / impl->capHeightUnits;
    std::vector<std::vector<Vec2>> contours;
    float penX = 0.0f;  // in font units
    // Starts inside out, so the first point merged into it becomes the whole box.
    Box ink{1e9f, 1e9f, -1e9f, -1e9f};
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each byte is taken as one code point, so only 0 to 255 can be reached.
        const int codepoint = static_cast<unsigned char>(text[i]);
        stbtt_vertex* vertices = nullptr;
        const int count = stbtt_GetCodepointShape(&impl->info, codepoint, &vertices);
        Vec2 last{};
        for (int v = 0; v < count; ++v) {
            const stbtt_vertex& vx = vertices[v];
            // Font units have y up; sprites have y down.
            const Vec2 to{penX + vx.x, -static_cast<float>(vx.y)};
            if (vx.type == STBTT_vmove) {
                contours.emplace_back();
                contours.back().push_back(to);
            } else if (vx.type == STBTT_vline) {
                contours.back().push_back(to);
            } else if (vx.type == STBTT_vcurve) {
                const Vec2 control{penX + vx.cx, -static_cast<float>(vx.cy)};
                for (int s = 1; s <= 8; ++s) {
                    const float t = static_cast<float>(s) / 8.0f;
                    contours.back().push_back(Lerp(Lerp(last, control, t), Lerp(control, to, t), t));
                }
            } else if (vx.type == STBTT_vcubic) {
                const Vec2 c1{penX + vx.cx, -static_cast<float>(vx.cy)};
                const Vec2 c2{penX + vx.cx1, -static_cast<float>(vx.cy1)};
                for (int s = 1; s <= 10; ++s) {
                    const float t = static_cast<float>(s) / 10.0f;
                    const Vec2 a = Lerp(Lerp(last, c1, t), Lerp(c1, c2, t), t);
                    const Vec2 b = Lerp(Lerp(c1, c2, t), Lerp(c2, to, t), t);
                    contours.back().push_back(Lerp(a, b, t));
                }
            }
            last = to;
        }
        stbtt_FreeShape(&impl->info, vertices);
        int advance = 0, leftBearing = 0;
        stbtt_GetCodepointHMetrics(&impl->info, codepoint, &advance, &leftBearing);
        // Tracking is given in pixels; dividing by scale puts it in font units. At scale 0.02, 1
        // pixel becomes 50 units.
        penX += static_cast<float>(advance) + tracking / scale;
        if (i + 1 < text.size())
            penX += static_cast<float>(stbtt_GetCodepointKernAdvance(
                &impl->info, codepoint, static_cast<unsigned char>(text[i + 1])));
    }
    for (auto& contour : contours) {
        // The last point of a closed glyph contour repeats its first.
        if (contour.size() > 1 && contour.front().x == contour.back().x && contour.front().y == contour.back().y)
            contour.pop_back();
        for (Vec2 p : contour) ink = Hull(ink, Box{p.x, p.y, p.x, p.y});
    }
    // Text without outlines, such as spaces, ends here, before the still inverted ink box is used.
    if (contours.empty()) return Polygon({});
    // With scale 0.02, ink 10000 units wide and maxWidth 150, fitted is 0.015 and squeeze 0.75.
    const float fitted = std::min(scale, maxWidth / std::max(1.0f, ink.Width()));
    // Squeezing only narrows: the height stays at the requested cap height.
    const float squeeze = fitted / scale;
    const Vec2 inkCentre = ink.Centre();
    for (auto& contour : contours)
        for (Vec2& p : contour)
            p = Vec2{centre.x + (p.x - inkCentre.x) * scale * squeeze, centre.y + (p.y - inkCentre.y) * scale};
    return Contours(std::move(contours));
}

}  // namespace atlas
