/*
 * Builds side views of weapons as lists of flat coloured shapes and paints them as icons or
 * silhouettes. Each builder lists its parts back to front in its own units, and GunModels keeps
 * the finished list for the whole run. Both drawing functions pass a model through FitGun, which
 * picks the scale, turn and offset, and through Silhouette, which merges the body parts into one
 * canvas shape. Because they share those two steps, an icon and a silhouette drawn with the same
 * area and angle line up.
 */
#include "gun_models.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "palette.h"

namespace atlas {
namespace {

using namespace palette;

Shape R(float x0, float y0, float x1, float y1, float radius) { return RoundRect(Box{x0, y0, x1, y1}, radius); }
Shape RP(std::vector<Vec2> points, float radius) { return RoundPolygon(points, radius); }
// A trigger guard: a rounded box with its inside cut away and its top left open.
Shape Guard(float x0, float y0, float x1, float y1, float thickness, float radius) {
    // The outer box starts a radius above y0 and the cut starts higher still, so the cut removes
    // the top bar. Guard(80, 52, 138, 94, 8, 14) takes 88..130 by 30..86 out of 80..138 by 38..94,
    // leaving two walls and a floor 8 units thick.
    return Subtract(R(x0, y0 - radius, x1, y1, radius),
                    R(x0 + thickness, y0 - radius - thickness, x1 - thickness, y1 - thickness, radius * 0.6f));
}

// Bodies set the gun's bounds, join the silhouette and get a seam and bevel when drawn.
GunPart Body(Shape shape, Rgba colour) { return {std::move(shape), colour, false}; }
// Details are only filled with colour. They count neither for the fit nor for the silhouette, so
// they should lie within a body part, or they would stick out past the outline.
GunPart Detail(Shape shape, Rgba colour) { return {std::move(shape), colour, true}; }
// t is the share of ink mixed in: 0 leaves the colour alone and 1 gives pure ink. Alpha is mixed
// too.
Rgba Darker(Rgba c, float t = 0.35f) { return Mix(c, Ink, t); }
Rgba Lighter(Rgba c, float t = 0.3f) { return Mix(c, White, t); }

// Order matters in all these builders: a later part hides what it overlaps. Here the long steel
// box comes after the guard and covers the open tops of its walls.
GunModel Pistol() {
    GunModel g{"Handgun5", "Pistol", {}};
    auto& p = g.parts;
    p.push_back(Body(RP({{30, 44}, {88, 44}, {74, 140}, {22, 140}, {17, 128}}, 6), Polymer));
    p.push_back(Detail(RP({{40, 62}, {76, 62}, {66, 126}, {32, 126}}, 4), Lighter(Polymer, 0.1f)));
    p.push_back(Body(R(18, 134, 76, 147, 3), Gunmetal));
    p.push_back(Body(Guard(80, 52, 138, 94, 8, 14), Polymer));
    p.push_back(Body(Capsule({106, 58}, {101, 80}, 4.5f), Gunmetal));
    p.push_back(Body(R(56, 40, 192, 58, 4), Polymer));
    p.push_back(Body(R(194, 20, 202, 34, 1.5f), Gunmetal));
    p.push_back(Body(R(12, 10, 198, 44, 4), Steel));
    p.push_back(Body(R(20, 3, 36, 12, 1.5f), Gunmetal));
    p.push_back(Body(R(180, 3, 190, 12, 1.5f), Gunmetal));
    // Five grooves at x = 26, 34, 42, 50 and 58, within the steel box that spans 12..198.
    for (int i = 0; i < 5; ++i) {
        const float x = 26.0f + 8.0f * static_cast<float>(i);
        p.push_back(Detail(Capsule({x, 18}, {x, 37}, 1.8f), Gunmetal));
    }
    p.push_back(Detail(R(112, 17, 150, 29, 3), Gunmetal));
    return g;
}

GunModel Revolver() {
    GunModel g{"Revolver1", "Revolver", {}};
    auto& p = g.parts;
    p.push_back(Body(RP({{44, 56}, {90, 58}, {82, 96}, {72, 138}, {26, 144}, {14, 130}, {34, 92}}, 8), Wood));
    p.push_back(Detail(RP({{48, 72}, {78, 72}, {68, 126}, {32, 130}, {40, 96}}, 6), WoodLight));
    p.push_back(Detail(Circle({56, 100}, 5), Brass));
    // The half plane's edge at y = 70 cuts the ring 6 units above its centre, so an arc remains
    // instead of a full circle.
    p.push_back(Body(Intersect(Ring({92, 76}, 16, 3.8f), HalfPlane({0, 70}, {0, -1})), Steel));
    p.push_back(Body(Capsule({92, 64}, {88, 84}, 3.8f), Gunmetal));
    p.push_back(Body(RP({{40, 20}, {124, 20}, {124, 62}, {106, 70}, {56, 70}, {42, 56}}, 5), SteelLight));
    p.push_back(Body(RP({{42, 24}, {54, 14}, {36, 0}, {26, 5}, {38, 26}}, 2), Gunmetal));
    p.push_back(Body(R(122, 42, 238, 54, 6), Steel));
    p.push_back(Body(R(118, 22, 264, 44, 3), SteelLight));
    p.push_back(Body(R(118, 15, 264, 24, 2), Steel));
    p.push_back(Body(Polygon({{246, 16}, {260, 16}, {258, 5}, {250, 5}}), Steel));
    // Pushed after the frame and the long bars so that it covers their inner ends; the grooves
    // follow because they belong on top of it.
    p.push_back(Body(R(60, 12, 122, 66, 9), Steel));
    for (float y : {25.0f, 39.0f, 53.0f}) p.push_back(Detail(Capsule({70, y}, {112, y}, 3.2f), Gunmetal));
    return g;
}

GunModel Smg() {
    GunModel g{"SMG2", "SMG", {}};
    auto& p = g.parts;
    // Both rods run under their neighbours: the plate pushed next hides their left ends, and the
    // large box from x = 70 hides their right ends at 84.
    p.push_back(Body(Capsule({10, 40}, {84, 40}, 4.5f), Gunmetal));
    p.push_back(Body(Capsule({10, 60}, {84, 60}, 4.5f), Gunmetal));
    p.push_back(Body(R(0, 28, 18, 86, 6), Polymer));
    p.push_back(Body(RP({{180, 58}, {206, 58}, {214, 92}, {228, 126}, {202, 136}, {188, 98}}, 4), Gunmetal));
    for (int i = 0; i < 3; ++i) {
        const float y = 82.0f + 14.0f * static_cast<float>(i);
        // The ends shift with i to follow the slanted part below them: the grooves run 196..206,
        // 198.4..209.6 and 200.8..213.2, each a little longer than the last.
        p.push_back(Detail(Capsule({196 + 2.4f * i, y}, {206 + 3.6f * i, y}, 1.6f), Darker(Gunmetal)));
    }
    p.push_back(Body(RP({{104, 58}, {138, 58}, {130, 118}, {98, 118}, {94, 106}}, 6), Polymer));
    p.push_back(Body(Guard(124, 62, 174, 94, 7, 12), Polymer));
    p.push_back(Body(Capsule({150, 64}, {146, 82}, 3.8f), Gunmetal));
    p.push_back(Body(R(96, 52, 178, 68, 4), Polymer));
    p.push_back(Body(R(70, 28, 248, 60, 8), Gunmetal));
    p.push_back(Body(R(108, 20, 274, 30, 4), Gunmetal));
    p.push_back(Body(R(88, 14, 110, 30, 4), Gunmetal));
    p.push_back(Body(Polygon({{266, 30}, {284, 30}, {280, 12}, {270, 12}}), Gunmetal));
    p.push_back(Body(Capsule({236, 24}, {248, 14}, 3.6f), Steel));
    p.push_back(Body(R(222, 44, 286, 76, 10), Polymer));
    for (float x : {238.0f, 252.0f, 266.0f}) p.push_back(Detail(Capsule({x, 52}, {x, 68}, 2.0f), Lighter(Polymer, 0.15f)));
    p.push_back(Body(R(284, 44, 304, 54, 2), Steel));
    p.push_back(Body(R(300, 40, 316, 58, 3), Gunmetal));
    p.push_back(Detail(R(126, 34, 166, 44, 3), Darker(Gunmetal)));
    return g;
}

GunModel CompactSmg() {
    GunModel g{"SMG5", "Compact SMG", {}};
    auto& p = g.parts;
    // Comes before the polygon that reaches down to y = 156, so only about its lowest 14 units
    // stay visible.
    p.push_back(Body(R(100, 148, 134, 170, 3), Gunmetal));
    p.push_back(Body(RP({{96, 60}, {142, 60}, {140, 156}, {96, 156}}, 6), Polymer));
    for (float y : {86.0f, 104.0f, 122.0f, 140.0f})
        p.push_back(Detail(Capsule({104, y}, {132, y}, 2.0f), Lighter(Polymer, 0.12f)));
    p.push_back(Body(Guard(132, 64, 186, 102, 7, 14), Polymer));
    p.push_back(Body(Capsule({158, 68}, {154, 88}, 4.0f), Gunmetal));
    p.push_back(Body(RP({{182, 60}, {210, 60}, {206, 114}, {186, 114}}, 6), Polymer));
    p.push_back(Body(R(30, 26, 48, 64, 4), Polymer));
    p.push_back(Body(Ring({26, 34}, 7, 2.6f), Gunmetal));
    p.push_back(Body(R(40, 22, 204, 68, 8), Tan));
    p.push_back(Detail(R(48, 54, 196, 64, 4), TanDark));
    p.push_back(Detail(R(112, 32, 154, 42, 3), TanDark));
    p.push_back(Body(R(56, 12, 190, 24, 2), Gunmetal));
    // Nine notches 15 units apart, from x = 64 to 184. The last one ends at 190, exactly the right
    // edge of the strip, so a tenth would hang outside it.
    for (int i = 0; i < 9; ++i) {
        const float x = 64.0f + 15.0f * static_cast<float>(i);
        p.push_back(Detail(R(x, 12, x + 6, 17, 1), Darker(Gunmetal, 0.5f)));
    }
    // Starts 2 units inside the main box, which ends at 204, so that no gap opens between them.
    p.push_back(Body(R(202, 34, 238, 50, 3), Gunmetal));
    p.push_back(Body(R(234, 30, 252, 54, 3), Steel));
    for (float x : {239.0f, 245.0f}) p.push_back(Detail(Capsule({x, 33}, {x, 51}, 1.0f), Gunmetal));
    return g;
}

GunModel SawnOff() {
    GunModel g{"SawnOffShotgun", "Sawn-Off", {}};
    auto& p = g.parts;
    p.push_back(Body(RP({{70, 24}, {102, 24}, {102, 60}, {84, 70}, {60, 120}, {30, 126}, {20, 110}, {48, 62}}, 8),
                     Wood));
    p.push_back(Detail(Capsule({42, 108}, {64, 72}, 3.0f), WoodLight));
    p.push_back(Body(Intersect(Ring({114, 72}, 15, 3.6f), HalfPlane({0, 64}, {0, -1})), Steel));
    p.push_back(Body(Capsule({114, 60}, {110, 80}, 3.6f), Gunmetal));
    p.push_back(Body(RP({{96, 20}, {106, 12}, {98, 2}, {88, 6}, {93, 20}}, 2), Gunmetal));
    p.push_back(Body(RP({{94, 18}, {148, 18}, {148, 64}, {102, 64}, {94, 52}}, 5), SteelLight));
    p.push_back(Detail(Ring({118, 40}, 8, 1.4f), Steel));
    p.push_back(Detail(Ring({134, 32}, 5, 1.2f), Steel));
    // This bar and the next only touch, along y = 41. The growth in Silhouette is what keeps such
    // a joint solid in the merged shape.
    p.push_back(Body(R(144, 18, 278, 41, 4), Gunmetal));
    p.push_back(Body(R(144, 41, 278, 64, 4), Gunmetal));
    p.push_back(Body(R(272, 17, 284, 41, 3), Steel));
    p.push_back(Body(R(272, 41, 284, 65, 3), Steel));
    p.push_back(Body(R(152, 56, 228, 76, 9), Wood));
    p.push_back(Detail(R(160, 60, 220, 64, 2), WoodLight));
    // A body rather than a detail because it rises above the bars: it must count in the bounds and
    // get its own outline.
    p.push_back(Body(Circle({274, 14}, 3.5f), Brass));
    return g;
}

GunModel PumpShotgun() {
    GunModel g{"Shotgun", "Pump Shotgun", {}};
    auto& p = g.parts;
    p.push_back(Body(RP({{98, 24}, {98, 64}, {26, 94}, {8, 94}, {8, 40}, {26, 32}}, 6), Wood));
    p.push_back(Detail(RP({{86, 34}, {30, 42}, {22, 56}, {86, 48}}, 3), WoodLight));
    p.push_back(Body(R(0, 36, 14, 98, 4), Polymer));
    p.push_back(Body(Guard(102, 58, 148, 90, 7, 12), Gunmetal));
    p.push_back(Body(Capsule({124, 62}, {120, 80}, 3.8f), Steel));
    p.push_back(Body(R(92, 22, 162, 62, 5), Polymer));
    p.push_back(Detail(R(108, 30, 146, 40, 3), Lighter(Polymer, 0.15f)));
    p.push_back(Body(R(156, 44, 372, 58, 5), Gunmetal));
    p.push_back(Body(R(366, 42, 380, 60, 3), Steel));
    p.push_back(Body(R(156, 26, 386, 44, 4), Steel));
    // Covers the joint at y = 44 between the two long bars, so it has to come after both.
    p.push_back(Body(R(222, 38, 302, 68, 10), WoodLight));
    // Six grooves from x = 236 to 286, inside the part's 222..302.
    for (int i = 0; i < 6; ++i) {
        const float x = 236.0f + 10.0f * static_cast<float>(i);
        p.push_back(Detail(Capsule({x, 45}, {x, 61}, 1.8f), Wood));
    }
    p.push_back(Body(Circle({380, 23}, 3.5f), Brass));
    return g;
}

GunModel AssaultRifle() {
    GunModel g{"AssaultRifle", "Assault Rifle", {}};
    auto& p = g.parts;
    p.push_back(Body(RP({{96, 30}, {94, 60}, {20, 88}, {6, 86}, {6, 40}, {22, 34}}, 6), Wood));
    p.push_back(Detail(RP({{82, 38}, {26, 46}, {20, 58}, {82, 50}}, 3), WoodLight));
    p.push_back(Body(R(0, 38, 12, 90, 3), Gunmetal));
    p.push_back(Body(RP({{172, 56}, {206, 56}, {216, 84}, {236, 122}, {206, 138}, {188, 98}}, 5), Copper));
    for (int i = 0; i < 3; ++i) {
        const float y = 78.0f + 16.0f * static_cast<float>(i);
        // Both ends move right with i, the right one faster, and it sits 2 units higher: the
        // grooves go from 192..206 at y = 78 to 202..220 at y = 110, following the slanted part.
        p.push_back(Detail(Capsule({192 + 5.0f * i, y}, {206 + 7.0f * i, y - 2}, 1.8f), Darker(Copper, 0.3f)));
    }
    p.push_back(Body(RP({{118, 54}, {148, 54}, {138, 112}, {108, 110}}, 6), WoodDark));
    p.push_back(Body(Guard(136, 56, 178, 84, 6, 8), Gunmetal));
    p.push_back(Body(Capsule({156, 60}, {152, 76}, 3.5f), Steel));
    p.push_back(Body(RP({{88, 26}, {110, 20}, {208, 22}, {208, 58}, {88, 58}}, 4), Gunmetal));
    p.push_back(Detail(Capsule({112, 38}, {170, 36}, 2.2f), Steel));
    p.push_back(Body(R(196, 14, 216, 26, 2), Gunmetal));
    p.push_back(Body(R(262, 23, 296, 32, 3), Gunmetal));
    p.push_back(Body(R(270, 34, 354, 42, 2), Gunmetal));
    p.push_back(Body(R(288, 21, 304, 42, 3), Gunmetal));
    p.push_back(Body(Polygon({{320, 36}, {334, 36}, {331, 16}, {323, 16}}), Gunmetal));
    p.push_back(Body(R(350, 31, 366, 45, 3), Steel));
    p.push_back(Body(R(204, 40, 276, 60, 7), Wood));
    p.push_back(Body(R(204, 22, 268, 34, 5), Wood));
    p.push_back(Detail(R(214, 44, 266, 48, 2), WoodLight));
    return g;
}

GunModel BattleRifle() {
    GunModel g{"AssaultRifle3", "Battle Rifle", {}};
    auto& p = g.parts;
    p.push_back(Body(RP({{88, 28}, {88, 64}, {30, 86}, {6, 86}, {6, 36}, {30, 30}}, 6), Olive));
    p.push_back(Detail(R(26, 36, 80, 44, 3), OliveDark));
    p.push_back(Body(R(0, 32, 12, 90, 3), Polymer));
    p.push_back(Body(RP({{174, 60}, {208, 60}, {214, 128}, {180, 128}}, 4), Polymer));
    for (float y : {84.0f, 100.0f, 116.0f}) p.push_back(Detail(Capsule({184, y}, {204, y}, 1.8f), Lighter(Polymer, 0.15f)));
    p.push_back(Body(RP({{116, 58}, {146, 58}, {138, 116}, {108, 114}}, 6), Polymer));
    p.push_back(Body(Guard(134, 60, 176, 88, 6, 8), Polymer));
    p.push_back(Body(Capsule({154, 62}, {150, 80}, 3.5f), Steel));
    p.push_back(Body(R(82, 28, 238, 64, 5), Olive));
    p.push_back(Detail(R(98, 36, 132, 46, 3), OliveDark));
    p.push_back(Body(R(314, 38, 364, 48, 2), Gunmetal));
    p.push_back(Body(R(360, 34, 382, 52, 3), Polymer));
    for (float x : {366.0f, 372.0f}) p.push_back(Detail(Capsule({x, 37}, {x, 49}, 1.2f), Lighter(Polymer, 0.25f)));
    p.push_back(Body(R(234, 30, 318, 62, 6), Olive));
    // Four slots 10 wide and 17 apart; the last spans 297..307 and stays inside the part that ends
    // at 318.
    for (int i = 0; i < 4; ++i) {
        const float x = 246.0f + 17.0f * static_cast<float>(i);
        p.push_back(Detail(R(x, 38, x + 10, 52, 4), OliveDark));
    }
    p.push_back(Body(R(92, 20, 312, 30, 2), Polymer));
    p.push_back(Body(R(138, 6, 150, 22, 2), Gunmetal));
    p.push_back(Body(R(196, 6, 208, 22, 2), Gunmetal));
    // Negative y is fine: FitGun measures the real bounds, so a model need not start at the
    // origin. This one reaches up to y = -16.
    p.push_back(Body(R(110, -8, 224, 8, 8), Gunmetal));
    p.push_back(Body(R(98, -12, 122, 12, 4), Gunmetal));
    p.push_back(Body(RP({{214, -12}, {250, -16}, {250, 12}, {214, 8}}, 4), Gunmetal));
    p.push_back(Detail(R(244, -12, 248, 8, 1), BlueLight));
    p.push_back(Detail(Circle({172, -10}, 3.5f), Steel));
    return g;
}

GunModel RocketLauncher() {
    GunModel g{"RPG", "Rocket Launcher", {}};
    auto& p = g.parts;
    p.push_back(Body(RP({{0, 24}, {46, 40}, {46, 64}, {0, 80}}, 4), OliveDark));
    p.push_back(Body(RP({{150, 60}, {176, 60}, {170, 114}, {146, 114}}, 6), WoodDark));
    p.push_back(Body(RP({{224, 60}, {248, 60}, {244, 106}, {222, 106}}, 6), WoodDark));
    p.push_back(Body(Guard(170, 60, 210, 88, 6, 8), Gunmetal));
    p.push_back(Body(Capsule({188, 64}, {184, 80}, 3.5f), Steel));
    // Overlaps the flared rear piece by 6 units, from x = 40 to 46, and hides its front edge.
    p.push_back(Body(R(40, 40, 334, 64, 6), Olive));
    p.push_back(Detail(R(52, 44, 320, 48, 2), OliveLight));
    p.push_back(Body(R(128, 34, 244, 70, 8), Wood));
    for (float x : {150.0f, 186.0f, 222.0f}) p.push_back(Detail(Capsule({x, 40}, {x, 64}, 1.8f), WoodDark));
    p.push_back(Body(R(200, 20, 218, 36, 2), Gunmetal));
    p.push_back(Body(R(206, 12, 234, 24, 2), Gunmetal));
    p.push_back(Detail(R(228, 14, 232, 22, 1), BlueLight));
    p.push_back(Body(Polygon({{306, 42}, {316, 42}, {314, 28}, {308, 28}}), Gunmetal));
    p.push_back(Body(R(322, 42, 352, 62, 2), OliveDark));
    // Begins at x = 346, before the collar ends at 352, so the two stay joined in the silhouette.
    p.push_back(Body(RP({{346, 40}, {362, 22}, {398, 20}, {446, 52}, {398, 84}, {362, 82}, {346, 64}}, 5), OliveLight));
    p.push_back(Detail(Polygon({{426, 40}, {446, 52}, {426, 64}}), Steel));
    p.push_back(Detail(R(362, 30, 372, 74, 3), Olive));
    return g;
}

GunModel CombatKnife() {
    GunModel g{"Dagger1", "Combat Knife", {}};
    auto& p = g.parts;
    p.push_back(Body(R(18, 38, 110, 68, 13), Polymer));
    for (float x : {38.0f, 54.0f, 70.0f, 86.0f})
        p.push_back(Detail(Capsule({x, 43}, {x, 63}, 2.6f), Lighter(Polymer, 0.14f)));
    p.push_back(Body(R(0, 34, 24, 72, 8), Steel));
    p.push_back(Body(RP({{116, 36}, {296, 36}, {326, 41}, {366, 50}, {336, 61}, {300, 69}, {116, 69}}, 2), SteelLight));
    // Shares its lower points with the blade above. If the blade's outline changes, these must
    // change with it, since a detail outside its body would escape the outline.
    p.push_back(Detail(Polygon({{116, 58}, {300, 58}, {340, 54}, {366, 50}, {336, 61}, {300, 69}, {116, 69}}), White));
    p.push_back(Detail(Capsule({134, 46}, {272, 46}, 3.0f), Steel));
    // Bridges the gap between the handle, which ends at x = 110, and the blade, which starts at
    // 116. Without it the silhouette would fall into two pieces.
    p.push_back(Body(R(104, 20, 120, 86, 5), Brass));
    return g;
}

// Where the gun's parts go: turned by angle, scaled to fit area, centred on it.
Placement FitGun(const GunModel& gun, Box area, float angle) {
    // Starts inside out so the first body replaces it. A model needs at least one body part, or
    // the box stays reversed and the scale is meaningless.
    Box bounds{1e9f, 1e9f, -1e9f, -1e9f};
    for (const GunPart& part : gun.parts)
        if (!part.detail) bounds = Hull(bounds, part.shape.bounds);
    const float c = std::fabs(std::cos(angle));
    const float s = std::fabs(std::sin(angle));
    // Size of the upright box around the turned bounds. A 200 by 100 gun turned 30 degrees needs
    // about 223 by 187; absolute values make the sign of the angle irrelevant.
    const float turnedWidth = bounds.Width() * c + bounds.Height() * s;
    const float turnedHeight = bounds.Width() * s + bounds.Height() * c;
    // The smaller ratio fits both ways and keeps the proportions: 223 by 187 into 100 by 100 gives
    // about 0.45.
    const float scale = std::min(area.Width() / turnedWidth, area.Height() / turnedHeight);
    // The bounds' centre is scaled and turned first, and the offset then carries it to the area's
    // centre. This relies on a placement being applied in that order: scale, turn, move.
    const Vec2 offset = area.Centre() - Rotated(bounds.Centre() * scale, angle);
    return {scale, angle, offset};
}

// These three are applied after placement, so they are canvas pixels and lines keep their
// thickness whatever the gun's scale.
constexpr float kOutline = 3.5f;
constexpr float kSeam = 1.4f;
constexpr float kSeal = 0.75f;

// The result is in canvas coordinates, already grown by kSeal. Growing after placing keeps that
// amount in pixels.
Shape Silhouette(const GunModel& gun, const Placement& placement) {
    std::vector<Shape> bodies;
    for (const GunPart& part : gun.parts)
        if (!part.detail) bodies.push_back(Grow(Placed(part.shape, placement), kSeal));
    // Each part grows a little so that where two parts only touch, the pixels along the
    // seam are fully inside one of them instead of half covered by both.
    return Union(bodies);
}

}  // namespace

const std::vector<GunModel>& GunModels() {
    // Built on the first call and never changed after, so references handed out by this function
    // and FindGun stay valid until the program ends.
    static const std::vector<GunModel> models = {Pistol(),      Revolver(),     Smg(),         SawnOff(),
                                                 CompactSmg(),  PumpShotgun(),  AssaultRifle(), BattleRifle(),
                                                 RocketLauncher(), CombatKnife()};
    return models;
}

const GunModel& FindGun(const std::string& model) {
    // Compares the model key exactly, not the display name: "SMG5" is found, "Compact SMG" throws.
    for (const GunModel& gun : GunModels())
        if (gun.model == model) return gun;
    throw std::out_of_range("no gun model " + model);
}

void DrawGunIcon(Canvas& canvas, const GunModel& gun, Box area, float angle) {
    const Placement placement = FitGun(gun, area, angle);
    const Shape silhouette = Silhouette(gun, placement);
    // A soft drop shadow, then the outline, then each part with a thin seam and a bevel.
    canvas.Fill(Moved(Grow(silhouette, kOutline - kSeal), {0.0f, 3.0f}), WithAlpha(palette::Ink, 0.35f));
    // Ink lies under the whole gun, not just around it, so it shows through wherever the parts
    // leave a sliver uncovered.
    canvas.Fill(Grow(silhouette, kOutline - kSeal), palette::Ink);
    for (const GunPart& part : gun.parts) {
        const Shape shape = Placed(part.shape, placement);
        if (part.detail) {
            canvas.Fill(shape, part.colour);
            continue;
        }
        // Seam and bevel are painted part by part, so a later part also covers the bands of those
        // beneath it.
        canvas.FillOutlined(shape, part.colour, kSeam);
        canvas.Fill(TopBand(shape, 2.5f), Lighter(part.colour, 0.28f));
        canvas.Fill(BottomBand(shape, 2.5f), Darker(part.colour, 0.25f));
    }
}

// Uses the icon's fit and outline but leaves out shadow, details, seams and bevels, giving one
// flat shape.
void DrawGunSilhouette(Canvas& canvas, const GunModel& gun, Box area, float angle, Rgba fill) {
    const Shape silhouette = Silhouette(gun, FitGun(gun, area, angle));
    // Must come before the fill, which would otherwise be painted over by the ink.
    canvas.Fill(Grow(silhouette, kOutline - kSeal), palette::Ink);
    canvas.Fill(silhouette, fill);
}

}  // namespace atlas
