/*
 * Shifts each glyph sideways by its character's place in its line. ModifyGlyph looks the glyph's
 * index up in a table that Columns builds from the UTF-8 text, and rebuilds that table only when
 * the text differs from the one it was made from.
 */
#include "game/ui/text_spacing.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/core/mdebug.h"

namespace game {

void TextSpacing::OnEnabled() {
    if (!Object().GetComponent<engine::Text>()) MDebug::LogError("Missing Text component");
    TextMeshModifier::OnEnabled();
}

void TextSpacing::Columns(const std::string& text) {
    columns.clear();
    int column = 0;
    for (size_t i = 0; i < text.size();) {
        // One character of UTF-8: its lead byte tells its length.
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (lead == '\n') {
            column = 0;
        } else {
            // Blanks get no entry yet still advance the column, because the table is indexed by
            // drawn glyph: "a b" gives the columns 0 and 2.
            if (lead != ' ' && lead != '\t' && lead != '\r') columns.push_back(column);
            ++column;
        }
        i += length;
    }
    columnsOf = text;
    columnsMade = true;
}

void TextSpacing::ModifyGlyph(const engine::Text& text, engine::TextGlyph& glyph) {
    if (!IsActiveAndEnabled()) return;
    if (!columnsMade || columnsOf != text.GetText()) Columns(text.GetText());
    const int column = glyph.index >= 0 && glyph.index < static_cast<int>(columns.size())
                           ? columns[static_cast<size_t>(glyph.index)]
                           : glyph.index;
    const float shift = _textSpacing * static_cast<float>(column);
    for (glm::vec2& corner : glyph.corners) corner.x += shift;
}

}  // namespace game
