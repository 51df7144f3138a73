// "Shadow": the HUD's weapon silhouettes and its bullet pictures, full and spent.
#include "art_kit.h"
#include "gun_models.h"
#include "sprite_recipe.h"

namespace atlas {
namespace {

using namespace palette;

// Spent rounds are the same drawing drained to grey.
Rgba Tint(Rgba c, bool spent) { return spent ? Drained(c) : c; }

// The ink is grown outwards from each shape, so the drawings below inset their parts by kLine plus
// a little more to keep the outline on the canvas.
constexpr float kLine = 2.0f;  // outline of the small HUD rounds

// Everything is measured inwards from the canvas edges, so the size in kRounds decides the
// proportions. At 24 by 56 the casing spans x 4 to 20, nose comes to 7 and the tip circle is
// centred on y = 10, which puts the point at y = 3 and its ink at y = 1.
void HandgunRound(Canvas& c, bool spent) {
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    const float x0 = kLine + 2.0f;
    const float x1 = w - kLine - 2.0f;
    const float nose = (x1 - x0) / 2 - 1.0f;
    const Shape bullet = Union(Circle({w / 2, kLine + 1.0f + nose}, nose),
                               RoundRect(Box{x0 + 1.0f, kLine + 1.0f + nose, x1 - 1.0f, h * 0.46f}, 1.0f));
    // The casing starts at 0.42 of the height while the bullet runs on to 0.46, an overlap of
    // about 2 px that keeps a gap from opening at the joint. The casing is painted later and hides
    // it.
    const Shape casing = RoundRect(Box{x0, h * 0.42f, x1, h - kLine - 1.0f}, 2.0f);
    // Ink goes down first, under the union of both parts, so one line runs round the whole round.
    // It skips Tint, which gives loaded and spent rounds the same dark edge.
    c.Fill(Grow(Union(bullet, casing), kLine), Ink);
    c.Fill(bullet, Tint(Copper, spent));
    // The normal points out of the half that is kept: {1, 0} keeps the left for the highlight,
    // {-1, 0} further down keeps the right for the shade. Intersecting with the part stops the
    // band at its edge.
    c.Fill(Intersect(bullet, HalfPlane({w * 0.42f, 0}, {1, 0})), Tint(Mix(Copper, White, 0.35f), spent));
    c.FillOutlined(casing, Tint(Brass, spent), 1.2f);
    c.Fill(Intersect(casing, HalfPlane({w * 0.64f, 0}, {-1, 0})), Tint(BrassDark, spent));
    c.Fill(RoundRect(Box{x0, h - kLine - 6.0f, x1, h - kLine - 1.0f}, 1.5f), Tint(BrassDark, spent));
}

void RifleRound(Canvas& c, bool spent) {
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    const float x0 = kLine + 1.0f;
    const float x1 = w - kLine - 1.0f;
    const float mid = w / 2;
    const Shape bullet = RoundPolygon({{mid, kLine + 1.0f}, {mid + 3.2f, h * 0.18f}, {mid + 3.2f, h * 0.32f},
                                       {mid - 3.2f, h * 0.32f}, {mid - 3.2f, h * 0.18f}},
                                      1.0f);
    // A bottleneck casing: at 16 by 56 the neck is 6.8 px wide down to y = 19, then the shoulders
    // widen to the full 10 px at y = 23.5. The neck is slightly wider than the bullet and starts
    // above its lower end, so it covers the join.
    const Shape casing = RoundPolygon({{mid - 3.4f, h * 0.28f}, {mid + 3.4f, h * 0.28f}, {mid + 3.4f, h * 0.34f},
                                       {x1, h * 0.42f}, {x1, h - kLine - 1.0f}, {x0, h - kLine - 1.0f},
                                       {x0, h * 0.42f}, {mid - 3.4f, h * 0.34f}},
                                      1.0f);
    c.Fill(Grow(Union(bullet, casing), kLine), Ink);
    c.Fill(bullet, Tint(Copper, spent));
    c.Fill(Intersect(bullet, HalfPlane({mid - 0.5f, 0}, {1, 0})), Tint(Mix(Copper, White, 0.35f), spent));
    c.FillOutlined(casing, Tint(Brass, spent), 1.0f);
    c.Fill(Intersect(casing, HalfPlane({mid + 1.5f, 0}, {-1, 0})), Tint(BrassDark, spent));
    c.Fill(RoundRect(Box{x0, h - kLine - 5.0f, x1, h - kLine - 1.0f}, 1.0f), Tint(BrassDark, spent));
}

void ShellRound(Canvas& c, bool spent) {
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    const float x0 = kLine + 1.5f;
    const float x1 = w - kLine - 1.5f;
    // The hull is 1 px narrower than the head on each side, so the brass stands out as a rim. It
    // also reaches below the head's upper edge, to y = 48.6 against 44.8 at height 64, and the
    // head is painted over that overlap.
    const Shape hull = RoundRect(Box{x0 + 1.0f, kLine + 1.0f, x1 - 1.0f, h * 0.76f}, 3.0f);
    const Shape head = RoundRect(Box{x0, h * 0.7f, x1, h - kLine - 1.0f}, 2.0f);
    c.Fill(Grow(Union(hull, head), kLine), Ink);
    c.Fill(hull, Tint(ShellRed, spent));
    c.Fill(Intersect(hull, HalfPlane({w * 0.4f, 0}, {1, 0})), Tint(RedLight, spent));
    c.Fill(Intersect(hull, HalfPlane({w * 0.66f, 0}, {-1, 0})), Tint(RedDark, spent));
    // The crimp at the top and the hull's ribs.
    for (float x : {w * 0.36f, w * 0.5f, w * 0.64f})
        c.Fill(Capsule({x, kLine + 2.0f}, {x, h * 0.12f}, 0.9f), Tint(RedDark, spent));
    c.FillOutlined(head, Tint(Brass, spent), 1.2f);
    c.Fill(Intersect(head, HalfPlane({w * 0.64f, 0}, {-1, 0})), Tint(BrassDark, spent));
    c.Fill(RoundRect(Box{x0, h - kLine - 6.0f, x1, h - kLine - 1.0f}, 1.5f), Tint(BrassDark, spent));
}

void RocketRound(Canvas& c, bool spent) {
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    // The length leaves room for the ink and 2 px more at each end: 84 - 4 - 4 = 76. Since y grows
    // downwards, -90 degrees points the nose up. The greying is left to kit::Rocket, which
    // receives the flag itself.
    kit::Rocket(c, {w / 2, h / 2}, h - 2.0f * kLine - 4.0f, Degrees(-90.0f), kLine, spent);
}

struct RoundKind {
    const char* name;
    // Placed in the middle of a sentence by ShadowAtlas, so it must read on after "one" and "the
    // same", with no article or full stop.
    const char* description;
    int width;
    int height;
    void (*draw)(Canvas&, bool spent);
};

constexpr RoundKind kRounds[] = {
    {"Handgun", "handgun round (pistol, revolver)", 24, 56, HandgunRound},
    {"Rifle", "rifle round (SMGs, rifles)", 16, 56, RifleRound},
    {"Shell", "shotgun shell (sawn-off, pump shotgun)", 30, 64, ShellRound},
    {"Rocket", "rocket (rocket launcher)", 40, 84, RocketRound},
};

}  // namespace

AtlasRecipe ShadowAtlas() {
    AtlasRecipe atlas{"Shadow",
                      "The HUD's weapon silhouettes (`IconShadow`, also the result screen's fragment reward) and "
                      "its bullet pictures (`BulletIcon`, `GrayBulletIcon`), nose up.",
                      {}};
    for (const GunModel& gun : GunModels()) {
        // The lambda holds the gun by reference, so the model must stay alive for as long as the
        // recipe may be drawn.
        atlas.sprites.push_back(Sprite("Shadow_" + gun.model, 248, 120,
                                       gun.name + " as a white silhouette in an ink outline (tintable)",
                                       [&gun](Canvas& c) { DrawGunSilhouette(c, gun, c.Bounds().Expanded(-kGunMargin)); }));
    }
    for (const RoundKind& round : kRounds) {
        // Both pictures of a round share one size and one draw function, so a loaded round can be
        // swapped for a spent one without shifting. The lambda copies the function pointer and
        // keeps no reference to the loop variable.
        atlas.sprites.push_back(Sprite(std::string("Bullet_") + round.name, round.width, round.height,
                                       std::string("one ") + round.description + ", full colour: loaded",
                                       [draw = round.draw](Canvas& c) { draw(c, false); }));
        atlas.sprites.push_back(Sprite(std::string("BulletGray_") + round.name, round.width, round.height,
                                       std::string("the same ") + round.description + " in grey: spent",
                                       [draw = round.draw](Canvas& c) { draw(c, true); }));
    }
    return atlas;
}

}  // namespace atlas
