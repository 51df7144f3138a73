/*
 * Builds small pictures from geometric shapes painted in layers on a canvas. The drawing functions
 * derive their measures from the box, radius or size they get, so a piece keeps its proportions at
 * different sizes. They fill from back to front, and a later fill covers an earlier one, so the
 * order of the calls is part of the picture. FillOutlined puts its ink outside the shape, which is
 * why many pieces first take the outline off their size. The functions that return a Shape give
 * geometry alone and leave the colour to the caller. y grows downwards, and no state is kept
 * between calls.
 */
#include "art_kit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace atlas::kit {
namespace {

// Makes the room FillOutlined needs: a box shrunk by the outline's width gets its ink back out to
// the original edge.
Box Shrunk(Box b, float by) { return b.Expanded(-by); }

// The soft white shine of glossy things: a thin ellipse high on the left.
void Shine(Canvas& canvas, Vec2 centre, float rx, float ry, float angle, float alpha) {
    // Turning about the ellipse's own centre tilts the shine without moving it.
    canvas.Fill(Rotated(Ellipse(centre, rx, ry), centre, angle), WithAlpha(palette::White, alpha));
}

}  // namespace

// The dark body goes down first and the face stops lip pixels short of its bottom. In a 128 x 112
// box with outline 4 and lip 10 the body runs from y 4 to 108 and the face from 4 to 98, so the
// last 10 rows of the body stay visible as the lip.
void Button(Canvas& canvas, Box box, const Tone& tone, float radius, float lip, float outline) {
    const Box face = Shrunk(box, outline);
    const Shape whole = RoundRect(face, radius);
    canvas.FillOutlined(whole, tone.dark, outline);
    const Shape top = RoundRect(Box{face.x0, face.y0, face.x1, face.y1 - lip}, radius);
    canvas.Fill(top, tone.base);
    canvas.Fill(TopBand(top, radius * 0.3f), tone.light);
    // A gloss spot in the top-left corner, inside the nine-slice border.
    Shine(canvas, {face.x0 + radius * 0.85f, face.y0 + radius * 0.55f}, radius * 0.42f, radius * 0.16f,
          Degrees(-25.0f), 0.75f);
}

void Panel(Canvas& canvas, Box box, Rgba fill, Rgba rimColour, float radius, float rim, float outline) {
    const Box outer = Shrunk(box, outline);
    canvas.FillOutlined(RoundRect(outer, radius), rimColour, outline);
    // Taking the rim off the radius keeps the inner corners concentric with the outer ones, so the
    // rim is equally wide round the bend: radius 24 and rim 5 give 19. The floor of 2 takes over
    // when the rim is almost as wide as the radius or wider, where the difference would be near
    // zero or negative.
    const Shape inner = RoundRect(Shrunk(outer, rim), std::max(2.0f, radius - rim));
    canvas.Fill(inner, fill);
    // A faint inner shadow under the rim's top edge gives the field depth.
    canvas.Fill(TopBand(inner, 3.0f), WithAlpha(palette::Ink, 0.35f));
}

void Badge(Canvas& canvas, Vec2 centre, float radius, const Tone& tone, float outline) {
    const float r = radius - outline;
    canvas.FillOutlined(Circle(centre, r), tone.dark, outline);
    // Radius 48 with outline 4 gives r = 44 and a face of 37.84, so about 6 pixels of the dark
    // disc remain as the rim. The bevel is this face minus the same circle moved 5.28 down, which
    // leaves a crescent that is thickest at the top.
    const Shape face = Circle(centre, r * 0.86f);
    canvas.Fill(face, tone.base);
    // The top crescent catches the light.
    canvas.Fill(Subtract(face, Circle(centre + Vec2{0.0f, r * 0.12f}, r * 0.86f)), tone.light);
    Shine(canvas, centre + Vec2{-r * 0.38f, -r * 0.52f}, r * 0.26f, r * 0.1f, Degrees(-30.0f), 0.7f);
}

