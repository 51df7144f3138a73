// engine/ui/text_mesh_modifier.h — the game's text mesh modifier: a component beside a Text
// that moves or colours each glyph after the text is laid out (a wave, a shake, a fade along
// the line). Modifiers run in component order, each over every glyph, whenever the text lays
// out again; one whose effect changes with time calls Refresh() when it does. A modifier type
// that overrides OnEnabled or OnDisabled calls these too.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace engine {

class TextMeshModifier : public Component {
public:
    // Changes one glyph: its corners (in the text's rectangle space), its atlas corners or its
    // colour multiplier.
    virtual void ModifyGlyph(const Text& text, TextGlyph& glyph) = 0;
    // Runs the modifiers of the text on this object again at its next draw.
    void Refresh();

protected:
    void OnEnabled() override { Refresh(); }
    void OnDisabled() override { Refresh(); }
};

}  // namespace engine
