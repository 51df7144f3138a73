// "Decals": what lies on the road of a battle: blood splashed and smeared where the dead fell,
// oil under the wrecks, and the asphalt's own cracks, patches and worn spots. Every edge is soft
// (the game blends them over the road) and the colours are the things' own, unlit: the game
// lights a decal as it lights the road below it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "sprite_recipe.h"

namespace atlas {
namespace {

// A small fixed sequence of numbers, so each drawing comes out the same on every run.
class Draws {
public:
    explicit Draws(std::uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    float Unit() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float low, float high) { return low + (high - low) * Unit(); }

private:
    std::uint32_t state;
};

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// An irregular blob: a ring of points whose distance from the middle wanders by a few waves.
Shape Blob(Vec2 centre, float radius, float roughness, Draws& draws, int points = 48) {
    const float phase1 = draws.Range(0, 6.283f), phase2 = draws.Range(0, 6.283f), phase3 = draws.Range(0, 6.283f);
    std::vector<Vec2> ring;
    for (int i = 0; i < points; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
        const float wave = 0.5f * std::sin(3 * a + phase1) + 0.3f * std::sin(5 * a + phase2) + 0.2f * std::sin(8 * a + phase3);
        const float r = radius * (1.0f + roughness * wave);
        ring.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return Polygon(ring);
}

// Fills a shape whose edge fades over `feather` pixels, its colour going from `edge` at the rim
// to `middle` `depth` pixels in.
void SoftFill(Canvas& c, const Shape& shape, float feather, Rgba middle, Rgba edge, float depth) {
    c.Fill(Grow(shape, feather), [shape, feather, middle, edge, depth](Vec2 p) {
        const float d = shape(p);
        const float cover = Smooth(0.5f - d / (2.0f * feather));
        Rgba colour = Mix(edge, middle, Smooth(-d / depth));
        colour.a *= cover;
        return colour;
    });
}

constexpr Rgba BloodDeep{0.30f, 0.015f, 0.015f, 0.94f};
constexpr Rgba BloodEdge{0.40f, 0.05f, 0.035f, 0.7f};

// A splash seen from above: a pool, a spray of drops thrown one way and streaks along it.
void BloodSplat(Canvas& c, std::uint32_t seed) {
    Draws draws(seed);
    const Vec2 mid = c.Centre();
    const float w = static_cast<float>(c.Width());
    const float pool = w * 0.22f;
    std::vector<Shape> parts{Blob(mid, pool, 0.28f, draws)};
    const float thrown = draws.Range(0, 6.283f);
    for (int i = 0; i < 5; ++i) {  // streaks out of the pool towards the throw
        const float a = thrown + draws.Range(-0.7f, 0.7f);
        const float reach = pool * draws.Range(1.3f, 1.9f);
        const Vec2 dir{std::cos(a), std::sin(a)};
        parts.push_back(Capsule(mid + dir * (pool * 0.5f), mid + dir * reach, draws.Range(3.0f, 7.0f)));
    }
    for (int i = 0; i < 14; ++i) {  // drops, most of them flung the same way
        const float a = (i < 10 ? thrown + draws.Range(-0.9f, 0.9f) : draws.Range(0, 6.283f));
        const float at = pool * draws.Range(1.15f, 2.15f);
        parts.push_back(Circle(mid + Vec2{std::cos(a), std::sin(a)} * at, draws.Range(2.5f, 8.0f)));
    }
    SoftFill(c, Union(parts), 3.0f, BloodDeep, BloodEdge, pool * 0.7f);
}

// Blood dragged along the road: a broad stroke thinning into streaks.
void BloodSmear(Canvas& c) {
    Draws draws(7);
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    std::vector<Shape> parts{Blob({w / 2, h * 0.78f}, w * 0.26f, 0.25f, draws)};
    for (int i = 0; i < 4; ++i) {
        const float x = w * (0.34f + 0.1f * static_cast<float>(i)) + draws.Range(-4, 4);
        parts.push_back(Capsule({x, h * 0.78f}, {x + draws.Range(-8, 8), h * draws.Range(0.08f, 0.3f)},
                                draws.Range(4.0f, 9.0f)));
    }
    SoftFill(c, Union(parts), 3.0f, BloodDeep, WithAlpha(BloodEdge, 0.55f), w * 0.2f);
}

// Oil run out of a wreck: a dark, thin, wide pool with a darker middle.
void OilStain(Canvas& c) {
    Draws draws(11);
    const Vec2 mid = c.Centre();
    const float w = static_cast<float>(c.Width());
    const Shape pool = Union(Blob(mid, w * 0.3f, 0.2f, draws), Blob(mid + Vec2{w * 0.14f, w * 0.08f}, w * 0.18f, 0.3f, draws));
    SoftFill(c, pool, 10.0f, Rgba{0.04f, 0.04f, 0.05f, 0.7f}, Rgba{0.08f, 0.08f, 0.09f, 0.25f}, w * 0.2f);
}

// A crack across the asphalt: a wandering line that forks, dark and thin.
void Crack(Canvas& c) {
    Draws draws(23);
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    std::vector<Shape> parts;
    auto line = [&](Vec2 from, float heading, int steps, float step, float width) {
        Vec2 at = from;
        for (int i = 0; i < steps; ++i) {
            heading += draws.Range(-0.5f, 0.5f);
            const Vec2 next = at + Vec2{std::cos(heading), std::sin(heading)} * step;
            parts.push_back(Capsule(at, next, width * (1.0f - 0.6f * static_cast<float>(i) / static_cast<float>(steps))));
            at = next;
        }
        return at;
    };
    const Vec2 start{w * 0.08f, h * 0.5f};
    line(start, 0.0f, 12, w * 0.075f, 2.4f);
    line({w * 0.35f, h * 0.5f}, -1.0f, 6, w * 0.06f, 1.8f);
    line({w * 0.6f, h * 0.52f}, 1.1f, 5, w * 0.06f, 1.6f);
    SoftFill(c, Union(parts), 1.2f, Rgba{0.05f, 0.05f, 0.05f, 0.85f}, Rgba{0.08f, 0.08f, 0.08f, 0.6f}, 2.0f);
}

// A square of newer, darker asphalt where the road was mended.
void Patch(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const Shape patch = RoundRect(Box{10, 10, w - 10, h - 10}, 6);
    SoftFill(c, patch, 3.0f, Rgba{0.11f, 0.11f, 0.12f, 0.8f}, Rgba{0.09f, 0.09f, 0.1f, 0.85f}, 14.0f);
}

// Where wheels have worn the asphalt pale: a soft, faint, lighter blotch.
void Wear(Canvas& c) {
    Draws draws(31);
    const Vec2 mid = c.Centre();
    const float w = static_cast<float>(c.Width());
    SoftFill(c, Blob(mid, w * 0.3f, 0.35f, draws), 18.0f, Rgba{0.42f, 0.41f, 0.39f, 0.32f},
             Rgba{0.38f, 0.37f, 0.35f, 0.0f}, w * 0.25f);
}

}  // namespace

AtlasRecipe DecalsAtlas() {
    AtlasRecipe atlas{"Decals",
                      "What lies on the battle's road (Decal components, lit as the road): blood, oil, cracks, "
                      "patches and wear, all soft-edged.",
                      {}};
    auto& s = atlas.sprites;
    for (std::uint32_t i = 1; i <= 3; ++i)
        s.push_back(Sprite("Blood_Splat" + std::to_string(i), 256, 256,
                           "a splash of dark blood from above: a pool, streaks and drops thrown one way",
                           [i](Canvas& c) { BloodSplat(c, i); }));
    s.push_back(Sprite("Blood_Smear", 128, 256, "blood dragged down the sprite: a pool at the top thinning into streaks",
                       BloodSmear));
    s.push_back(Sprite("Oil_Stain", 256, 256, "a thin dark pool of oil with a darker middle", OilStain));
    s.push_back(Sprite("Asphalt_Crack", 256, 128, "a dark crack across the asphalt, forking twice", Crack));
    s.push_back(Sprite("Asphalt_Patch", 128, 128, "a square of newer, darker asphalt", Patch));
    s.push_back(Sprite("Asphalt_Wear", 256, 256, "a faint pale blotch of worn asphalt", Wear));
    return atlas;
}

}  // namespace atlas