void OutlinedText(Canvas& canvas, const Font& font, std::string_view text, Vec2 centre, float capHeight, Rgba fill,
                  float outline, float maxWidth) {
    // One shape serves both the shadow and the outlined letters, so they line up. The shadow
    // sticks out below the ink by 0.6 of the outline, 3 pixels for an outline of 5.
    const Shape letters = font.Text(text, centre, capHeight, maxWidth);
    // A drop shadow under the outline reads as the letters standing off the face.
    canvas.Fill(Moved(Grow(letters, outline), {0.0f, outline * 0.6f}), palette::Ink);
    canvas.FillOutlined(letters, fill, outline);
}

// Ten corners, 36 degrees apart, alternate between the full radius and half of it. Even steps are
// tips: i = 0 lies at -90 degrees, straight up, and i = 1 at -54 is the valley to its right.
Shape StarShape(Vec2 centre, float radius) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i)
        points.push_back(Polar(centre, i % 2 == 0 ? radius : radius * 0.5f, Degrees(-90.0f + 36.0f * i)));
    return RoundPolygon(points, radius * 0.08f);
}

void Star(Canvas& canvas, Vec2 centre, float radius, bool filled, float outline) {
    const float r = radius - outline;
    const Shape star = StarShape(centre, r);
    const Rgba face = filled ? palette::Gold : palette::SlateMid;
    const Rgba shade = filled ? palette::GoldDark : palette::SlateDeep;
    canvas.FillOutlined(star, face, outline);
    // The right half of every arm is in shade: the star looks cut from a solid.
    for (int i = 0; i < 5; ++i) {
        // The triangle's corners lie 1.2 times as far out as the star's own (0.6 against 0.5 at
        // the valley), so the star's rounded edge cuts the shade and no unshaded sliver is left
        // along it. For i = 0 it spans -90 to -54 degrees, the right side of the top arm.
        const Vec2 tip = Polar(centre, r * 1.2f, Degrees(-90.0f + 72.0f * i));
        const Vec2 valley = Polar(centre, r * 0.6f, Degrees(-90.0f + 72.0f * i + 36.0f));
        canvas.Fill(Intersect(star, Polygon({centre, tip, valley})), shade);
    }
    if (filled) Shine(canvas, centre + Vec2{-r * 0.22f, -r * 0.3f}, r * 0.16f, r * 0.07f, Degrees(-35.0f), 0.8f);
}

void Coin(Canvas& canvas, const Font& font, Vec2 centre, float radius, float outline) {
    const float r = radius - outline;
    canvas.FillOutlined(Circle(centre, r), palette::GoldDark, outline);
    // The face sits a little above the centre of the dark disc, which makes the coin look thick.
    // Radius 40 with outline 4 gives r = 36: the dark edge is 2.88 pixels at the top and 7.2 at
    // the bottom.
    const Shape face = Circle(centre - Vec2{0.0f, r * 0.06f}, r * 0.86f);
    canvas.Fill(face, palette::Gold);
    canvas.Fill(Ring(centre - Vec2{0.0f, r * 0.06f}, r * 0.66f, r * 0.05f), palette::GoldDark);
    const Shape sign = font.Text("$", centre - Vec2{0.0f, r * 0.06f}, r * 0.72f);
    // The light copy goes first and slightly lower, so only a thin bright edge shows under the
    // dark sign painted over it.
    canvas.Fill(Moved(sign, {0.0f, r * 0.06f}), palette::GoldLight);
    canvas.Fill(sign, palette::GoldDark);
    Shine(canvas, centre + Vec2{-r * 0.42f, -r * 0.42f}, r * 0.22f, r * 0.09f, Degrees(-45.0f), 0.85f);
}

