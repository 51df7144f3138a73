// "Common": the UI set every screen shares: buttons, panels, rewards, small icons and the
// plain white shapes that templates tint.
#include <algorithm>
#include <cmath>

#include "art_kit.h"
#include "sprite_recipe.h"

namespace atlas {
namespace {

using namespace palette;

// Pure white, so a tinted image shows exactly its tint.
constexpr Rgba kTintWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Layers go from back to front: tails, folds, band. The vertical measures are fixed for a canvas
// 96 high; only the width is read from the canvas, and the right side mirrors the left by
// subtracting x from w.
void Ribbon(Canvas& c, const kit::Tone& tone) {
    const float w = static_cast<float>(c.Width());
    // The two tails hang lower than the band, their ends cut in a V.
    const Shape leftTail = Polygon({{4, 30}, {48, 30}, {48, 88}, {4, 88}, {20, 59}});
    const Shape rightTail = Polygon({{w - 4, 30}, {w - 48, 30}, {w - 48, 88}, {w - 4, 88}, {w - 20, 59}});
    c.FillOutlined(Union(leftTail, rightTail), tone.dark, 4.0f);
    // These triangles are where the ribbon turns behind the band. They start at y 70, two pixels
    // above the band's lower edge at 72, so the band hides their straight upper side.
    const Shape folds = Union(Polygon({{30, 70}, {48, 70}, {48, 88}}), Polygon({{w - 30, 70}, {w - 48, 70}, {w - 48, 88}}));
    c.Fill(folds, Mix(tone.dark, Ink, 0.45f));
    const Shape band = RoundRect(Box{30, 10, w - 30, 72}, 6);
    c.FillOutlined(band, tone.base, 4.0f);
    c.Fill(TopBand(band, 8), tone.light);
    c.Fill(BottomBand(band, 6), tone.dark);
}

// A disc with a raised face, like the square buttons but with the lip made by an offset. At width
// 112 r is 52 and the face has radius 47, moved up by 5: it touches the disc's edge at the top and
// leaves a dark lip of 10 pixels at the bottom.
void RoundButton(Canvas& c, const kit::Tone& tone) {
    const Vec2 centre = c.Centre();
    const float r = c.Width() * 0.5f - 4.0f;
    c.FillOutlined(Circle(centre, r), tone.dark, 4.0f);
    const Shape face = Circle(centre - Vec2{0, 5}, r - 5);
    c.Fill(face, tone.base);
    // The same circle 8 pixels lower is cut away from the face, which leaves a light crescent up
    // to 8 pixels thick at the top.
    c.Fill(Subtract(face, Circle(centre + Vec2{0, 3}, r - 5)), tone.light);
    c.Fill(Rotated(Ellipse(centre + Vec2{-r * 0.4f, -r * 0.5f}, r * 0.24f, r * 0.09f), centre + Vec2{-r * 0.4f, -r * 0.5f},
                   Degrees(-35)),
           WithAlpha(White, 0.7f));
}

void BarFill(Canvas& c, const kit::Tone& tone) {
    const Shape bar = RoundRect(Box{1, 1, static_cast<float>(c.Width()) - 1, static_cast<float>(c.Height()) - 1}, 9);
    // The shape shrinks by 1.5 and its outline adds 1.5 back, so the bar ends 1 pixel inside the
    // canvas. The line is in the dark tone in place of ink.
    c.FillOutlined(Grow(bar, -1.5f), tone.base, 1.5f, tone.dark);
    c.Fill(TopBand(Grow(bar, -1.5f), 5), tone.light);
}

void Fragment(Canvas& c) {
    // A jigsaw piece: a square with knobs on two sides and sockets on the other two.
    const Shape square = RoundRect(Box{10, 16, 46, 52}, 4);
    // The sockets are cut after the knobs are joined on. They have radius 9.5 against the knobs'
    // 7.5, and each bites 7.5 pixels into the square: the left one reaches x = 17.5 from the edge
    // at 10.
    const Shape piece = Subtract(Union({square, Circle({28, 11}, 7.5f), Circle({51, 34}, 7.5f)}),
                                 Union(Circle({8, 34}, 9.5f), Circle({28, 54}, 9.5f)));
    c.FillOutlined(piece, Orange, 3.0f);
    c.Fill(BottomBand(piece, 4), OrangeDark);
    c.Fill(TopBand(piece, 3), OrangeLight);
}

// Twelve wedges of 14 degrees stand 30 degrees apart, which leaves gaps of 16 degrees between
// them.
void Rays(Canvas& c) {
    const Vec2 centre = c.Centre();
    const float radius = c.Width() * 0.5f;
    std::vector<Shape> wedges;
    for (int i = 0; i < 12; ++i) {
        const float a = Degrees(30.0f * i);
        // The wedges run to 1.5 times the radius so that their straight outer ends lie beyond the
        // circle, which alone trims the rays.
        wedges.push_back(Polygon({centre, Polar(centre, radius * 1.5f, a - Degrees(7)), Polar(centre, radius * 1.5f, a + Degrees(7))}));
    }
    c.Fill(Intersect(Union(wedges), Circle(centre, radius - 1)), [=](Vec2 p) {
        // Multiplying by 1.6 before the cap keeps the middle opaque until t drops to 0.625. On a
        // 256 canvas that is the inner 48 pixels; from there the rays fade evenly to nothing at
        // 128.
        const float t = std::clamp(1.0f - Length(p - centre) / radius, 0.0f, 1.0f);
        return WithAlpha(kTintWhite, std::min(1.0f, t * 1.6f));
    });
}

// The width is used for both directions, so the canvas has to be square.
void DropShadow(Canvas& c) {
    const float w = static_cast<float>(c.Width());
    const Shape core = RoundRect(Box{24, 24, w - 24, w - 24}, 8);
    c.Fill(Grow(core, 22), [core](Vec2 p) {
        // A shape called with a point gives its distance from the edge, negative inside. The clamp
        // holds the core at alpha 0.6, and outside it the shadow falls with the square: 11 pixels
        // out, t is 0.5 and the alpha 0.15. At 22 pixels it is gone.
        const float t = std::clamp(1.0f - core(p) / 22.0f, 0.0f, 1.0f);
        return WithAlpha(Ink, 0.6f * t * t);
    });
}

}  // namespace

// Lists the sprites as recipes: a name, a size, a description, a drawing function and, where the
// sprite is stretched, a nine-slice border. The borders have to cover the rounded corners and
// other details that must not stretch, so a change to a radius or an inset in a drawing may need a
// change to its border.
AtlasRecipe CommonAtlas(const Font& font) {
    AtlasRecipe atlas{"Common", "The shared UI set: buttons, panels, rewards, small icons, tintable white shapes.", {}};
    auto& s = atlas.sprites;
    // The sides need outline 4 + radius 22 = 26 pixels for the corners. At the bottom the lip adds
    // 10, which makes 36, and neither vertical border is smaller than that.
    const Border buttonBorder{30, 40, 30, 36};
    const struct {
        const char* name;
        kit::Tone tone;
    } buttons[] = {{"Green", kit::kGreen}, {"Orange", kit::kOrange}, {"Blue", kit::kBlue}, {"Red", kit::kRed},
                   {"Grey", kit::kGrey}};
    for (const auto& b : buttons) {
        // The tone is copied into the drawing function because the table it comes from is local to
        // this function.
        s.push_back(Sprite(std::string("Button_") + b.name, 128, 112,
                           std::string("raised ") + b.name + " button with a darker lip; text goes on the face",
                           [tone = b.tone](Canvas& c) { kit::Button(c, c.Bounds(), tone, 22, 10); }, buttonBorder));
    }
    for (const auto& b : buttons) {
        // Round buttons exist in green, orange and blue. The name is turned into a std::string
        // because comparing two char pointers would compare addresses and not text.
        if (std::string(b.name) == "Grey" || std::string(b.name) == "Red") continue;
        s.push_back(Sprite(std::string("ButtonRound_") + b.name, 112, 112,
                           std::string("round ") + b.name + " button face for an icon",
                           [tone = b.tone](Canvas& c) { RoundButton(c, tone); }));
    }
    s.push_back(Sprite("Panel_Dark", 128, 128, "dark slate panel with a lighter rim: screens and dialogs",
                       [](Canvas& c) { kit::Panel(c, c.Bounds(), Slate, SlateMid, 24); }, Uniform(36)));
    s.push_back(Sprite("Panel_Light", 128, 128, "lighter slate panel: sections inside a dark panel",
                       [](Canvas& c) { kit::Panel(c, c.Bounds(), SlateMid, SlateLight, 24); }, Uniform(36)));
    s.push_back(Sprite("Panel_Translucent", 128, 64, "see-through dark plate for HUD counters and labels",
                       [](Canvas& c) {
                           const Shape plate = RoundRect(c.Bounds().Expanded(-2), 24);
                           c.Fill(plate, WithAlpha(Ink, 0.6f));
                           // The light line is drawn 1.5 pixels inside the plate's edge, so it
                           // does not spill over the outside.
                           c.Fill(Stroke(Grow(plate, -1.5f), 1.2f), WithAlpha(White, 0.18f));
                       },
                       Uniform(28)));
    // The tails and folds end at x = 48, or 52 with the outline, so a side border of 60 keeps them
    // whole and only the plain band stretches.
    s.push_back(Sprite("Ribbon_Orange", 256, 96, "orange title ribbon with folded tails: victory titles",
                       [](Canvas& c) { Ribbon(c, kit::kOrange); }, Border{60, 36, 60, 36}));
    s.push_back(Sprite("Ribbon_Red", 256, 96, "red title ribbon with folded tails: defeat titles",
                       [](Canvas& c) { Ribbon(c, kit::kRed); }, Border{60, 36, 60, 36}));
    s.push_back(Sprite("Button_Close", 96, 96, "round red close button with a white cross", [](Canvas& c) {
        kit::Badge(c, c.Centre(), 48, kit::kRed);
        c.FillOutlined(kit::CrossShape(c.Centre(), 44), White, 3.5f);
    }));
    s.push_back(Sprite("Button_Back", 96, 96, "round blue back button with a white arrow pointing left", [](Canvas& c) {
        kit::Badge(c, c.Centre(), 48, kit::kBlue);
        c.FillOutlined(kit::ArrowShape(c.Centre(), 46, kPi), White, 3.5f);
    }));
    // The drawing holds a reference to the font, not a copy, so the font must still be alive
    // whenever the drawing runs.
    s.push_back(Sprite("Coin", 80, 80, "gold coin", [&font](Canvas& c) { kit::Coin(c, font, c.Centre(), 40); }));
    s.push_back(Sprite("CoinStack", 128, 128, "a heap of three gold coins: coin rewards", [&font](Canvas& c) {
        // The two upper coins overlap by 24 pixels, and the larger one comes last to stand in
        // front of both.
        kit::Coin(c, font, {42, 58}, 34);
        kit::Coin(c, font, {86, 58}, 34);
        kit::Coin(c, font, {64, 86}, 38);
    }));
    s.push_back(Sprite("Star", 96, 96, "gold star: an earned star", [](Canvas& c) { kit::Star(c, c.Centre(), 48, true); }));
    s.push_back(Sprite("Star_Empty", 96, 96, "dark slate star: a star not earned yet",
                       [](Canvas& c) { kit::Star(c, c.Centre(), 48, false); }));
    s.push_back(Sprite("RedDot", 40, 40, "red notification dot with a white rim", [](Canvas& c) {
        const Vec2 centre = c.Centre();
        // Discs painted from large to small leave rings: 2 pixels of ink, then 4 of white, round a
        // red middle.
        c.Fill(Circle(centre, 18.5f), Ink);
        c.Fill(Circle(centre, 16.5f), White);
        c.Fill(Circle(centre, 12.5f), Red);
        c.Fill(Rotated(Ellipse(centre + Vec2{-4, -5}, 5, 2), centre + Vec2{-4, -5}, Degrees(-35)), WithAlpha(White, 0.8f));
    }));
    s.push_back(Sprite("Lock", 72, 88, "gold padlock: locked levels and weapons", [](Canvas& c) { kit::Padlock(c, c.Bounds()); }));
    s.push_back(Sprite("Tick", 72, 72, "green check mark: done, owned, collected",
                       [](Canvas& c) { kit::Tick(c, c.Centre(), 72, kit::kGreen); }));
    s.push_back(Sprite("Cross", 72, 72, "red cross: failed, not available", [](Canvas& c) {
        const Shape cross = kit::CrossShape(c.Centre(), 64);
        // The cross reaches 25.6 pixels from the centre, and the grown shadow moved down by 3
        // reaches 32.6, still inside the half height of 36.
        c.Fill(Moved(Grow(cross, 4), {0, 3}), Ink);
        c.FillOutlined(cross, Red, 4);
        c.Fill(TopBand(cross, 3), RedLight);
    }));
    // Angles turn clockwise on the canvas because y grows downwards, so up is the negative quarter
    // turn.
    const struct {
        const char* name;
        float angle;
    } arrows[] = {{"Right", 0.0f}, {"Left", kPi}, {"Up", -kPi / 2}, {"Down", kPi / 2}};
    for (const auto& a : arrows) {
        s.push_back(Sprite(std::string("Arrow_") + a.name, 64, 64,
                           std::string("white arrow pointing ") + a.name + " in an ink outline (tintable)",
                           [angle = a.angle](Canvas& c) { c.FillOutlined(kit::ArrowShape(c.Centre(), 54, angle), White, 3.5f); }));
    }
    // The rectangle goes 1 pixel past the canvas on every side, so no edge of it falls inside the
    // picture and the sprite is solid up to its border.
    s.push_back(Sprite("White", 16, 16, "plain white square: tinted fills, masks, lines",
                       [](Canvas& c) { c.Fill(RoundRect(c.Bounds().Expanded(1), 0), kTintWhite); }, Uniform(4)));
    s.push_back(Sprite("Circle", 128, 128, "plain white disc: radial fills, round masks and dots",
                       [](Canvas& c) { c.Fill(Circle(c.Centre(), 63), kTintWhite); }));
    s.push_back(Sprite("Ring", 128, 128, "plain white ring: radial countdowns and highlights",
                       [](Canvas& c) { c.Fill(Ring(c.Centre(), 55, 8), kTintWhite); }));
    s.push_back(Sprite("Glow", 128, 128, "soft white glow fading to transparent (tint it)",
                       [](Canvas& c) { kit::Glow(c, c.Centre(), 64, kTintWhite); }));
    s.push_back(Sprite("Rays", 256, 256, "white sunburst fading outwards: behind rewards and unlocks", Rays));
    s.push_back(Sprite("DropShadow", 96, 96, "soft dark shadow to put under panels", DropShadow, Uniform(40)));
    s.push_back(Sprite("Shade", 64, 64, "translucent ink plate: dims a tile or the screen",
                       [](Canvas& c) { c.Fill(RoundRect(c.Bounds().Expanded(-1), 16), WithAlpha(Ink, 0.65f)); },
                       Uniform(20)));
    s.push_back(Sprite("Divider", 64, 8, "thin light line fading at both ends", [](Canvas& c) {
        c.Fill(Capsule({3, 4}, {61, 4}, 1.6f), [](Vec2 p) {
            // The alpha climbs from 0 at the end to 0.55 at 16 pixels in and stays there until x =
            // 48; at x = 8 it is 0.275. The side borders are also 16, so stretching lengthens the
            // even middle and leaves the fades alone.
            return WithAlpha(White, 0.55f * std::clamp(std::min(p.x, 64.0f - p.x) / 16.0f, 0.0f, 1.0f));
        });
    }, Border{16, 0, 16, 0}));
    s.push_back(Sprite("Hand", 96, 128, "white-gloved hand pointing up: tutorials (turn it to point elsewhere)",
                       [](Canvas& c) { kit::PointingHand(c, c.Bounds()); }));
    s.push_back(Sprite("TapRing", 128, 128, "two white rings: where to tap", [](Canvas& c) {
        c.FillOutlined(Ring(c.Centre(), 54, 4), White, 2.5f);
        // The inner ring is fainter, so its outline colour is given too: the default ink would
        // stay at full strength round a faded ring.
        c.FillOutlined(Ring(c.Centre(), 36, 3), WithAlpha(White, 0.7f), 2.0f, WithAlpha(Ink, 0.7f));
    }));
    s.push_back(Sprite("Skull", 64, 64, "bone skull: kills, deaths, danger",
                       [](Canvas& c) { kit::Skull(c, c.Centre(), 64, Bone, 3.0f); }));
    s.push_back(Sprite("Icon_Fragment", 64, 64, "orange jigsaw piece: weapon fragments", Fragment));
    s.push_back(Sprite("Bar_Back", 64, 32, "dark track of a progress bar", [](Canvas& c) {
        const Shape track = RoundRect(c.Bounds().Expanded(-3), 12);
        c.FillOutlined(track, SlateDeep, 3.0f);
        // The band of ink along the top makes the track look sunken.
        c.Fill(TopBand(Grow(track, -1), 4), WithAlpha(Ink, 0.6f));
    }, Uniform(14)));
    const struct {
        const char* name;
        kit::Tone tone;
    } fills[] = {{"Green", kit::kGreen}, {"Orange", kit::kOrange}, {"Blue", kit::kBlue}, {"Red", kit::kRed},
                 {"Gold", kit::kGold}};
    for (const auto& f : fills) {
        // At 24 high the fill leaves 4 pixels above and below in the 32 of Bar_Back. Its corners
        // end 1 + 9 = 10 pixels in, exactly at the border.
        s.push_back(Sprite(std::string("Bar_Fill_") + f.name, 48, 24,
                           std::string(f.name) + " fill of a progress bar; sits 4 px inside Bar_Back",
                           [tone = f.tone](Canvas& c) { BarFill(c, tone); }, Uniform(10)));
    }
    return atlas;
}

}  // namespace atlas
