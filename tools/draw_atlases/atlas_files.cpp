/*
 * Writes an atlas drawn in memory to disk as an image plus a JSON index, and checks that files
 * already on disk still agree with a fresh drawing. Checking goes from cheap to costly: the index
 * is parsed first, then its rectangles are matched by sprite name, and pixels are compared just
 * where both sides agree on size and rectangle. Problems are collected as lines of text, while a
 * failed write throws. A separate check holds a Markdown list of needed sprites against the same
 * indexes.
 */
#include "atlas_files.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "atlas_index.h"
#include "packer.h"

namespace atlas {
namespace {

// Mean difference per channel, in 8-bit levels, above which a sprite counts as redrawn.
constexpr double kStaleArtLevels = 0.5;

// Returns false and leaves out alone when the file cannot be opened; an empty file counts as read
// and gives an empty string. Binary mode keeps carriage returns, which the list reader has to
// trim.
bool ReadText(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// Clears the lowest set bit: 1024 & 1023 is 0, so 1024 passes, while 96 & 95 leaves 64. The v > 0
// test is needed because 0 & -1 is 0 too.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Borders print in the index's order (left, bottom, right, top), so a message can be held against
// the JSON directly.
std::string Describe(const SpriteRect& s) {
    // Appended piece by piece: GCC 12 warns falsely on "literal" + std::string&&.
    std::string text = "(";
    text += std::to_string(s.x) + ", " + std::to_string(s.y) + ", " + std::to_string(s.w) + "x" + std::to_string(s.h);
    if (s.border)
        text += ", border " + std::to_string(s.border->left) + " " + std::to_string(s.border->bottom) + " " +
                std::to_string(s.border->right) + " " + std::to_string(s.border->top);
    return text + ")";
}

// Straight-alpha colours compared as premultiplied, so invisible pixels never count.
double MeanDifference(const std::uint8_t* a, const std::uint8_t* b, int aWidth, int bWidth, const SpriteRect& s) {
    double total = 0.0;
    for (int y = s.y; y < s.y + s.h; ++y) {
        for (int x = s.x; x < s.x + s.w; ++x) {
            // Each image has its own row length, but s addresses both, so it must lie inside both.
            const std::uint8_t* p = a + (static_cast<std::size_t>(y) * aWidth + x) * 4;
            const std::uint8_t* q = b + (static_cast<std::size_t>(y) * bWidth + x) * 4;
            for (int c = 0; c < 3; ++c) total += std::fabs(p[c] * p[3] / 255.0 - q[c] * q[3] / 255.0);
            total += std::abs(p[3] - q[3]);
        }
    }
    // Averages over four channels per pixel; w and h must be above zero. One opaque white pixel
    // turned clear adds 4 * 255 = 1020: a mean of 2.55 in a 10x10 sprite, about 0.016 in a 128x128
    // one.
    return total / (4.0 * s.w * s.h);
}

}  // namespace

void WriteAtlasFiles(const std::filesystem::path& dir, const AtlasImage& image) {
    std::filesystem::create_directories(dir);
    const std::filesystem::path png = dir / (image.name + ".png");
    if (!stbi_write_png(png.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
        throw std::runtime_error("cannot write " + png.string());
    const std::filesystem::path json = dir / (image.name + ".json");
    std::ofstream out(json, std::ios::binary);
    out << IndexJson(image);
    // The stream buffers its output, so a failed write may show only at the flush; a failed open
    // is caught here too, as the stream stays in its failed state.
    if (!out.flush()) throw std::runtime_error("cannot write " + json.string());
}

std::vector<std::string> VerifyAtlasFiles(const std::filesystem::path& dir, const AtlasImage& expected) {
    std::vector<std::string> problems;
    const std::string jsonName = expected.name + ".json";
    const std::string pngName = expected.name + ".png";
    auto report = [&](const std::string& file, const std::string& what) {
        problems.push_back((dir / file).string() + ": " + what);
    };

    std::string json;
    if (!ReadText(dir / jsonName, json)) {
        report(jsonName, "missing");
        return problems;
    }
    std::vector<std::string> indexProblems;
    // Whatever could be read is still checked. If parsing fails, the index stays empty at 0x0, so
    // size and missing-sprite lines follow the parse error.
    const AtlasIndex index = ReadIndex(json, indexProblems);
    for (const std::string& p : indexProblems) report(jsonName, p);
    if (index.image != pngName) report(jsonName, "\"image\" is \"" + index.image + "\", expected \"" + pngName + "\"");
    if (!IsPowerOfTwo(index.width) || !IsPowerOfTwo(index.height) || index.width > kMaxAtlasSide ||
        index.height > kMaxAtlasSide)
        report(jsonName, "size " + std::to_string(index.width) + "x" + std::to_string(index.height) +
                             " is not power-of-two sides of at most " + std::to_string(kMaxAtlasSide));
    if (index.width != expected.width || index.height != expected.height)
        report(jsonName, "size " + std::to_string(index.width) + "x" + std::to_string(index.height) + ", expected " +
                             std::to_string(expected.width) + "x" + std::to_string(expected.height));

    std::map<std::string, SpriteRect> found;
    for (const SpriteRect& s : index.sprites) {
        // emplace keeps the first entry of a repeated name, and that one is compared below.
        if (!found.emplace(s.name, s).second) report(jsonName, "sprite " + s.name + " is listed twice");
        if (s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0 || s.x + s.w > index.width || s.y + s.h > index.height)
            report(jsonName, "sprite " + s.name + " " + Describe(s) + " lies outside the image");
    }
    std::set<std::string> expectedNames;
    for (const SpriteRect& s : expected.sprites) {
        expectedNames.insert(s.name);
        const auto it = found.find(s.name);
        if (it == found.end())
            report(jsonName, "sprite " + s.name + " is missing");
        else if (!(it->second == s))
            report(jsonName, "sprite " + s.name + " is " + Describe(it->second) + ", expected " + Describe(s));
    }
    for (const SpriteRect& s : index.sprites)
        if (!expectedNames.count(s.name)) report(jsonName, "sprite " + s.name + " is not drawn by the tool");

    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes the decoder return RGBA whatever the file holds, matching the
    // 4-byte steps of MeanDifference. The deleter frees the pixels on every return below.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load((dir / pngName).string().c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) {
        report(pngName, std::string("does not decode: ") + stbi_failure_reason());
        return problems;
    }
    if (width != index.width || height != index.height) {
        report(pngName, "is " + std::to_string(width) + "x" + std::to_string(height) + " but its index says " +
                            std::to_string(index.width) + "x" + std::to_string(index.height));
        return problems;
    }
    // Already reported above as an index size mismatch, since the image agrees with its index
    // here. With unequal sizes the expected rectangles could reach past the loaded pixels.
    if (width != expected.width || height != expected.height) return problems;
    for (const SpriteRect& s : expected.sprites) {
        const auto it = found.find(s.name);
        // A missing or moved sprite has its own line by now; comparing pixels at the wrong place
        // would only add noise.
        if (it == found.end() || !(it->second == s)) continue;
        const double difference = MeanDifference(pixels.get(), expected.rgba.data(), width, expected.width, s);
        if (difference > kStaleArtLevels)
            report(pngName, "sprite " + s.name + " differs from its drawing (mean " + std::to_string(difference) +
                                " levels): regenerate the atlases");
    }
    return problems;
}

std::vector<std::string> VerifyRequiredSprites(const std::filesystem::path& list, const std::filesystem::path& dir) {
    std::vector<std::string> problems;
    std::string text;
    if (!ReadText(list, text)) return {list.string() + ": missing"};
    std::map<std::string, std::set<std::string>> indexed;  // atlas -> sprite names
    std::istringstream lines(text);
    std::string line;
    std::string atlasName;
    while (std::getline(lines, line)) {
        if (line.rfind("## ", 0) == 0) {
            atlasName = line.substr(3);
            while (!atlasName.empty() && std::isspace(static_cast<unsigned char>(atlasName.back()))) atlasName.pop_back();
            if (indexed.count(atlasName)) continue;
            std::string json;
            std::vector<std::string> ignored;  // VerifyAtlasFiles reports a broken index
            // The entry is made before the file is read, so a missing index leaves an empty set
            // and each sprite listed under it is reported.
            auto& names = indexed[atlasName];
            if (ReadText(dir / (atlasName + ".json"), json))
                for (const SpriteRect& s : ReadIndex(json, ignored).sprites) names.insert(s.name);
            continue;
        }
        if (atlasName.empty() || line.rfind("- `", 0) != 0) continue;
        // The name starts at 3, after dash, space and backtick: for the name Logo the closing
        // backtick is at 7, and 7 - 3 = 4 characters are taken.
        const std::size_t end = line.find('`', 3);
        if (end == std::string::npos) continue;
        const std::string sprite = line.substr(3, end - 3);
        if (!indexed[atlasName].count(sprite))
            problems.push_back(list.string() + ": sprite " + sprite + " is not in atlas " + atlasName);
    }
    return problems;
}

}  // namespace atlas
