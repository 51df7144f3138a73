#include "game/config/config_reader.h"

#include <cstdint>
#include <limits>

namespace game::ServerBase::Config {
namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n' || c == '\t'; }

// The offset in the file as written of the character at `strippedOffset` of the text with line
// breaks removed (the end of the file when it lies beyond the last character).
std::size_t OriginalOffset(const std::string& text, std::size_t strippedOffset) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsLineBreak(text[i])) continue;
        if (kept == strippedOffset) return i;
        ++kept;
    }
    return text.size();
}

// The reason part of a parse error message, without the reader's own position (it counts in
// the text with line breaks removed, which is not what the designer sees).
std::string ParseErrorReason(const nlohmann::json::parse_error& e) {
    std::string message = e.what();
    if (auto column = message.find("column "); column != std::string::npos) {
        if (auto colon = message.find(": ", column); colon != std::string::npos) return message.substr(colon + 2);
    }
    return message;
}

}  // namespace

ConfigReader::TableText ConfigReader::LoadTableText(const std::string& name) {
    const std::string path = "Json/" + name;
    const engine::Assets* assets = engine::Assets::Current();
    if (!assets) throw engine::AssetError(path + ": no assets folder is open");
    auto file = assets->Locate(path, {".json"});
    if (!file) throw engine::AssetError(path + ": table not found (no " + path + ".json under " +
                                        assets->Root().string() + ")");
    auto text = assets->LoadText(path);
    if (!text) throw engine::AssetError(file->string() + ": cannot be read");
    return {std::move(*text), file->string()};
}

std::string ConfigReader::RemoveLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (!IsLineBreak(c)) out.push_back(c);
    }
    return out;
}

nlohmann::json ConfigReader::ParseTable(const std::string& text, const std::string& file) {
    nlohmann::json rows;
    try {
        rows = nlohmann::json::parse(RemoveLineBreaks(text));
    } catch (const nlohmann::json::parse_error& e) {
        // The reader's byte index counts from 1 and points at the last character it read.
        const std::size_t stripped = e.byte == 0 ? 0 : e.byte - 1;
        const std::size_t offset = OriginalOffset(text, stripped);
        int line = 1;
        int column = 1;
        for (std::size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else if (text[i] != '\r') {
                ++column;
            }
        }
        throw engine::AssetError(file + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                                 ": " + ParseErrorReason(e));
    }
    if (!rows.is_array()) {
        throw engine::AssetError(file + ": expected a JSON array of rows, found " + Describe(rows));
    }
    return rows;
}

void ConfigReader::Fail(const RowContext& where, const std::string& what) {
    std::string message = where.file + ": row " + std::to_string(where.rowNumber);
    if (where.id) message += " (ID " + std::to_string(*where.id) + ")";
    throw engine::AssetError(message + ": " + what);
}

std::string ConfigReader::Describe(const nlohmann::json& value) {
    if (value.is_structured()) return std::string("an ") + value.type_name();
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return std::string(value.is_null() ? "" : std::string(value.type_name()) + " ") + text;
}

namespace {

const nlohmann::json& Member(const nlohmann::json& row, const char* name, const ConfigReader::RowContext& where) {
    auto it = row.find(name);
    if (it == row.end()) ConfigReader::Fail(where, std::string("missing field \"") + name + "\"");
    return *it;
}

[[noreturn]] void WrongType(const char* name, const char* expected, const nlohmann::json& value,
                            const ConfigReader::RowContext& where) {
    ConfigReader::Fail(where, std::string("field \"") + name + "\": expected " + expected + ", found " +
                                  ConfigReader::Describe(value));
}

}  // namespace

void ConfigReader::ReadField(const nlohmann::json& row, const char* name, int& out, const RowContext& where) {
    const nlohmann::json& value = Member(row, name, where);
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(highest)) WrongType(name, "a 32-bit whole number", value, where);
        out = static_cast<int>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < lowest || number > highest) WrongType(name, "a 32-bit whole number", value, where);
        out = static_cast<int>(number);
    } else {
        WrongType(name, "a whole number", value, where);
    }
}

void ConfigReader::ReadField(const nlohmann::json& row, const char* name, double& out, const RowContext& where) {
    const nlohmann::json& value = Member(row, name, where);
    if (!value.is_number()) WrongType(name, "a number", value, where);
    out = value.get<double>();
}

void ConfigReader::ReadField(const nlohmann::json& row, const char* name, std::string& out,
                             const RowContext& where) {
    const nlohmann::json& value = Member(row, name, where);
    if (!value.is_string()) WrongType(name, "a text", value, where);
    out = value.get<std::string>();
}

}  // namespace game::ServerBase::Config
