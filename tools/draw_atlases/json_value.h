// Just enough JSON to read an atlas index back: a strict parser of generic values.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace atlas {

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> fields;  // in the order written

    // The first field of that name, or nothing.
    const JsonValue* Field(const std::string& key) const;
};

// Parses a whole document; throws std::runtime_error with the offset of the first error.
JsonValue ParseJson(std::string_view text);

}  // namespace atlas
