/*
 * Draws the application icon at a given pixel size, saves one PNG per listed size and checks saved
 * PNGs against a new drawing. PaintIcon holds the picture, laid out in fractions of the canvas
 * width, and DrawAppIcon turns it into bytes for both the writer and the checker. These two also
 * share AppIconPath and kAppIconSizes, so they look at the same files. After a change to PaintIcon
 * the icons must be written again, or the check reports them once the mean difference passes
 * kStaleIconLevels.
 */
#include "app_icon.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "art_kit.h"
#include "canvas.h"
#include "palette.h"
#include "shape.h"

namespace atlas {
namespace {

using namespace palette;

// Mean difference per channel, in 8-bit levels, above which an icon counts as redrawn: the
// same allowance the atlases have.
constexpr double kStaleIconLevels = 0.5;

// The road to the house: a slate sign plate, the road running into the dusk towards a lit
// window, and a zombie in the way. Below 48 pixels only the plate, the road and the head.
void PaintIcon(Canvas& c) {
    const float s = static_cast<float>(c.Width());
    const bool detailed = c.Width() >= 48;
    // The floor of one pixel takes over below size 40: size 16 would otherwise get 0.4, while 128
    // gets 3.2.
    const float outline = std::max(1.0f, s / 40.0f);
    const float margin = s * 0.06f;
    const Shape plate = RoundRect(Box{margin, margin, s - margin, s - margin}, s * 0.19f);
    if (detailed) c.Fill(Moved(plate, {0.0f, s * 0.015f}), WithAlpha(Ink, 0.4f));
    c.FillOutlined(plate, SlateMid, outline);

    // Dusk above the horizon, the dark verge below it.
    const float horizon = s * (detailed ? 0.42f : 0.5f);
    // The blend reaches 55% OrangeDark at the horizon. The clamp keeps it in range for points
    // above the plate's top margin.
    c.Fill(Intersect(plate, Polygon({{0, 0}, {s, 0}, {s, horizon}, {0, horizon}})), [&](Vec2 p) {
        return Mix(SlateDeep, OrangeDark, std::clamp((p.y - margin) / (horizon - margin), 0.0f, 1.0f) * 0.55f);
    });
    const float mid = s * 0.5f;
    const Shape road = Intersect(plate, Polygon({{mid - s * 0.05f, horizon}, {mid + s * 0.05f, horizon},
                                                 {mid + s * 0.46f, s}, {mid - s * 0.46f, s}}));
    c.Fill(road, Slate);
    if (detailed) {
        // Centre dashes growing towards the viewer, and the house's lit window at the end.
        for (float t : {0.12f, 0.34f, 0.64f}) {
            // At size 100 the horizon is 42, so the dash at t = 0.64 runs from y 79.1 to 87.8 and
            // its half-width grows from 2.52 to 2.82.
            const float y0 = horizon + (s - horizon) * t;
            const float y1 = y0 + (s - horizon) * (0.06f + t * 0.14f);
            const float w0 = s * (0.006f + t * 0.03f);
            const float w1 = s * (0.006f + (t + 0.1f) * 0.03f);
            c.Fill(Intersect(plate, Polygon({{mid - w0, y0}, {mid + w0, y0}, {mid + w1, y1}, {mid - w1, y1}})),
                   Orange);
        }
        const Box house = Box::Around({mid, horizon - s * 0.05f}, s * 0.08f, s * 0.05f);
        // Walls and roof are one union in Ink; the window must follow, or the silhouette would
        // cover it.
        c.Fill(Union(RoundRect(house, s * 0.005f),
                     Polygon({{house.x0 - s * 0.02f, house.y0}, {mid, house.y0 - s * 0.07f},
                              {house.x1 + s * 0.02f, house.y0}})),
               Ink);
        c.Fill(RoundRect(Box::Around({mid, horizon - s * 0.06f}, s * 0.022f, s * 0.02f), s * 0.004f), Gold);
        // The 0.75 floor applies below size 120, so at 48 and 64; at 128 the line is 0.8 wide.
        c.Fill(Stroke(Grow(plate, -outline * 2.0f), std::max(0.75f, s / 160.0f)), WithAlpha(SlateEdge, 0.5f));
    }

    // Painted last, to stand in front of the road and its dashes. The larger fraction gives a
    // 32-pixel icon a head of about 24, the same as at 48.
    kit::ZombieHead(c, {mid, s * (detailed ? 0.66f : 0.52f)}, s * (detailed ? 0.5f : 0.76f), outline);
}

}  // namespace

std::vector<std::uint8_t> DrawAppIcon(int size) {
    if (size <= 0) throw std::runtime_error("app icon: size " + std::to_string(size) + " is not a size");
    Canvas canvas(size, size);
    PaintIcon(canvas);
    return canvas.ToBytes();
}

std::filesystem::path AppIconPath(const std::filesystem::path& themeDir, int size, const std::string& name) {
    const std::string side = std::to_string(size);
    return themeDir / (side + "x" + side) / "apps" / (name + ".png");
}

void WriteAppIcons(const std::filesystem::path& themeDir, const std::string& name) {
    for (int size : kAppIconSizes) {
        const std::filesystem::path file = AppIconPath(themeDir, size, name);
        // The PNG writer does not create folders, so they must exist first. A throw part-way
        // leaves the sizes already written on disk.
        std::filesystem::create_directories(file.parent_path());
        const std::vector<std::uint8_t> rgba = DrawAppIcon(size);
        if (!stbi_write_png(file.string().c_str(), size, size, 4, rgba.data(), size * 4))
            throw std::runtime_error("cannot write " + file.string());
    }
}

std::vector<std::string> VerifyAppIcons(const std::filesystem::path& themeDir, const std::string& name) {
    std::vector<std::string> problems;
    for (int size : kAppIconSizes) {
        const std::filesystem::path file = AppIconPath(themeDir, size, name);
        // With an error code, a path that cannot be examined counts as missing instead of throwing
        // and ending the check.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            problems.push_back(file.string() + ": missing");
            continue;
        }
        int width = 0, height = 0, channels = 0;
        // Asking for 4 channels gives RGBA whatever the file stores, as the comparison's steps of
        // four need. The deleter frees the pixels on each way out of the iteration.
        std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(file.string().c_str(), &width, &height, &channels, 4),
                                                         stbi_image_free);
        if (!pixels) {
            problems.push_back(file.string() + ": does not decode: " + stbi_failure_reason());
            continue;
        }
        // The comparison below indexes the decoded pixels by the drawing's length, so a file of
        // another size must not reach it.
        if (width != size || height != size) {
            problems.push_back(file.string() + ": is " + std::to_string(width) + "x" + std::to_string(height) +
                               ", expected " + std::to_string(size) + "x" + std::to_string(size));
            continue;
        }
        // Compared as premultiplied, so the colour of an invisible pixel never counts.
        const std::vector<std::uint8_t> expected = DrawAppIcon(size);
        double total = 0.0;
        for (std::size_t i = 0; i < expected.size(); i += 4) {
            const stbi_uc* p = pixels.get() + i;
            const std::uint8_t* q = expected.data() + i;
            for (int k = 0; k < 3; ++k) total += std::fabs(p[k] * p[3] / 255.0 - q[k] * q[3] / 255.0);
            total += std::abs(p[3] - q[3]);
        }
        // The mean is over channels, not pixels: a 16-pixel icon has 1024 of them, so a total of
        // up to 512 levels still passes.
        const double difference = total / static_cast<double>(expected.size());
        if (difference > kStaleIconLevels)
            problems.push_back(file.string() + ": differs from its drawing (mean " + std::to_string(difference) +
                               " levels): redraw the icons");
    }
    return problems;
}

}  // namespace atlas