void Padlock(Canvas& canvas, Box box, float outline) {
    const float w = box.Width();
    const float h = box.Height();
    const Vec2 c{box.Centre().x, box.y0 + h * 0.40f};
    // The shackle: a thick arch on two legs, drawn first so the body covers its feet.
    const float arch = w * 0.27f;
    // The arch and both legs share this thickness, so they join without a step.
    const float thick = w * 0.075f;
    // The half-plane keeps the upper half of the ring, and the legs carry on down from its two
    // ends. They reach 0.58 of the height while the body starts at 0.42, so their round feet end
    // well behind the body.
    const Shape shackle = Union(Intersect(Ring(c, arch, thick), HalfPlane(c, {0.0f, 1.0f})),
                                Union(Capsule(c + Vec2{-arch, 0.0f}, c + Vec2{-arch, h * 0.18f}, thick),
                                      Capsule(c + Vec2{arch, 0.0f}, c + Vec2{arch, h * 0.18f}, thick)));
    canvas.FillOutlined(shackle, palette::SteelLight, outline);
    // The sides give up the outline and another 4% of the width, the bottom just the outline, so
    // the ink stays in the box. With w = 72 and outline 4 the body spans x from 6.88 to 65.12.
    const Box body{box.x0 + outline + w * 0.04f, box.y0 + h * 0.42f, box.x1 - outline - w * 0.04f,
                   box.y1 - outline};
    const Shape bodyShape = RoundRect(body, w * 0.12f);
    canvas.FillOutlined(bodyShape, palette::Gold, outline);
    canvas.Fill(BottomBand(bodyShape, h * 0.1f), palette::GoldDark);
    canvas.Fill(TopBand(bodyShape, h * 0.05f), palette::GoldLight);
    // The keyhole is placed from the body, not the box, so it follows the body if its measures
    // change.
    const Vec2 hole{body.Centre().x, body.y0 + body.Height() * 0.42f};
    canvas.Fill(Union(Circle(hole, w * 0.085f),
                      Polygon({hole + Vec2{-w * 0.045f, 0.0f}, hole + Vec2{w * 0.045f, 0.0f},
                               hole + Vec2{w * 0.07f, h * 0.16f}, hole + Vec2{-w * 0.07f, h * 0.16f}})),
                palette::Ink);
}

Shape TickShape(Vec2 centre, float size) {
    const float t = size * 0.1f;
    const Vec2 a = centre + Vec2{-0.33f, 0.02f} * size;
    const Vec2 b = centre + Vec2{-0.1f, 0.26f} * size;
    const Vec2 c = centre + Vec2{0.34f, -0.26f} * size;
    return Union(Capsule(a, b, t), Capsule(b, c, t));
}

void Tick(Canvas& canvas, Vec2 centre, float size, const Tone& tone, float outline) {
    // Both sides give up the outline: size 72 with outline 4 leaves a tick of 64.
    const Shape tick = TickShape(centre, size - 2.0f * outline);
    canvas.Fill(Moved(Grow(tick, outline), {0.0f, outline * 0.7f}), palette::Ink);
    canvas.FillOutlined(tick, tone.base, outline);
    canvas.Fill(TopBand(tick, size * 0.05f), tone.light);
}

Shape CrossShape(Vec2 centre, float size) {
    const float d = size * 0.3f;
    const float t = size * 0.1f;
    return Union(Capsule(centre + Vec2{-d, -d}, centre + Vec2{d, d}, t),
                 Capsule(centre + Vec2{-d, d}, centre + Vec2{d, -d}, t));
}

void Skull(Canvas& canvas, Vec2 centre, float size, Rgba bone, float outline) {
    const float s = size - 2.0f * outline;
    const Vec2 top = centre + Vec2{0.0f, -s * 0.08f};
    const Shape cranium = Circle(top, s * 0.4f);
    const Shape jaw = RoundRect(Box::Around(centre + Vec2{0.0f, s * 0.3f}, s * 0.24f, s * 0.16f), s * 0.08f);
    // Cranium and jaw are joined before outlining, so the ink runs round the whole skull and not
    // across the cheeks.
    const Shape skull = Union(cranium, jaw);
    canvas.FillOutlined(skull, bone, outline);
    // This band belongs to the cranium alone. It falls across the overlap with the jaw and sets
    // the two apart.
    canvas.Fill(BottomBand(cranium, s * 0.06f), Mix(bone, palette::Ink, 0.2f));
    const Rgba hole = palette::Ink;
    canvas.Fill(Ellipse(top + Vec2{-s * 0.16f, s * 0.05f}, s * 0.12f, s * 0.11f), hole);
    canvas.Fill(Ellipse(top + Vec2{s * 0.16f, s * 0.05f}, s * 0.12f, s * 0.11f), hole);
    canvas.Fill(Polygon({top + Vec2{0.0f, s * 0.17f}, top + Vec2{s * 0.06f, s * 0.28f},
                         top + Vec2{-s * 0.06f, s * 0.28f}}),
                hole);
    // Three dark gaps divide the jaw into four teeth.
    for (int i = -1; i <= 1; ++i) {
        const float x = centre.x + static_cast<float>(i) * s * 0.11f;
        canvas.Fill(Capsule({x, centre.y + s * 0.26f}, {x, centre.y + s * 0.4f}, s * 0.018f), hole);
    }
}

