// game/ui/text_spacing.h — spreads the letters of a text: on every line, the n-th character
// after the first moves right by n × `_textSpacing` (in the text's units); lines break at line
// breaks only, and spaces count as characters though they draw nothing.
// Template field: "_textSpacing".
#pragma once

#include <string>
#include <vector>

#include "engine/ui/text_mesh_modifier.h"

namespace game {

class TextSpacing final : public engine::TextMeshModifier {
public:
    float _textSpacing = 1;

    void ModifyGlyph(const engine::Text& text, engine::TextGlyph& glyph) override;

protected:
    void OnEnabled() override;

private:
    // The place in its line of each drawn glyph of `text`, worked out once per text.
    void Columns(const std::string& text);
    std::string columnsOf;
    bool columnsMade = false;
    std::vector<int> columns;
};

}  // namespace game
