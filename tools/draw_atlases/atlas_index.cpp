/*
 * Turns an atlas into its JSON index and back. Writing is plain text output in a fixed layout;
 * reading parses the whole text first, then takes it field by field, adding a line to problems for
 * what is malformed and carrying on where it can. Reading checks kinds and whole numbers, not
 * whether rectangles fit the image. Both directions must keep the border order left, bottom,
 * right, top.
 */
#include "atlas_index.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "json_value.h"

namespace atlas {
namespace {

// Puts a backslash before quotes and backslashes, which would otherwise end the JSON string early
// or start an escape.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool ReadInt(const JsonValue& object, const std::string& key, int& out) {
    const JsonValue* v = object.Field(key);
    // A number equal to its floor is whole: 12.0 passes, 12.5 does not. On failure out keeps its
    // value, so a missing width stays 0.
    if (!v || v->kind != JsonValue::Kind::Number || v->number != std::floor(v->number)) return false;
    out = static_cast<int>(v->number);
    return true;
}

}  // namespace

std::string IndexJson(const AtlasImage& image) {
    std::ostringstream out;
    out << "{\n  \"image\": " << Quoted(image.name + ".png") << ",\n  \"width\": " << image.width
        << ",\n  \"height\": " << image.height << ",\n  \"sprites\": [\n";
    for (std::size_t i = 0; i < image.sprites.size(); ++i) {
        const SpriteRect& s = image.sprites[i];
        out << "    {\"name\": " << Quoted(s.name) << ", \"x\": " << s.x << ", \"y\": " << s.y << ", \"w\": " << s.w
            << ", \"h\": " << s.h;
        if (s.border)
            out << ", \"border\": [" << s.border->left << ", " << s.border->bottom << ", " << s.border->right << ", "
                << s.border->top << "]";
        // JSON allows no comma after the last element.
        out << "}" << (i + 1 < image.sprites.size() ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
    return out.str();
}

AtlasIndex ReadIndex(const std::string& json, std::vector<std::string>& problems) {
    AtlasIndex index;
    JsonValue root;
    try {
        root = ParseJson(json);
    } catch (const std::runtime_error& e) {
        problems.push_back(e.what());
        return index;
    }
    if (root.kind != JsonValue::Kind::Object) {
        problems.push_back("the index is not a JSON object");
        return index;
    }
    if (const JsonValue* image = root.Field("image"); image && image->kind == JsonValue::Kind::String)
        index.image = image->text;
    else
        problems.push_back("\"image\" is missing or not a string");
    // A bad width or height does not end the reading; the sprites are still worth reporting on.
    if (!ReadInt(root, "width", index.width)) problems.push_back("\"width\" is missing or not a whole number");
    if (!ReadInt(root, "height", index.height)) problems.push_back("\"height\" is missing or not a whole number");
    const JsonValue* sprites = root.Field("sprites");
    if (!sprites || sprites->kind != JsonValue::Kind::Array) {
        problems.push_back("\"sprites\" is missing or not an array");
        return index;
    }
    for (std::size_t i = 0; i < sprites->items.size(); ++i) {
        const JsonValue& item = sprites->items[i];
        const std::string at = "sprite #" + std::to_string(i) + ": ";
        SpriteRect rect;
        const JsonValue* name = item.Field("name");
        if (item.kind != JsonValue::Kind::Object || !name || name->kind != JsonValue::Kind::String) {
            problems.push_back(at + "not an object with a \"name\" string");
            continue;
        }
        rect.name = name->text;
        // Stops at the first bad field; the sprite is dropped whole rather than kept with zeros.
        if (!ReadInt(item, "x", rect.x) || !ReadInt(item, "y", rect.y) || !ReadInt(item, "w", rect.w) ||
            !ReadInt(item, "h", rect.h)) {
            problems.push_back(at + rect.name + " lacks whole-number x, y, w and h");
            continue;
        }
        // No border is fine, but a malformed one drops the sprite, so a caller looking for its
        // name also finds it missing.
        if (const JsonValue* border = item.Field("border")) {
            const auto& v = border->items;
            // The count is tested before v[0] to v[3] are used below.
            const bool wellFormed = border->kind == JsonValue::Kind::Array && v.size() == 4 &&
                                    std::all_of(v.begin(), v.end(), [](const JsonValue& e) {
                                        return e.kind == JsonValue::Kind::Number && e.number == std::floor(e.number);
                                    });
            if (!wellFormed) {
                problems.push_back(at + rect.name + ": \"border\" is not four whole numbers");
                continue;
            }
            rect.border = Border{static_cast<int>(v[0].number), static_cast<int>(v[1].number),
                                 static_cast<int>(v[2].number), static_cast<int>(v[3].number)};
        }
        index.sprites.push_back(rect);
    }
    return index;
}

}  // namespace atlas