void ZombieHead(Canvas& canvas, Vec2 centre, float size, float outline) {
    const float s = size - 2.0f * outline;
    // The jaw is shifted 0.02 of s to the right of the skull, which makes the head slightly
    // lopsided.
    const Shape head = Union(Ellipse(centre + Vec2{0.0f, -s * 0.06f}, s * 0.36f, s * 0.4f),
                             RoundRect(Box::Around(centre + Vec2{0.02f * s, s * 0.26f}, s * 0.27f, s * 0.14f),
                                       s * 0.1f));
    canvas.FillOutlined(head, palette::Toxic, outline);
    canvas.Fill(BottomBand(head, s * 0.1f), palette::GreenDark);
    // Ragged hair, sunken eyes with red glints, a stitched grin.
    canvas.Fill(Intersect(head, Polygon({centre + Vec2{-0.4f, -0.5f} * s, centre + Vec2{0.4f, -0.5f} * s,
                                         centre + Vec2{0.4f, -0.22f} * s, centre + Vec2{0.2f, -0.3f} * s,
                                         centre + Vec2{0.05f, -0.2f} * s, centre + Vec2{-0.12f, -0.3f} * s,
                                         centre + Vec2{-0.4f, -0.18f} * s})),
                palette::WoodDark);
    // side mirrors the eye and also pushes its red glint outwards, away from the nose.
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 eye = centre + Vec2{side * s * 0.15f, -s * 0.02f};
        canvas.Fill(Circle(eye, s * 0.095f), palette::Ink);
        canvas.Fill(Circle(eye + Vec2{side * s * 0.02f, 0.0f}, s * 0.035f), palette::Red);
    }
    const Vec2 mouth = centre + Vec2{0.0f, s * 0.25f};
    canvas.Fill(Capsule(mouth + Vec2{-s * 0.17f, 0.0f}, mouth + Vec2{s * 0.17f, -s * 0.02f}, s * 0.035f),
                palette::Ink);
    // Five stitches from -0.14 to 0.14 of s stay inside the mouth line, which reaches 0.17 to each
    // side.
    for (int i = -2; i <= 2; ++i) {
        const float x = mouth.x + static_cast<float>(i) * s * 0.07f;
        canvas.Fill(Capsule({x, mouth.y - s * 0.06f}, {x, mouth.y + s * 0.05f}, s * 0.014f), palette::Ink);
    }
}

