// "Stage": the battle HUD (touch stick, fire area, rocket button, buffs, bars, level
// circles, tutorial gestures) and the stage map's level tiles.
#include <algorithm>
#include <cmath>

#include "art_kit.h"
#include "sprite_recipe.h"

namespace atlas {
namespace {

using namespace palette;

// Draws in layers with fixed pixel insets. On a 256-wide canvas r is 124, the white rim sits at
// radius 121 and the faint inner ring at about 69. JoystickDirection uses the same r, so a change
// to the inset here has to be made there too.
void JoystickBackground(Canvas& c) {
    const Vec2 centre = c.Centre();
    const float r = c.Width() * 0.5f - 4.0f;
    c.Fill(Circle(centre, r), WithAlpha(Ink, 0.35f));
    c.Fill(Ring(centre, r - 3, 3.5f), WithAlpha(White, 0.85f));
    c.Fill(Ring(centre, r * 0.56f, 1.5f), WithAlpha(White, 0.25f));
    // Small chevrons at the four compass points hint at the directions.
    for (int i = 0; i < 4; ++i) {
        // Gives 0, 90, 180 and 270 degrees. Each chevron's tip lies at radius 108 and its two arms
        // start at radius 94, 9 pixels to either side, so it points outward whatever the angle.
        const float a = Degrees(90.0f * i);
        const Vec2 tip = Polar(centre, r - 16, a);
        const Vec2 back = Polar(centre, r - 30, a);
        const Vec2 side = Rotated(Vec2{0, 1}, a) * 9.0f;
        c.Fill(Union(Capsule(back + side, tip, 2.5f), Capsule(back - side, tip, 2.5f)), WithAlpha(White, 0.6f));
    }
}

void JoystickHandle(Canvas& c) {
    const Vec2 centre = c.Centre();
    const float r = c.Width() * 0.5f - 6.0f;
    // The shadow goes first, slightly larger than the knob and 4 pixels lower, so only its lower
    // edge shows once the knob covers it.
    c.Fill(Circle(centre + Vec2{0, 4}, r + 3), WithAlpha(Ink, 0.4f));
    c.FillOutlined(Circle(centre, r), GreyLight, 4.0f);
    // Moving the white disc up 3 pixels makes the grey rim uneven: 8 - 3 = 5 pixels at the top and
    // 8 + 3 = 11 at the bottom, which reads as thickness.
    c.Fill(Circle(centre + Vec2{0, -3}, r - 8), White);
    c.Fill(Ring(centre, r * 0.45f, 2.5f), WithAlpha(Grey, 0.6f));
    // The ellipse is turned about its own centre, not the canvas centre, so the tilt does not
    // shift the highlight away from the upper left.
    c.Fill(Rotated(Ellipse(centre + Vec2{-r * 0.35f, -r * 0.5f}, r * 0.28f, r * 0.1f), centre + Vec2{-r * 0.35f, -r * 0.5f},
                   Degrees(-30)),
           WithAlpha(White, 0.9f));
}

void JoystickDirection(Canvas& c) {
    // The same size as the background and centred on it, so turning the sprite about its
    // centre points the glowing arc and arrow along the stick.
    const Vec2 centre = c.Centre();
    // Must stay equal to r in JoystickBackground: the arc's ring at r - 3 then falls exactly on
    // the white rim, at radius 121 in both sprites.
    const float r = c.Width() * 0.5f - 4.0f;
    // A triangle from the centre cuts the ring down to the 80 degrees around angle 0, which points
    // right. Its corners lie at 2r because the far side is a straight chord: with r = 124 the
    // chord is 248 * cos(40), about 190, from the centre, well outside the ring. Corners at r
    // would put it at about 95 and cut the arc away.
    const Shape arc = Intersect(Ring(centre, r - 3, 6.0f),
                                Polygon({centre, Polar(centre, r * 2, Degrees(-40)), Polar(centre, r * 2, Degrees(40))}));
    c.Fill(Grow(arc, 2.0f), WithAlpha(Ink, 0.5f));
    c.Fill(arc, Orange);
    // The arrowhead spans 80 to 110 pixels right of the centre, so it stays inside the arc at 121.
    // The offsets are fixed pixels, not fractions of r, and need adjusting if the sprite size
    // changes.
    const Shape head = RoundPolygon({{centre.x + r - 44, centre.y - 26}, {centre.x + r - 14, centre.y},
                                     {centre.x + r - 44, centre.y + 26}},
                                    4.0f);
    c.FillOutlined(head, OrangeLight, 3.0f);
}

void FireRing(Canvas& c) {
    const Vec2 centre = c.Centre();
    const float r = c.Width() * 0.5f - 6.0f;
    const Rgba line = WithAlpha(White, 0.9f);
    // All parts are joined into one shape before painting. Both fills are translucent, so parts
    // painted one by one would show darker or brighter spots wherever they overlap. The four ticks
    // run from r - 12 inward to 0.52r, 78 to about 47 on a 192-wide canvas, staying between the
    // two rings.
    const Shape sight = Union({Ring(centre, r - 4, 4.0f), Ring(centre, r * 0.42f, 3.0f),
                               Capsule({centre.x, centre.y - r + 12}, {centre.x, centre.y - r * 0.52f}, 3.5f),
                               Capsule({centre.x, centre.y + r - 12}, {centre.x, centre.y + r * 0.52f}, 3.5f),
                               Capsule({centre.x - r + 12, centre.y}, {centre.x - r * 0.52f, centre.y}, 3.5f),
                               Capsule({centre.x + r - 12, centre.y}, {centre.x + r * 0.52f, centre.y}, 3.5f),
                               Circle(centre, 5)});
    c.Fill(Grow(sight, 2.5f), WithAlpha(Ink, 0.55f));
    c.Fill(sight, line);
}

void FireButton(Canvas& c, const Font&) {
    const Vec2 centre = c.Centre();
    kit::Badge(c, centre, c.Width() * 0.5f, kit::kRed, 5.0f);
    const float r = c.Width() * 0.3f;
    // Unlike the ticks in FireRing, these cross the ring: with r = 48 they run from about 65 to 22
    // pixels from the centre. The union gives the whole sight a single outline, with no dark lines
    // where ticks and ring meet.
    const Shape sight = Union({Ring(centre, r, 4.5f), Capsule(centre - Vec2{0, r * 1.35f}, centre - Vec2{0, r * 0.45f}, 4.0f),
                               Capsule(centre + Vec2{0, r * 1.35f}, centre + Vec2{0, r * 0.45f}, 4.0f),
                               Capsule(centre - Vec2{r * 1.35f, 0}, centre - Vec2{r * 0.45f, 0}, 4.0f),
                               Capsule(centre + Vec2{r * 1.35f, 0}, centre + Vec2{r * 0.45f, 0}, 4.0f),
                               Circle(centre, 5)});
    c.FillOutlined(sight, White, 3.0f);
}

void BuffDoubleAttack(Canvas& c, const Font& font) {
    const Vec2 centre = c.Centre();
    const float w = static_cast<float>(c.Width());
    kit::Badge(c, centre, w * 0.5f, kit::kRed);
    // Two rounds leaning apart above the "x2".
    for (float side : {-1.0f, 1.0f}) {
        // Each round has its own origin, 0.13 of the width left or right of the centre. The lean
        // pivots about this point, so the bases keep their spacing while the tips spread.
        const Vec2 base = centre + Vec2{side * w * 0.13f, w * 0.04f};
        const float lean = Degrees(side * 14.0f);
        // Takes offsets as fractions of the canvas width, with negative y towards the tip, and
        // returns the leaning position on the canvas.
        auto at = [&](float x, float y) { return base + Rotated(Vec2{x, y} * w, lean); };
        const Shape tip = Union(Circle(at(0, -0.26f), w * 0.06f), Capsule(at(0, -0.26f), at(0, -0.16f), w * 0.06f));
        // The casing is built upright at the origin and then placed, because a rectangle has to be
        // turned as a whole. The tip is made of round shapes, so turning their end points with
        // at() is enough.
        const Shape casing = RoundRect(Box::Around({0, 0}, w * 0.065f, w * 0.1f), 2.0f);
        const Shape placedCasing = Placed(casing, Placement{1.0f, lean, at(0, -0.07f)});
        // One dark backing under tip and casing together outlines the whole round. The casing's
        // own thinner outline, painted last, then draws the seam between copper and brass.
        c.Fill(Grow(Union(tip, placedCasing), 2.5f), Ink);
        c.Fill(tip, Copper);
        c.FillOutlined(placedCasing, Brass, 1.2f);
    }
    kit::OutlinedText(c, font, "x2", centre + Vec2{0, w * 0.2f}, w * 0.22f, White, 3.5f, w * 0.6f);
}

void BuffHeadShot(Canvas& c, const Font&) {
    const Vec2 centre = c.Centre();
    kit::Badge(c, centre, c.Width() * 0.5f, kit::kBlue);
    kit::ZombieHead(c, centre + Vec2{0, 4}, c.Width() * 0.6f, 3.0f);
    const float r = c.Width() * 0.25f;
    const Vec2 aim = centre + Vec2{0, -2};
    // Has no centre dot, and its ticks stop 0.55r from the middle, about 15 pixels on a 112-wide
    // badge, so the face under the sight stays visible.
    const Shape sight = Union({Ring(aim, r, 3.0f), Capsule(aim - Vec2{0, r * 1.45f}, aim - Vec2{0, r * 0.55f}, 2.6f),
                               Capsule(aim + Vec2{0, r * 1.45f}, aim + Vec2{0, r * 0.55f}, 2.6f),
                               Capsule(aim - Vec2{r * 1.45f, 0}, aim - Vec2{r * 0.55f, 0}, 2.6f),
                               Capsule(aim + Vec2{r * 1.45f, 0}, aim + Vec2{r * 0.55f, 0}, 2.6f)});
    c.FillOutlined(sight, Red, 2.5f);
}

void Track(Canvas& c) {
    // The 3-pixel inset leaves room for the outline, which lies outside the shape. On the 256x40
    // tracks the rounded corners end 3 + 14 = 17 pixels in, just within the 18-pixel nine-slice
    // border; a larger radius or inset needs a larger border, or the corners stretch.
    const Shape track = RoundRect(c.Bounds().Expanded(-3), 14);
    c.FillOutlined(track, WithAlpha(SlateDeep, 0.9f), 3.0f);
    c.Fill(TopBand(Grow(track, -1), 4), WithAlpha(Ink, 0.6f));
}

void TrackFill(Canvas& c, const kit::Tone& tone) {
    const Shape bar = RoundRect(c.Bounds().Expanded(-1), 12);
    // The bar shrinks by 1.5 pixels and the outline adds the same 1.5 back, so the drawn edge
    // stays 1 pixel inside the canvas. The outline uses the tone's dark shade in place of the
    // default ink. Corners end 1 + 12 = 13 pixels in, within the 14-pixel border the fills are
    // given.
    c.FillOutlined(Grow(bar, -1.5f), tone.base, 1.5f, tone.dark);
    c.Fill(TopBand(Grow(bar, -1.5f), 6), tone.light);
}

void MapPin(Canvas& c) {
    const float w = static_cast<float>(c.Width());
    const Vec2 head{w / 2, w / 2};
    const float r = w / 2 - 5;
    // The tail's upper corners lie about 0.86r from the head's centre, inside the circle, so the
    // two shapes join without a step. Only the tip depends on the canvas height: at 48x60 the head
    // is centred at (24, 24) with r = 19 and the tip is at y = 55.
    const Shape pin = Union(Circle(head, r), RoundPolygon({{head.x - r * 0.7f, head.y + r * 0.5f},
                                                           {head.x + r * 0.7f, head.y + r * 0.5f},
                                                           {head.x, static_cast<float>(c.Height()) - 5}},
                                                          2.0f));
    c.FillOutlined(pin, Orange, 3.5f);
    c.Fill(BottomBand(pin, 5), OrangeDark);
    c.Fill(Circle(head, r * 0.42f), White);
}

// Every coordinate comes from the width, so the canvas has to be square. Painting order matters:
// the roof covers the top of the walls, and the door covers the shaded band at their foot.
void SafeHouse(Canvas& c) {
    const float w = static_cast<float>(c.Width());
    const Shape walls = RoundRect(Box{w * 0.2f, w * 0.45f, w * 0.8f, w - 6}, 3);
    const Shape roof = RoundPolygon({{w * 0.5f, 6}, {w - 5, w * 0.5f}, {5, w * 0.5f}}, 3);
    c.FillOutlined(walls, Bone, 3.5f);
    c.Fill(BottomBand(walls, 5), Mix(Bone, Ink, 0.2f));
    c.FillOutlined(roof, Red, 3.5f);
    c.Fill(BottomBand(roof, 5), RedDark);
    c.FillOutlined(RoundRect(Box{w * 0.42f, w * 0.64f, w * 0.58f, w - 6}, 2), WoodDark, 2.0f);
    c.FillOutlined(RoundRect(Box{w * 0.26f, w * 0.55f, w * 0.38f, w * 0.67f}, 1), BlueLight, 2.0f);
}

void JerryCan(Canvas& c) {
    const float w = static_cast<float>(c.Width());
    const Shape body = RoundPolygon({{w * 0.18f, w * 0.28f}, {w * 0.56f, w * 0.28f}, {w * 0.82f, w * 0.4f},
                                     {w * 0.82f, w - 6}, {w * 0.18f, w - 6}},
                                    5);
    const Shape spout = Capsule({w * 0.66f, w * 0.3f}, {w * 0.8f, w * 0.12f}, 5);
    // The hole ends at 0.26w, above the body's top at 0.28w, while the handle itself reaches down
    // to 0.34w. The handle therefore overlaps the body and its opening stays clear.
    const Shape handle = Subtract(RoundRect(Box{w * 0.2f, w * 0.1f, w * 0.54f, w * 0.34f}, 5),
                                  RoundRect(Box{w * 0.29f, w * 0.16f, w * 0.45f, w * 0.26f}, 3));
    // Outlining the union keeps ink lines out of the joints. The later shading uses body alone, so
    // the bands follow the can and not the spout or handle.
    c.FillOutlined(Union({body, spout, handle}), Red, 3.5f);
    c.Fill(BottomBand(body, 6), RedDark);
    c.Fill(Union(Capsule({w * 0.3f, w * 0.52f}, {w * 0.7f, w * 0.84f}, 3.5f),
                 Capsule({w * 0.7f, w * 0.52f}, {w * 0.3f, w * 0.84f}, 3.5f)),
           RedDark);
    c.Fill(TopBand(body, 3), RedLight);
}

void Heart(Canvas& c) {
    const float w = static_cast<float>(c.Width());
    const float r = w * 0.22f;
    // The two lobes overlap, since their centres are 0.38w apart and their radii add up to 0.44w.
    // They meet at about 0.25w from the top, above the triangle's flat edge at 0.42w, so the notch
    // survives and no gap opens below it.
    const Shape heart = Union({Circle({w * 0.31f, w * 0.36f}, r), Circle({w * 0.69f, w * 0.36f}, r),
                               RoundPolygon({{w * 0.1f, w * 0.42f}, {w * 0.9f, w * 0.42f}, {w * 0.5f, w * 0.9f}}, 4)});
    c.FillOutlined(heart, Red, 3.5f);
    c.Fill(BottomBand(heart, 7), RedDark);
    c.Fill(Circle({w * 0.3f, w * 0.32f}, w * 0.07f), RedLight);
}

void SwipeArrows(Canvas& c) {
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    const Shape arrows = Union(kit::ArrowShape({w * 0.3f, h / 2}, w * 0.36f, kPi), kit::ArrowShape({w * 0.7f, h / 2}, w * 0.36f, 0));
    c.FillOutlined(arrows, White, 4.0f);
    for (float x : {w * 0.46f, w * 0.5f, w * 0.54f}) c.Fill(Circle({x, h / 2}, 2.5f), Orange);
}

void StageTile(Canvas& c) {
    kit::Panel(c, c.Bounds(), SlateMid, BlueDark, 22);
    // The coloured top strip of the tile, inside the nine-slice top border.
    const Shape strip = RoundRect(Box{9, 9, static_cast<float>(c.Width()) - 9, 22}, 8);
    c.Fill(strip, Blue);
    c.Fill(TopBand(strip, 3), BlueLight);
}

}  // namespace

// Builds the list of sprites; the painting happens when each callable is given a canvas. Some of
// the lambdas hold font by reference, so the font must outlive the returned recipe. Where a
// callable uses literal sizes, they belong to the width and height given beside it and must change
// together.
AtlasRecipe StageAtlas(const Font& font) {
    AtlasRecipe atlas{"Stage", "The battle HUD and the stage map's tiles.", {}};
    auto& s = atlas.sprites;
    s.push_back(Sprite("Joystick_Background", 256, 256, "touch stick base: dark see-through disc, white rim, direction hints",
                       JoystickBackground));
    s.push_back(Sprite("Joystick_Handle", 128, 128, "touch stick knob, white with a grey rim", JoystickHandle));
    s.push_back(Sprite("Joystick_Direction", 256, 256,
                       "orange arc and arrow on the right edge of a base-sized sprite; turn it about its centre",
                       JoystickDirection));
    s.push_back(Sprite("Fire_Ring", 192, 192, "white crosshair ring marking the fire area", FireRing));
    s.push_back(Sprite("Button_Fire", 160, 160, "round red fire button with a white crosshair",
                       [&font](Canvas& c) { FireButton(c, font); }));
    // The radius 80 is half of the 160-pixel canvas, so the badge fills it. RocketTimer has the
    // same canvas size so the two can be laid over each other.
    s.push_back(Sprite("RocketButton", 160, 160, "round orange face of the rocket button (the weapon image goes on top)",
                       [](Canvas& c) { kit::Badge(c, c.Centre(), 80, kit::kOrange, 5.0f); }));
    s.push_back(Sprite("RocketTimer", 160, 160, "white ring the size of RocketButton: its radial countdown",
                       [](Canvas& c) { c.Fill(Ring(c.Centre(), 71, 6), Rgba{1, 1, 1, 1}); }));
    // With y pointing down, -45 degrees aims the rocket up and to the right.
    s.push_back(Sprite("Icon_Rocket", 96, 96, "a rocket flying up and right",
                       [](Canvas& c) { kit::Rocket(c, c.Centre(), 104, Degrees(-45), 3.0f); }));
    s.push_back(Sprite("Buff_DoubleAttack", 112, 112, "red badge, crossed rounds and x2: the double-attack buff",
                       [&font](Canvas& c) { BuffDoubleAttack(c, font); }));
    s.push_back(Sprite("Buff_HeadShot", 112, 112, "blue badge, a zombie head in red crosshairs: the head-shot buff",
                       [&font](Canvas& c) { BuffHeadShot(c, font); }));
    s.push_back(Sprite("Distance_Back", 256, 40, "dark track of the route progress bar", Track, Uniform(18)));
    s.push_back(Sprite("Distance_Fill", 64, 32, "orange fill of the route progress bar",
                       [](Canvas& c) { TrackFill(c, kit::kOrange); }, Uniform(14)));
    s.push_back(Sprite("Distance_Marker", 48, 60, "orange map pin: the player on the route bar", MapPin));
    s.push_back(Sprite("Distance_House", 72, 72, "the safe house at the end of the route", SafeHouse));
    s.push_back(Sprite("Fuel_Back", 256, 40, "dark track of the car's fuel gauge", Track, Uniform(18)));
    s.push_back(Sprite("Fuel_Fill", 64, 32, "toxic-green fill of the fuel gauge",
                       [](Canvas& c) { TrackFill(c, kit::kGreen); }, Uniform(14)));
    s.push_back(Sprite("Icon_Fuel", 72, 72, "red jerrycan: fuel", JerryCan));
    s.push_back(Sprite("Health_Fill", 64, 32, "red fill of the health bar",
                       [](Canvas& c) { TrackFill(c, kit::kRed); }, Uniform(14)));
    s.push_back(Sprite("Icon_Heart", 72, 72, "red heart: the player's health", Heart));
    s.push_back(Sprite("Icon_Zombie", 72, 72, "toxic-green zombie head: the kill counter",
                       [](Canvas& c) { kit::ZombieHead(c, c.Centre(), 72, 3.5f); }));
    s.push_back(Sprite("LevelCircle_Current", 80, 80, "orange badge behind the current level's number",
                       [](Canvas& c) { kit::Badge(c, c.Centre(), 40, kit::kOrange); }));
    s.push_back(Sprite("LevelCircle_Next", 80, 80, "slate badge behind the next level's number",
                       [](Canvas& c) { kit::Badge(c, c.Centre(), 40, kit::kSlate); }));
    // The plate's corners end 2 + 20 = 22 pixels in, within the 24-pixel border, so stretching
    // leaves them round.
    s.push_back(Sprite("HudPanel", 96, 64, "see-through dark plate behind the ammunition counter", [](Canvas& c) {
        const Shape plate = RoundRect(c.Bounds().Expanded(-2), 20);
        c.Fill(plate, WithAlpha(Ink, 0.55f));
        // Shrinking the plate before stroking keeps the light line inside its edge, where it
        // always has the dark fill beneath it.
        c.Fill(Stroke(Grow(plate, -1.5f), 1.2f), WithAlpha(White, 0.2f));
    }, Uniform(24)));
    // The fades are 56 pixels wide and the side borders 60, so stretching affects only the evenly
    // coloured middle. The 12-pixel top border likewise holds the orange rule, which ends at y =
    // 11.
    s.push_back(Sprite("LevelBanner", 256, 72, "see-through dark strip fading at both ends: the level title", [](Canvas& c) {
        const float w = static_cast<float>(c.Width());
        c.Fill(RoundRect(Box{0, 8, w, 64}, 0), [w](Vec2 p) {
            // Opacity grows with the distance to the nearer end: 0 at the edge, 0.3 at 28 pixels,
            // and 0.6 from 56 pixels on. The clamp holds it level across the middle.
            return WithAlpha(Ink, 0.6f * std::clamp(std::min(p.x, w - p.x) / 56.0f, 0.0f, 1.0f));
        });
        c.Fill(RoundRect(Box{0, 8, w, 11}, 0), [w](Vec2 p) {
            return WithAlpha(Orange, std::clamp(std::min(p.x, w - p.x) / 56.0f, 0.0f, 1.0f));
        });
    }, Border{60, 12, 60, 12}));
    s.push_back(Sprite("Swipe", 256, 96, "white double arrow: drag sideways to steer (tutorial)", SwipeArrows));
    s.push_back(Sprite("HurtVignette", 256, 256, "red edges fading to a clear centre: the player is hit", [](Canvas& c) {
        const Vec2 centre = c.Centre();
        // The rectangle reaches 1 pixel past the canvas, so its anti-aliased edge falls outside
        // and the border pixels get full coverage.
        c.Fill(RoundRect(c.Bounds().Expanded(1), 0), [centre](Vec2 p) {
            // 128 is half the sprite's size and maps the canvas to -1..1 on both axes; it must
            // follow any change of size.
            const Vec2 q = (p - centre) / 128.0f;
            // Blends a square distance (60%) with a round one (40%), giving a clear area between a
            // box and a circle. Straight out from the centre both are equal: nothing shows up to
            // 0.55, 0.775 gives t = 0.5, and the edge gives t = 1. Corners exceed 1 and are
            // clamped.
            const float t = std::clamp((std::max(std::fabs(q.x), std::fabs(q.y)) * 0.6f + Length(q) * 0.4f - 0.55f) / 0.45f,
                                       0.0f, 1.0f);
            // Squaring t softens the inner edge: t = 0.5 gives an opacity of 0.2, not 0.4, and the
            // maximum is 0.8.
            return WithAlpha(Red, 0.8f * t * t);
        });
    }));
    // The coloured strip ends at y = 22, inside the 40-pixel border, so it keeps its height when
    // the tile is stretched.
    s.push_back(Sprite("StageTile", 160, 160, "stage map tile: slate with a blue rim and top strip (grey it when locked)",
                       StageTile, Uniform(40)));
    // The side borders of 12 hold the round ends, which curve within the first and last 6 pixels.
    // Top and bottom borders are 0 because the rule is meant to stretch only in length.
    s.push_back(Sprite("StageLine", 128, 12, "orange rule under a stage tile's title", [](Canvas& c) {
        const Shape line = Capsule({6, 6}, {122, 6}, 3);
        c.FillOutlined(line, Orange, 1.5f, OrangeDark);
    }, Border{12, 0, 12, 0}));
    s.push_back(Sprite("StageNumber", 96, 96, "orange badge behind a stage's number",
                       [](Canvas& c) { kit::Badge(c, c.Centre(), 48, kit::kOrange); }));
    s.push_back(Sprite("StageStar", 48, 48, "small gold star: an earned star on a stage tile",
                       [](Canvas& c) { kit::Star(c, c.Centre(), 24, true, 2.5f); }));
    // Same canvas and radius as StageStar, so one can replace the other without moving.
    s.push_back(Sprite("StageStar_Empty", 48, 48, "small slate star: a star still to earn",
                       [](Canvas& c) { kit::Star(c, c.Centre(), 24, false, 2.5f); }));
    return atlas;
}

}  // namespace atlas
