// The reusable pieces of the game's flat art: buttons, panels, stars, coins and the small
// icons several atlases share. Every piece has an ink outline and a lighter top bevel.
#pragma once

#include <string_view>

#include "canvas.h"
#include "font.h"
#include "palette.h"

namespace atlas::kit {

// A colour in three shades: the lip or shadow, the face, the bevel.
struct Tone {
    Rgba dark;
    Rgba base;
    Rgba light;
};

inline constexpr Tone kGreen{palette::GreenDark, palette::Green, palette::GreenLight};
inline constexpr Tone kOrange{palette::OrangeDark, palette::Orange, palette::OrangeLight};
inline constexpr Tone kBlue{palette::BlueDark, palette::Blue, palette::BlueLight};
inline constexpr Tone kRed{palette::RedDark, palette::Red, palette::RedLight};
inline constexpr Tone kGrey{palette::GreyDark, palette::Grey, palette::GreyLight};
inline constexpr Tone kGold{palette::GoldDark, palette::Gold, palette::GoldLight};
inline constexpr Tone kSlate{palette::SlateDeep, palette::SlateMid, palette::SlateLight};

// A raised button filling box: ink outline, face, a darker lip of lip pixels at the bottom.
void Button(Canvas& canvas, Box box, const Tone& tone, float radius, float lip, float outline = 4.0f);
// A panel: ink outline, a rim of rimColour and an inner field of fill.
void Panel(Canvas& canvas, Box box, Rgba fill, Rgba rimColour, float radius, float rim = 5.0f,
           float outline = 4.0f);
// A round badge: ink outline, a darker rim, the face and a bevel.
void Badge(Canvas& canvas, Vec2 centre, float radius, const Tone& tone, float outline = 4.0f);

// Text with an ink outline around its letters.
void OutlinedText(Canvas& canvas, const Font& font, std::string_view text, Vec2 centre, float capHeight, Rgba fill,
                  float outline, float maxWidth = 1.0e6f);

Shape StarShape(Vec2 centre, float radius);
// A faceted star: filled gold, or an empty dark slot.
void Star(Canvas& canvas, Vec2 centre, float radius, bool filled, float outline = 4.0f);
void Coin(Canvas& canvas, const Font& font, Vec2 centre, float radius, float outline = 4.0f);
void Padlock(Canvas& canvas, Box box, float outline = 4.0f);
Shape TickShape(Vec2 centre, float size);
void Tick(Canvas& canvas, Vec2 centre, float size, const Tone& tone, float outline = 4.0f);
Shape CrossShape(Vec2 centre, float size);
void Skull(Canvas& canvas, Vec2 centre, float size, Rgba bone, float outline = 4.0f);
void ZombieHead(Canvas& canvas, Vec2 centre, float size, float outline = 4.0f);
// A gloved hand whose index finger points up, filling box (about 3 wide to 4 tall).
void PointingHand(Canvas& canvas, Box box, float outline = 4.0f);
// A chunky arrow of the given length pointing along angle (0 = right, radians).
Shape ArrowShape(Vec2 centre, float length, float angle);
void GiftBox(Canvas& canvas, Box box, float outline = 4.0f);
// A rocket pointing along angle (0 = right), length long: the rocket launcher's round;
// drained to grey when spent.
void Rocket(Canvas& canvas, Vec2 centre, float length, float angle, float outline = 3.0f, bool spent = false);
// A round white-to-transparent glow.
void Glow(Canvas& canvas, Vec2 centre, float radius, Rgba colour);

}  // namespace atlas::kit