void PointingHand(Canvas& canvas, Box box, float outline) {
    // Laid out on a 96 x 128 grid and scaled into the box.
    const float k = std::min(box.Width() / 96.0f, box.Height() / 128.0f);
    // The smaller scale wins and the grid is centred in whatever is left. A 96 x 128 box gives k =
    // 1 and its own corner as origin; a 192 x 128 box keeps k = 1 and leaves 48 pixels free on
    // each side.
    const Vec2 o{box.Centre().x - 48.0f * k, box.Centre().y - 64.0f * k};
    auto P = [&](float x, float y) { return o + Vec2{x, y} * k; };
    const Shape index = Capsule(P(40, 16), P(40, 62), 10.5f * k);
    const Shape palm = RoundRect(Box{P(25, 52).x, P(25, 52).y, P(77, 104).x, P(77, 104).y}, 14.0f * k);
    const Shape thumb = Capsule(P(30, 84), P(15, 64), 9.0f * k);
    const Shape f1 = Capsule(P(52, 60), P(72, 60), 9.0f * k);
    const Shape f2 = Capsule(P(52, 76), P(74, 76), 9.0f * k);
    const Shape f3 = Capsule(P(52, 92), P(71, 92), 8.0f * k);
    const Shape cuff = RoundRect(Box{P(23, 100).x, P(23, 100).y, P(79, 122).x, P(79, 122).y}, 6.0f * k);
    const Shape hand = Union({index, palm, thumb, f1, f2, f3, cuff});
    // The full-width ink goes under the whole hand at once, so the lines between the parts can be
    // the thinner seam.
    canvas.Fill(Grow(hand, outline), palette::Ink);
    // Palm and thumb are filled without a seam so that they merge into one surface.
    canvas.Fill(Union(palm, thumb), palette::White);
    const float seam = std::max(1.5f, outline * 0.5f);
    // Painted from the lowest finger up, so each one overlaps the finger below it. The index
    // finger follows and covers the inner ends of its neighbours.
    for (const Shape* finger : {&f3, &f2, &f1}) canvas.FillOutlined(*finger, palette::White, seam);
    canvas.FillOutlined(index, palette::White, seam);
    canvas.Fill(BottomBand(Union(palm, f3), 5.0f * k), palette::GreyLight);
    // The cuff comes late because it hides the palm's lower edge: it starts at 100 on the grid and
    // the palm ends at 104.
    canvas.FillOutlined(cuff, palette::Orange, seam);
    canvas.Fill(BottomBand(cuff, 6.0f * k), palette::OrangeDark);
}

Shape ArrowShape(Vec2 centre, float length, float angle) {
    const float s = length;
    std::vector<Vec2> points = {{-0.5f, -0.15f}, {0.04f, -0.15f}, {0.04f, -0.4f}, {0.5f, 0.0f},
                                {0.04f, 0.4f},   {0.04f, 0.15f},  {-0.5f, 0.15f}};
    // The points are scaled and turned about the origin first and moved to the centre last; moving
    // them earlier would swing the arrow round the origin. At angle 0 the tip is half a length to
    // the right of the centre.
    for (Vec2& p : points) p = centre + Rotated(p * s, angle);
    return RoundPolygon(points, s * 0.04f);
}

void GiftBox(Canvas& canvas, Box box, float outline) {
    const float w = box.Width();
    const float h = box.Height();
    const Vec2 c = box.Centre();
    const float ribbon = w * 0.09f;
    // The bow: two loops and their tails above the lid.
    const Vec2 knot{c.x, box.y0 + h * 0.34f};
    // The loops mirror each other and turn about the knot, so they stay attached to it. They are
    // painted before the lid, which covers their lower parts.
    const Shape loopL = Rotated(Ellipse(knot + Vec2{-w * 0.16f, -h * 0.1f}, w * 0.17f, h * 0.1f), knot, Degrees(20));
    const Shape loopR = Rotated(Ellipse(knot + Vec2{w * 0.16f, -h * 0.1f}, w * 0.17f, h * 0.1f), knot, Degrees(-20));
    canvas.FillOutlined(Union(loopL, loopR), palette::Gold, outline);
    canvas.Fill(Intersect(Union(loopL, loopR), Circle(knot, w * 0.1f)), palette::GoldDark);
    const Shape bodyShape = RoundRect(Box{box.x0 + w * 0.12f, box.y0 + h * 0.46f, box.x1 - w * 0.12f,
                                          box.y1 - outline},
                                      w * 0.05f);
    // The lid ends at 0.5 of the height and the body starts at 0.46, so the lid, painted later,
    // hides the body's top edge.
    const Shape lid = RoundRect(Box{box.x0 + outline + w * 0.02f, box.y0 + h * 0.32f, box.x1 - outline - w * 0.02f,
                                    box.y0 + h * 0.5f},
                                w * 0.05f);
    canvas.FillOutlined(bodyShape, palette::Red, outline);
    canvas.Fill(BottomBand(bodyShape, h * 0.08f), palette::RedDark);
    // Around takes half sizes, so this strip starts at the middle of the box, level with the lid's
    // lower edge, and runs past the bottom; the body cuts it off. The ribbon is therefore 0.18 of
    // the width.
    canvas.Fill(Intersect(bodyShape, RoundRect(Box::Around({c.x, c.y + h}, ribbon, h), 0.0f)), palette::Gold);
    canvas.FillOutlined(lid, palette::Red, outline);
    canvas.Fill(TopBand(lid, h * 0.04f), palette::RedLight);
    canvas.Fill(Intersect(lid, RoundRect(Box::Around({c.x, c.y}, ribbon, h), 0.0f)), palette::Gold);
    canvas.FillOutlined(Circle(knot, w * 0.075f), palette::Gold, outline * 0.6f);
}

