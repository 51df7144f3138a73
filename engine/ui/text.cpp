#include "engine/ui/text.h"

#include <algorithm>

#include "engine/render/font.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

std::vector<std::string> Lines(const Text& t, float width) {
    auto font = Font::Default(t.bold);
    return font->Wrap(t.text, t.fontSize, t.wrap ? width : 0);
}

}  // namespace

float Text::PreferredWidth() const {
    auto font = Font::Default(bold);
    float widest = 0;
    for (auto& line : font->Wrap(text, fontSize, 0)) widest = std::max(widest, font->Measure(line, fontSize));
    return widest;
}

float Text::PreferredHeight() const {
    RectTransform* rect = Rect();
    const float width = rect ? rect->Size().x : 0;
    auto font = Font::Default(bold);
    return static_cast<float>(Lines(*this, width).size()) * font->LineHeight(fontSize) * lineSpacing;
}

void Text::Draw(const UiDrawContext& context) {
    RectTransform* rect = Rect();
    if (!rect || text.empty()) return;
    glm::vec4 tint = color * this->tint;
    tint.a *= context.alpha;
    if (tint.a <= 0) return;
    auto font = Font::Default(bold);
    const glm::vec2 min = rect->RectMin(), size = rect->Size();
    const std::vector<std::string> lines = Lines(*this, size.x);
    const float lineHeight = font->LineHeight(fontSize) * lineSpacing;
    const float total = lineHeight * static_cast<float>(lines.size());
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // The first baseline: one ascent below the block's top, the block placed by the row.
    float top = min.y + size.y;
    if (row == 1) top = min.y + (size.y + total) / 2;
    if (row == 2) top = min.y + total;
    const Transform& t = GetTransform();
    std::vector<GlyphQuad> glyphs;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = font->Measure(lines[i], fontSize);
        float x = min.x;
        if (column == 1) x = min.x + (size.x - width) / 2;
        if (column == 2) x = min.x + size.x - width;
        const float baseline = top - static_cast<float>(i) * lineHeight - font->Ascent(fontSize) -
                               (lineHeight - font->LineHeight(fontSize)) / 2;
        glyphs.clear();
        font->Layout(lines[i], fontSize, {x, baseline}, glyphs);
        for (auto& g : glyphs) {
            OverlayQuad q;
            q.texture = font->Atlas();
            q.corners[0] = glm::vec2(t.TransformPoint({g.min.x, g.min.y, 0}));
            q.corners[1] = glm::vec2(t.TransformPoint({g.max.x, g.min.y, 0}));
            q.corners[2] = glm::vec2(t.TransformPoint({g.max.x, g.max.y, 0}));
            q.corners[3] = glm::vec2(t.TransformPoint({g.min.x, g.max.y, 0}));
            q.uvMin = g.uvMin;
            q.uvMax = g.uvMax;
            q.color = tint;
            q.mask = true;
            q.clip = context.clip;
            context.overlay->quads.push_back(std::move(q));
        }
    }
}

}  // namespace engine
