// "Store": the armory: weapon tile frames (owned and locked), selection and lock overlays,
// property bars and their icons, the maximum-level plate.
#include <algorithm>
#include <cmath>

#include "art_kit.h"
#include "sprite_recipe.h"

namespace atlas {
namespace {

using namespace palette;

// A weapon tile: ink outline, a rim and a field with a soft floor line for the gun to sit on.
void TileFrame(Canvas& c, Rgba rim, Rgba field, Rgba floor) {
    // The panel is painted first because the floor band goes on top of it. The band is placed by
    // the width, so the tile has to be square.
    kit::Panel(c, c.Bounds(), field, rim, 22, 6);
    const float w = static_cast<float>(c.Width());
    // The inset keeps the floor band off the rim. On a 128 px tile the band runs from y = 102 to
    // 118, and the 32 px bottom border starts at y = 96.
    const Shape inner = RoundRect(c.Bounds().Expanded(-10), 16);
    // The floor band sits in the bottom border so stretching the tile keeps it at the foot.
    c.Fill(Intersect(inner, HalfPlane({0, w - 26}, {0, -1})), floor);
}

void SelectedFrame(Canvas& c) {
    const Shape frame = RoundRect(c.Bounds().Expanded(-6), 22);
    // Only strokes are used, so the tile underneath stays visible. They go from wide and faint to
    // narrow and bright: the first shows as a glow on both sides of the orange line, and the last
    // is a light thread along it.
    c.Fill(Stroke(frame, 6.0f), WithAlpha(OrangeLight, 0.35f));
    c.Fill(Stroke(frame, 3.5f), Orange);
    c.Fill(Stroke(Grow(frame, -1.0f), 1.0f), OrangeLight);
}

void PropertyIconDamage(Canvas& c) {
    const Vec2 centre = c.Centre();
    const Shape burst = Star(centre, 28, 15, 8, Degrees(11));
    c.FillOutlined(burst, Orange, 3.0f);
    // The gold star has the same number of points and the same turn as the orange one, so their
    // points line up.
    c.Fill(Star(centre, 15, 8, 8, Degrees(11)), Gold);
    c.Fill(Circle(centre, 5), White);
}

void PropertyIconBullets(Canvas& c) {
    for (int i = 0; i < 3; ++i) {
        // The rounds stand at x = 18, 32 and 46. Their casings are 12 px wide, which leaves 2 px
        // between neighbours, and the 2.5 px of ink fills that gap so the three read as one group.
        const float x = 18.0f + 14.0f * static_cast<float>(i);
        const Shape tip = Union(Circle({x, 18}, 5.5f), RoundRect(Box{x - 5.5f, 18, x + 5.5f, 28}, 1));
        const Shape casing = RoundRect(Box{x - 6, 26, x + 6, 54}, 2);
        c.Fill(Grow(Union(tip, casing), 2.5f), Ink);
        c.Fill(tip, Copper);
        c.FillOutlined(casing, Brass, 1.2f);
        c.Fill(Intersect(casing, HalfPlane({x + 2, 0}, {-1, 0})), BrassDark);
    }
}

void PropertyIconHeadShot(Canvas& c) {
    const Vec2 centre = c.Centre();
    // The hairs run from 28 px to 9 px and cross the ring at 18, leaving the centre dot apart.
    // Joining everything first keeps the ink from crossing the red.
    const Shape sight = Union({Ring(centre, 18, 3.5f), Capsule(centre - Vec2{0, 28}, centre - Vec2{0, 9}, 3.0f),
                               Capsule(centre + Vec2{0, 28}, centre + Vec2{0, 9}, 3.0f),
                               Capsule(centre - Vec2{28, 0}, centre - Vec2{9, 0}, 3.0f),
                               Capsule(centre + Vec2{28, 0}, centre + Vec2{9, 0}, 3.0f), Circle(centre, 4)});
    c.FillOutlined(sight, Red, 2.5f);
}

void HistogramBar(Canvas& c, const kit::Tone& tone, float alpha) {
    const Shape bar = RoundRect(c.Bounds().Expanded(-1), 8);
    // FillOutlined lays the outline colour under the whole bar, so a translucent bar is denser
    // inside than at its rim: at alpha 0.6 the rim stays at 0.6 and the body reaches 1 - 0.4 * 0.4
    // = 0.84.
    c.FillOutlined(Grow(bar, -1.5f), WithAlpha(tone.base, alpha), 1.5f, WithAlpha(tone.dark, alpha));
    c.Fill(TopBand(Grow(bar, -1.5f), 4), WithAlpha(tone.light, alpha));
}

void MaxLevelPlate(Canvas& c, const Font& font) {
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    kit::Button(c, c.Bounds(), kit::kGold, 20, 8);
    kit::Star(c, {30, h / 2 - 4}, 20, true, 3.0f);
    kit::Star(c, {w - 30, h / 2 - 4}, 20, true, 3.0f);
    // The word shares the stars' line, 4 px above the middle. The last argument is the room
    // between the stars: at 192 px it is 82, from x = 55 to 137, while the stars reach 50 and 142
    // before their ink.
    kit::OutlinedText(c, font, "MAX", {w / 2, h / 2 - 4}, 30, White, 4.0f, w - 110);
}

void Showcase(Canvas& c) {
    const Vec2 centre = c.Centre();
    kit::Glow(c, centre + Vec2{0, -16}, 128, WithAlpha(BlueLight, 0.55f));
    // The layers run from back to front: glow, shadow, floor, rim. The shadow is larger than the
    // floor and 4 px lower, so more of it shows in front than behind.
    c.Fill(Ellipse(centre + Vec2{0, 84}, 110, 22), WithAlpha(Ink, 0.45f));
    c.Fill(Ellipse(centre + Vec2{0, 80}, 96, 16), WithAlpha(SlateLight, 0.7f));
    c.Fill(Stroke(Ellipse(centre + Vec2{0, 80}, 96, 16), 1.2f), WithAlpha(BlueLight, 0.8f));
}

}  // namespace

// The font is held by reference in the MaxLevel drawing and must outlive the recipe.
AtlasRecipe StoreAtlas(const Font& font) {
    AtlasRecipe atlas{"Store", "The armory: weapon tiles, their overlays, the property bars.", {}};
    auto& s = atlas.sprites;
    // Frame and GrayFrame differ only in colours, so a tile keeps its shape when its weapon is
    // unlocked.
    s.push_back(Sprite("Frame", 128, 128, "armory tile of a weapon that can be chosen: blue rim, slate field",
                       [](Canvas& c) { TileFrame(c, Blue, SlateMid, Mix(SlateMid, Ink, 0.25f)); }, Uniform(32)));
    s.push_back(Sprite("GrayFrame", 128, 128, "armory tile of a locked weapon: the same tile in greys",
                       [](Canvas& c) { TileFrame(c, GreyDark, Hex(0x4A4F57), Hex(0x3E4249)); }, Uniform(32)));
    // Both overlays have the tiles' size and border, so they stretch exactly as the tile beneath
    // does. Change these values on all four sprites together.
    s.push_back(Sprite("Frame_Selected", 128, 128, "glowing orange outline over the chosen tile (clear inside)",
                       SelectedFrame, Uniform(32)));
    s.push_back(Sprite("Frame_Locked", 128, 128, "dark see-through cover over a locked tile",
                       [](Canvas& c) { c.Fill(RoundRect(c.Bounds().Expanded(-4), 22), WithAlpha(Ink, 0.55f)); },
                       Uniform(32)));
    s.push_back(Sprite("Tag_Equipped", 160, 56, "green tag behind the word Equipped",
                       [](Canvas& c) { kit::Button(c, c.Bounds(), kit::kGreen, 16, 6, 3.5f); }, Border{24, 22, 24, 20}));
    s.push_back(Sprite("Badge_Owned", 56, 56, "small green disc with a tick: the chosen weapon is owned", [](Canvas& c) {
        kit::Badge(c, c.Centre(), 28, kit::kGreen, 3.0f);
        c.FillOutlined(kit::TickShape(c.Centre() + Vec2{0, 1}, 34), White, 2.5f);
    }));
    // The inset equals the 2.5 px outline, which therefore ends at the canvas edge.
    s.push_back(Sprite("Histogram_Back", 64, 24, "dark track of a property bar", [](Canvas& c) {
        const Shape track = RoundRect(c.Bounds().Expanded(-2.5f), 9);
        c.FillOutlined(track, SlateDeep, 2.5f);
        c.Fill(TopBand(Grow(track, -1), 3), WithAlpha(Ink, 0.6f));
    }, Uniform(11)));
    s.push_back(Sprite("Histogram_Current", 48, 18, "orange fill: the property at the weapon's level",
                       [](Canvas& c) { HistogramBar(c, kit::kOrange, 1.0f); }, Uniform(8)));
    // Its size and border match Histogram_Current, so the two fills line up when one lies behind
    // the other.
    s.push_back(Sprite("Histogram_Next", 48, 18, "pale green fill, drawn behind: the property at the highest level",
                       [](Canvas& c) { HistogramBar(c, kit::kGreen, 0.6f); }, Uniform(8)));
    s.push_back(Sprite("Icon_Damage", 64, 64, "orange impact burst: damage", PropertyIconDamage));
    s.push_back(Sprite("Icon_BulletCount", 64, 64, "three rounds: magazine size", PropertyIconBullets));
    s.push_back(Sprite("Icon_HeadShot", 64, 64, "red crosshair: head-shot chance", PropertyIconHeadShot));
    s.push_back(Sprite("Icon_Upgrade", 64, 64, "green disc with a white up arrow: upgrade", [](Canvas& c) {
        kit::Badge(c, c.Centre(), 32, kit::kGreen, 3.0f);
        // A quarter turn backwards points the arrow up, because y grows downwards.
        c.FillOutlined(kit::ArrowShape(c.Centre(), 36, -kPi / 2), White, 2.5f);
    }));
    s.push_back(Sprite("MaxLevel", 192, 72, "gold plate reading MAX between two stars: highest level reached",
                       [&font](Canvas& c) { MaxLevelPlate(c, font); }));
    s.push_back(Sprite("Showcase", 256, 256, "blue glow over a round floor: behind the turning weapon model", Showcase));
    return atlas;
}

}  // namespace atlas