void Rocket(Canvas& canvas, Vec2 centre, float length, float angle, float outline, bool spent) {
    // Passes the colours through Drained for a spent round. The white highlight below skips it,
    // having no hue to lose.
    auto tint = [spent](Rgba c) { return spent ? Drained(c) : c; };
    // Drawn pointing right on a unit length, then turned.
    auto P = [&](float x, float y) { return centre + Rotated(Vec2{x, y} * length, angle); };
    // The fins start at 0.07 from the axis and the motor's side lies at 0.065; the seam lines
    // cover that narrow gap.
    const Shape fins = Union(Polygon({P(-0.5f, -0.2f), P(-0.3f, -0.07f), P(-0.16f, -0.07f), P(-0.34f, -0.2f)}),
                             Polygon({P(-0.5f, 0.2f), P(-0.3f, 0.07f), P(-0.16f, 0.07f), P(-0.34f, 0.2f)}));
    const Shape motor = Polygon({P(-0.46f, -0.065f), P(-0.04f, -0.065f), P(-0.04f, 0.065f), P(-0.46f, 0.065f)});
    const Shape head = RoundPolygon({P(-0.08f, -0.12f), P(0.16f, -0.16f), P(0.34f, -0.11f), P(0.5f, 0.0f),
                                     P(0.34f, 0.11f), P(0.16f, 0.16f), P(-0.08f, 0.12f)},
                                    length * 0.015f);
    // One heavy silhouette goes under all the parts. Its ink lies outside length, so the picture
    // is longer than length by up to an outline at each end.
    canvas.Fill(Grow(Union({fins, motor, head}), outline), palette::Ink);
    const float seam = std::max(1.0f, outline * 0.5f);
    // Fins, motor and head overlap in this order: the head starts at -0.08 and hides the motor's
    // front end at -0.04.
    canvas.FillOutlined(fins, tint(palette::OliveDark), seam);
    canvas.FillOutlined(motor, tint(palette::Steel), seam);
    canvas.FillOutlined(head, tint(palette::OliveLight), seam);
    // The nose cone is bare steel; the upper half of the warhead catches the light.
    canvas.Fill(Intersect(head, Polygon({P(0.34f, -0.2f), P(0.6f, 0.0f), P(0.34f, 0.2f)})), tint(palette::SteelLight));
    canvas.Fill(Intersect(head, Polygon({P(-0.1f, -0.2f), P(0.5f, -0.2f), P(0.5f, -0.05f), P(-0.1f, -0.05f)})),
                WithAlpha(palette::White, 0.3f));
    // The band goes on after the highlight, so it keeps one flat colour across the head.
    canvas.Fill(Intersect(head, Polygon({P(0.02f, -0.2f), P(0.07f, -0.2f), P(0.07f, 0.2f), P(0.02f, 0.2f)})),
                tint(palette::Olive));
}

void Glow(Canvas& canvas, Vec2 centre, float radius, Rgba colour) {
    canvas.Fill(Circle(centre, radius), [=](Vec2 p) {
        // t falls from 1 at the centre to 0 at the radius, and squaring it softens the edge:
        // halfway out the alpha is a quarter of the colour's own. The clamp matters outside the
        // radius, where a negative t would turn positive when squared.
        const float t = std::clamp(1.0f - Length(p - centre) / radius, 0.0f, 1.0f);
        return WithAlpha(colour, colour.a * t * t);
    });
}

}  // namespace atlas::kit
