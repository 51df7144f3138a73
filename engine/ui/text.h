// engine/ui/text.h — a text label on a UI rectangle: size in reference units, colour,
// alignment, wrapped at the rectangle's width unless told not to, line breaks kept.
// Template fields: "text", "fontSize", "color", "alignment", "bold", "wrap", "lineSpacing",
// "raycastTarget".
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// Where text sits in its rectangle: rows upper, middle, lower; columns left, centre, right.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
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

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    // The width the text takes on one line, and the height of the wrapped text, in reference units.
    float PreferredWidth() const;
    float PreferredHeight() const;

    void Draw(const UiDrawContext& context) override;
};

}  // namespace engine
