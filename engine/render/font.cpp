/*
 * Bakes a font file into a one-channel atlas and turns UTF-8 text into measured lines and textured
 * quads. The constructor packs the glyphs once; after that Measure, Layout and BreakLines only
 * read them. All three go through NextCodepoint and Find, so a line takes the same width when it
 * is measured, broken and laid out. Sizes are scaled from the baked pixel height, and Default
 * shares one font per weight.
 */
#include "engine/render/font.h"

#include <fstream>
#include <iterator>
#include <mutex>

#include <stb/stb_truetype.h>

#include "engine/res/assets.h"

namespace engine {
namespace {

constexpr unsigned firstGlyph = 32;
constexpr unsigned glyphCount = 256 - 32;  // ASCII and Latin-1
constexpr int atlasSize = 1024;

}  // namespace

// The caller must pass an `i` inside the text. Each path moves `i` on by at least one byte, so
// loops over a text come to an end even on broken input.
unsigned NextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = byte(i);
    auto continuation = [&](size_t k) { return k < s.size() && (byte(k) & 0xC0) == 0x80; };
    if (c < 0x80) {
        ++i;
        return c;
    }
    if ((c & 0xE0) == 0xC0 && continuation(i + 1)) {
        // The bytes C3 A9 give (3 << 6) | 0x29 = 233, which is é.
        const unsigned cp = ((c & 0x1F) << 6) | (byte(i + 1) & 0x3F);
        i += 2;
        return cp;
    }
    if ((c & 0xF0) == 0xE0 && continuation(i + 1) && continuation(i + 2)) {
        // The bytes E2 82 AC give 0x20AC, the euro sign; Find later shows it as '?' because it
        // lies past the baked glyphs.
        const unsigned cp = ((c & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
        i += 3;
        return cp;
    }
    if ((c & 0xF8) == 0xF0 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
        i += 4;
        return '?';  // beyond the baked range
    }
    // A stray or cut-off byte is skipped alone, so reading picks up again at the next byte.
    ++i;
    return '?';
}

std::shared_ptr<Font> Font::Default(bool bold) {
    static std::mutex mutex;
    static std::shared_ptr<Font> regular, heavy;
    std::lock_guard lock(mutex);
    auto& font = bold ? heavy : regular;
    // If the constructor throws, the pointer stays empty and the next call tries again.
    if (!font)
        font = std::make_shared<Font>(bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                           : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      48.0f);
    return font;
}

Font::Font(const std::string& file, float bakedPixelHeight) : baked(bakedPixelHeight), first(firstGlyph) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(file + ": the font is missing (install fonts-dejavu-core)");
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        throw AssetError(file + ": not a font stb_truetype can read");
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    // Scaled to a height of one pixel, the metrics become shares of the pixel height, which
    // LineHeight and Ascent multiply by the wanted size.
    const float scale = stbtt_ScaleForPixelHeight(&info, 1.0f);
    ascent = asc * scale;
    lineGap = (asc - desc + gap) * scale;

    atlas = std::make_shared<Texture>();
    atlas->width = atlas->height = atlasSize;
    atlas->channels = 1;
    atlas->pixels.assign(static_cast<size_t>(atlasSize) * atlasSize, 0);
    atlas->name = file;
    std::vector<stbtt_packedchar> packed(glyphCount);
    stbtt_pack_context pack;
    stbtt_PackBegin(&pack, atlas->pixels.data(), atlasSize, atlasSize, 0, 2, nullptr);
    // Glyphs are drawn at twice the resolution each way, so their atlas rectangles are about twice
    // as large as their offsets in baked pixels. Position and atlas coordinates must not be mixed.
    stbtt_PackSetOversampling(&pack, 2, 2);
    stbtt_PackFontRange(&pack, data.data(), 0, bakedPixelHeight, static_cast<int>(firstGlyph),
                        static_cast<int>(glyphCount), packed.data());
    stbtt_PackEnd(&pack);
    for (auto& p : packed)
        glyphs.push_back({static_cast<float>(p.x0), static_cast<float>(p.y0), static_cast<float>(p.x1),
                          static_cast<float>(p.y1), p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance});
}

const Font::Glyph* Font::Find(unsigned codepoint) const {
    // The glyph for '?' is itself in the baked range, so the result is never null.
    if (codepoint < first || codepoint >= first + glyphs.size()) codepoint = '?';
    return &glyphs[codepoint - first];
}

float Font::Measure(std::string_view text, float size, float letterSpacing) const {
    const float k = size / baked;
    float width = 0;
    int characters = 0;
    for (size_t i = 0; i < text.size(); ++characters) width += Find(NextCodepoint(text, i))->advance * k;
    // Three characters have two gaps between them; Layout also adds the spacing after the last
    // one, but only to its own pen.
    return characters > 0 ? width + letterSpacing * static_cast<float>(characters - 1) : 0;
}

void Font::Layout(std::string_view text, float size, glm::vec2 origin, std::vector<GlyphQuad>& out,
                  float letterSpacing) const {
    const float k = size / baked;
    float pen = origin.x;
    const float inv = 1.0f / atlasSize;
    for (size_t i = 0; i < text.size();) {
        const unsigned cp = NextCodepoint(text, i);
        const Glyph* g = Find(cp);
        // A space draws nothing but still moves the pen below.
        if (cp != ' ') {
            GlyphQuad q;
            // Baked offsets are y-down from the baseline; the screen is y-up.
            q.min = {pen + g->xoff * k, origin.y - g->yoff2 * k};
            q.max = {pen + g->xoff2 * k, origin.y - g->yoff * k};
            q.uvMin = {g->x0 * inv, g->y0 * inv};
            q.uvMax = {g->x1 * inv, g->y1 * inv};
            q.codepoint = cp;
            out.push_back(q);
        }
        pen += g->advance * k + letterSpacing;
    }
}

void Font::BreakLines(std::string_view text, float size, float maxWidth, float letterSpacing,
                      std::vector<TextLine>& out) const {
    out.clear();
    auto width = [&](size_t begin, size_t end) { return Measure(text.substr(begin, end - begin), size, letterSpacing); };
    size_t start = 0;
    // The `<=` gives an empty text one empty line, and "a\n" a second, empty line after the first.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Words are the pieces between single spaces; a line that is still empty starts at the
        // next piece, so spaces that open a line are dropped.
        TextLine line{start, start, 0};
        bool lineEmpty = true;
        size_t word = start;
        while (word <= end) {
            size_t next = text.find(' ', word);
            // The search for a space may run past the newline, so the piece is cut at the end of
            // this paragraph.
            if (next == std::string_view::npos || next > end) next = end;
            if (lineEmpty) {
                line = {word, next, 0};
                // An empty piece comes from two spaces in a row and leaves the line empty, so the
                // next piece starts it afresh.
                lineEmpty = next == word;
            } else if (maxWidth > 0 && width(line.begin, next) > maxWidth) {
                line.width = width(line.begin, line.end);
                out.push_back(line);
                line = {word, next, 0};
                lineEmpty = next == word;
            } else {
                line.end = next;
            }
            word = next + 1;
        }
        line.width = width(line.begin, line.end);
        out.push_back(line);
        start = end + 1;
    }
}

std::vector<std::string> Font::Wrap(std::string_view text, float size, float maxWidth) const {
    std::vector<TextLine> broken;
    BreakLines(text, size, maxWidth, 0, broken);
    std::vector<std::string> lines;
    for (const TextLine& l : broken) lines.emplace_back(text.substr(l.begin, l.end - l.begin));
    return lines;
}

}  // namespace engine
