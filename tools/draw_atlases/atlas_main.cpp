// "Main": the main menu: level badges (CurrentLevelIcon / NextLevelIcon of the mission
// table), the title logo, the menu's icons, the daily-mission row and the stage strip.
#include <algorithm>
#include <cmath>
#include <string>

#include "art_kit.h"
#include "gun_models.h"
#include "sprite_recipe.h"

namespace atlas {
namespace {

using namespace palette;

// Levels get harder in blocks of five; each block has its colour, and every fifth level
// (the block's last) wears a gold rim.
kit::Tone LevelTone(int level) {
    // Subtracting 1 keeps a multiple of five in the block it ends: level 5 gives 0 (green), level
    // 6 gives 1 (blue). From level 16 on, every block is red.
    switch ((level - 1) / 5) {
        case 0: return kit::kGreen;
        case 1: return kit::kBlue;
        case 2: return kit::kOrange;
        default: return kit::kRed;
    }
}

// Painted back to front: shadow, rim, face, bevel, number. On the 128-pixel sprite r is 60, so the
// face has radius 51 and leaves a rim 9 wide.
void LevelBadge(Canvas& c, const Font& font, int level) {
    const Vec2 centre = c.Centre();
    const float r = c.Width() * 0.5f - 4.0f;
    const kit::Tone tone = LevelTone(level);
    const bool milestone = level % 5 == 0;
    c.Fill(Circle(centre + Vec2{0, 3}, r + 4), WithAlpha(Ink, 0.35f));
    c.FillOutlined(Circle(centre, r), milestone ? Gold : tone.dark, 4.0f);
    // At r - 4 this line falls inside the 9-pixel rim, between the outer edge and the face.
    if (milestone) c.Fill(Ring(centre, r - 4, 1.5f), GoldDark);
    const Shape face = Circle(centre, r - 9);
    c.FillOutlined(face, tone.base, 2.0f, milestone ? GoldDark : Mix(tone.dark, Ink, 0.3f));
    // Cutting the same circle, moved 10 down, out of the face leaves a crescent at the top, 10
    // pixels at its thickest: the bevel.
    c.Fill(Subtract(face, Circle(centre + Vec2{0, 10}, r - 9)), tone.light);
    kit::OutlinedText(c, font, std::to_string(level), centre + Vec2{0, 2}, r * 0.9f, White, 4.5f, r * 1.3f);
}

// Repeats the radii and offsets of a gold-rimmed LevelBadge, so a change to one needs the same
// change in the other for the badges to keep matching.
void ChallengeBadge(Canvas& c) {
    const Vec2 centre = c.Centre();
    const float r = c.Width() * 0.5f - 4.0f;
    c.Fill(Circle(centre + Vec2{0, 3}, r + 4), WithAlpha(Ink, 0.35f));
    c.FillOutlined(Circle(centre, r), Gold, 4.0f);
    const Shape face = Circle(centre, r - 9);
    c.FillOutlined(face, RedDark, 2.0f, GoldDark);
    c.Fill(Subtract(face, Circle(centre + Vec2{0, 10}, r - 9)), Red);
    // The combat knife across the badge, point up and right.
    const Box area = Box::Around(centre, r * 0.95f, r * 0.95f);
    // Weapons are drawn pointing right and y grows downwards, so a negative angle lifts the point.
    DrawGunIcon(c, FindGun("Dagger1"), area, Degrees(-45));
}

void Logo(Canvas& c, const Font& font) {
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    // A dark road sign plate with hazard stripes at its ends.
    const Shape plate = RoundRect(Box{10, 16, w - 10, h - 16}, 28);
    c.Fill(Moved(Grow(plate, 6), {0, 6}), WithAlpha(Ink, 0.45f));
    c.FillOutlined(plate, Slate, 6.0f);
    for (float side : {0.0f, 1.0f}) {
        // On the 768-wide sprite the two ends cover x 10 to 78 and 690 to 758, flush with the
        // plate's sides.
        const float x0 = side == 0.0f ? 10.0f : w - 78.0f;
        const Shape end = Intersect(plate, RoundRect(Box{x0, 0, x0 + 68, h}, 0));
        c.Fill(end, Gold);
        // Each stripe leans right by the full height h, so the loop starts h before the end piece.
        // On the left, with h = 256, the first stripe starts at -246 at the bottom and meets the
        // top edge at exactly 10. A step of 24 with stripes 12 wide gives equal gold and ink.
        for (float x = x0 - h; x < x0 + 68.0f; x += 24.0f) {
            c.Fill(Intersect(end, Polygon({{x, h}, {x + 12, h}, {x + 12 + h, 0}, {x + h, 0}})), Ink);
        }
    }
    c.Fill(Stroke(Grow(plate, -10), 2.0f), WithAlpha(SlateEdge, 0.6f));
    // The limit of w - 200 centres the words in 568 pixels, which leaves 22 between them and the
    // hazard stripes on either side.
    kit::OutlinedText(c, font, "DEAD END", {w / 2, h * 0.37f}, h * 0.26f, Orange, 6.0f, w - 200);
    kit::OutlinedText(c, font, "ROAD", {w / 2, h * 0.7f}, h * 0.2f, Toxic, 5.0f, w - 200);
}

// The common background of the armory, missions and stage map icons. It fills the middle of the
// canvas, so it has to be painted before the picture on it.
void MenuIcon(Canvas& c, const kit::Tone& tone) { kit::Badge(c, c.Centre(), c.Width() * 0.5f, tone); }

void ArmoryIcon(Canvas& c) {
    MenuIcon(c, kit::kOrange);
    const float w = static_cast<float>(c.Width());
    DrawGunSilhouette(c, FindGun("AssaultRifle"), Box::Around(c.Centre() + Vec2{0, 2}, w * 0.34f, w * 0.3f), Degrees(-20));
}

void MissionsIcon(Canvas& c) {
    MenuIcon(c, kit::kBlue);
    const Vec2 centre = c.Centre();
    const float w = static_cast<float>(c.Width());
    const Shape board = RoundRect(Box::Around(centre + Vec2{0, 4}, w * 0.24f, w * 0.29f), 6);
    c.FillOutlined(board, WoodLight, 3.0f);
    const Shape paper = RoundRect(Box::Around(centre + Vec2{0, 7}, w * 0.18f, w * 0.23f), 3);
    c.Fill(paper, White);
    const Shape clip = RoundRect(Box::Around(centre + Vec2{0, -w * 0.25f}, w * 0.1f, w * 0.05f), 3);
    c.FillOutlined(clip, SteelLight, 2.5f);
    for (int i = 0; i < 3; ++i) {
        const float y = centre.y - w * 0.06f + w * 0.13f * static_cast<float>(i);
        // The first two rows get a green tick and the third a grey one, so the list reads as
        // partly done.
        c.Fill(kit::TickShape({centre.x - w * 0.09f, y}, w * 0.12f), i < 2 ? Green : GreyLight);
        c.Fill(Capsule({centre.x - w * 0.01f, y}, {centre.x + w * 0.12f, y}, 2.0f), Grey);
    }
}

void StageMapIcon(Canvas& c) {
    MenuIcon(c, kit::kGreen);
    const Vec2 o = c.Centre();
    // The coordinates below are offsets from the centre on a 112-pixel badge; k scales them to
    // another width, though outline widths stay in pixels.
    const float k = c.Width() / 112.0f;
    // A map folded in three, with a dotted route to a red pin.
    std::vector<Shape> panels;
    const float xs[] = {-30, -10, 10, 30};
    for (int i = 0; i < 3; ++i) {
        // Swapping the 5-pixel drop from panel to panel makes neighbours share their fold: the top
        // edge is at -22, -17, -22 and -17 along the four xs.
        const float dy = i % 2 == 0 ? 0.0f : 5.0f;
        panels.push_back(Polygon({o + Vec2{xs[i], -22 + dy} * k, o + Vec2{xs[i + 1], -22 + 5 - dy} * k,
                                  o + Vec2{xs[i + 1], 26 + 5 - dy} * k, o + Vec2{xs[i], 26 + dy} * k}));
    }
    // Growing the union, not each panel, puts ink round the whole map and none along the folds.
    c.Fill(Grow(Union(panels), 3.0f), Ink);
    for (int i = 0; i < 3; ++i) c.Fill(panels[i], i % 2 == 0 ? Bone : Mix(Bone, Ink, 0.15f));
    // The dots climb from (-22, 16) to (14, -4). The last lies partly under the pin's head, so the
    // pin has to be painted after them.
    for (int i = 0; i < 5; ++i) c.Fill(Circle(o + Vec2{-22.0f + 9.0f * i, 16.0f - 5.0f * i} * k, 2.2f * k), Red);
    const Vec2 pin = o + Vec2{20, -8} * k;
    const Shape marker = Union(Circle(pin, 9 * k), Polygon({pin + Vec2{-7, 4} * k, pin + Vec2{7, 4} * k, pin + Vec2{0, 18} * k}));
    c.FillOutlined(marker, Red, 2.5f);
    c.Fill(Circle(pin, 3.5f * k), White);
}

void PlayIcon(Canvas& c) {
    const float w = static_cast<float>(c.Width());
    // Both axes are scaled by the width, so the triangle keeps its proportions only on a square
    // sprite.
    const Shape triangle = RoundPolygon({{w * 0.28f, w * 0.14f}, {w * 0.86f, w * 0.5f}, {w * 0.28f, w * 0.86f}}, 6);
    c.Fill(Moved(Grow(triangle, 4), {0, 3}), Ink);
    c.FillOutlined(triangle, White, 4.0f);
}

void GiftBadge(Canvas& c) {
    kit::Glow(c, c.Centre(), c.Width() * 0.5f, WithAlpha(GoldLight, 0.9f));
    // The inset of 14 leaves a margin round the box where the glow painted before it shows.
    kit::GiftBox(c, c.Bounds().Expanded(-14));
}

void MissionTile(Canvas& c) {
    kit::Panel(c, c.Bounds(), SlateMid, SlateLight, 20);
    // An orange accent down the left edge, inside the left border.
    const float h = static_cast<float>(c.Height());
    // The accent starts at 9, the Panel's default outline of 4 plus its rim of 5, and ends at 22,
    // within the 40-pixel left border given in MainAtlas. A wider border is needed if the accent
    // grows.
    const Shape accent = RoundRect(Box{9, 9, 22, h - 9}, 6);
    c.Fill(accent, Orange);
    c.Fill(TopBand(accent, 3), OrangeLight);
}

void DoneStamp(Canvas& c, const Font& font) {
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    const Vec2 centre = c.Centre();
    const float tilt = Degrees(-8);
    // Frame and text are turned by the same angle about the same centre; a different pivot for one
    // of them would push the word off the middle of the frame.
    const Shape frame = Rotated(RoundRect(Box::Around(centre, w * 0.44f, h * 0.36f), 10), centre, tilt);
    c.Fill(Stroke(frame, 4.0f), Green);
    c.Fill(Rotated(font.Text("DONE", centre, h * 0.36f, w * 0.7f), centre, tilt), Green);
}

void StageMark(Canvas& c) {
    // Plain white lets a tint show as its own colour. The inset of 3 makes room for the 2.5
    // outline, and with the radius of 6 the corners end at 9, inside the nine-slice border of 10,
    // so stretching leaves them round.
    c.FillOutlined(RoundRect(c.Bounds().Expanded(-3), 6), Rgba{1, 1, 1, 1}, 2.5f);
}

void CurrentMarker(Canvas& c) {
    const float w = static_cast<float>(c.Width());
    const Shape triangle = RoundPolygon({{w * 0.5f, 6}, {w - 6, w - 10}, {6, w - 10}}, 4);
    c.FillOutlined(triangle, Orange, 3.0f);
    c.Fill(BottomBand(triangle, 5), OrangeDark);
}

void FinishFlag(Canvas& c) {
    const float w = static_cast<float>(c.Width());
    const Shape pole = Capsule({10, 6}, {10, w - 4}, 3);
    const Box cloth{13, 7, w - 5, w * 0.62f};
    const Shape flag = RoundRect(cloth, 2);
    // One ink shape under both parts outlines the flag as a whole; separate outlines would draw a
    // line where cloth meets pole.
    c.Fill(Grow(Union(pole, flag), 2.5f), Ink);
    c.Fill(pole, SteelLight);
    c.Fill(flag, White);
    const float cell = cloth.Width() / 4.0f;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            if ((row + col) % 2 == 0)
                c.Fill(Intersect(flag, RoundRect(Box::Sized(cloth.x0 + cell * col, cloth.y0 + cloth.Height() / 3 * row, cell,
                                                            cloth.Height() / 3),
                                                 0)),
                       Ink);
}

void Clock(Canvas& c) {
    const Vec2 centre = c.Centre();
    const float r = c.Width() * 0.5f - 5;
    c.FillOutlined(Circle(centre, r), White, 3.5f);
    c.Fill(Ring(centre, r - 3, 2.5f), Orange);
    for (int i = 0; i < 12; ++i) {
        const float a = Degrees(30.0f * i);
        c.Fill(Capsule(Polar(centre, r * 0.68f, a), Polar(centre, r * 0.78f, a), 1.3f), GreyDark);
    }
    // The hands show three o'clock: the longer points up, the shorter right. The red dot painted
    // next covers their joint.
    c.Fill(Union(Capsule(centre, centre + Vec2{0, -r * 0.55f}, 2.5f), Capsule(centre, centre + Vec2{r * 0.4f, 0}, 2.5f)), Ink);
    c.Fill(Circle(centre, 3.5f), Red);
}

}  // namespace

// The recipes hold painters that run later, and several capture the font by reference, so the font
// must stay alive until the atlas is drawn. Sprite names must be unique, or DrawAtlas throws.
AtlasRecipe MainAtlas(const Font& font) {
    AtlasRecipe atlas{"Main", "The main menu: level badges, the logo, menu icons, daily-mission rows, the stage strip.", {}};
    auto& s = atlas.sprites;
    s.push_back(Sprite("Level_Challenge", 128, 128, "red badge with a gold rim and a combat knife: the challenge level",
                       ChallengeBadge));
    // One badge for each level of the campaign: the main menu shows the current and the next.
    for (int level = 1; level <= 60; ++level) {
        std::string description = "level badge with the number " + std::to_string(level);
        // This repeats LevelBadge's test for the gold rim; the two must change together, or the
        // description stops matching the picture.
        if (level % 5 == 0) description += ", gold rim";
        // The level is captured by value because the painter runs after the loop variable is gone;
        // a reference to it would dangle.
        s.push_back(Sprite("Level_" + std::to_string(level), 128, 128, description,
                           [&font, level](Canvas& c) { LevelBadge(c, font, level); }));
    }
    s.push_back(Sprite("Logo", 768, 256, "title: DEAD END ROAD on a dark road-sign plate with hazard stripes",
                       [&font](Canvas& c) { Logo(c, font); }));
    s.push_back(Sprite("Icon_Armory", 112, 112, "orange badge with a rifle silhouette: the armory button", ArmoryIcon));
    s.push_back(Sprite("Icon_Missions", 112, 112, "blue badge with a ticked clipboard: the daily missions button",
                       MissionsIcon));
    s.push_back(Sprite("Icon_StageMap", 112, 112, "green badge with a folded map and pin: the stage map button",
                       StageMapIcon));
    s.push_back(Sprite("Icon_Play", 96, 96, "white play triangle in an ink outline", PlayIcon));
    s.push_back(Sprite("Badge_Gift", 128, 128, "red gift box on a gold glow: the bonus-gun button", GiftBadge));
    s.push_back(Sprite("DailyMission_Tile", 256, 112, "slate row of a daily mission with an orange accent at the left",
                       MissionTile, Border{40, 32, 32, 32}));
    s.push_back(Sprite("Stamp_Done", 144, 72, "green DONE stamp: a collected daily mission",
                       [&font](Canvas& c) { DoneStamp(c, font); }));
    s.push_back(Sprite("StageMark", 32, 32, "white square in an ink outline: a level on the progress strip (tinted)",
                       StageMark, Uniform(10)));
    s.push_back(Sprite("Marker_Current", 40, 40, "orange triangle pointing up: under the current level", CurrentMarker));
    s.push_back(Sprite("Marker_Last", 48, 48, "chequered finish flag: under the last level", FinishFlag));
    s.push_back(Sprite("Icon_Clock", 64, 64, "clock face: the daily missions' countdown", Clock));
    return atlas;
}

}  // namespace atlas
