/*
 * Turns the JSON text of a configuration table into checked values, throwing an engine::AssetError
 * at the first fault. LoadTableText finds and reads the file, ParseTable parses it without its
 * line breaks and insists on an array, and the ReadField overloads then take one typed value at a
 * time out of a row. Row and field faults all go through Fail, which puts the file and row in
 * front of the message. No state is kept between calls.
 */
#include "game/config/config_reader.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include "engine/core/json_number.h"

namespace game::ServerBase::Config {
namespace {

// The shipped tables take a few hundred kilobytes; a file past this is no table of this game,
// and reading it would take the memory of a phone many times over.
constexpr std::uintmax_t kMaxTableBytes = 8 << 20;

// Tabs count as well: JSON forbids all three raw inside a string, so a value broken across lines
// parses only once they are gone.
bool IsLineBreak(char c) { return c == '\r' || c == '\n' || c == '\t'; }

// The offset in the file as written of the character at `strippedOffset` of the text with line
// breaks removed (the end of the file when it lies beyond the last character).
std::size_t OriginalOffset(const std::string& text, std::size_t strippedOffset) {
    // Counts only the characters RemoveLineBreaks keeps, so both must use the same IsLineBreak.
    // For "[", a line feed, "1]", stripped offset 1 is the "1": the line feed is skipped and the
    // result is 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsLineBreak(text[i])) continue;
        if (kept == strippedOffset) return i;
        ++kept;
    }
    return text.size();
}

}  // namespace

ConfigReader::TableText ConfigReader::LoadTableText(const std::string& name) {
    const std::string path = "Json/" + name;
    const engine::Assets* assets = engine::Assets::Current();
    if (!assets) throw engine::AssetError(path + ": no assets folder is open");
    auto file = assets->Locate(path, {".json"});
    if (!file) throw engine::AssetError(path + ": table not found (no " + path + ".json under " +
                                        assets->Root().string() + ")");
    // With an error code file_size does not throw; if the size cannot be had, the limit is skipped
    // and LoadText decides.
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(*file, ec);
    // Checked before the text is loaded, so an oversized file never reaches memory. A file of
    // exactly 8 MB still passes.
    if (!ec && bytes > kMaxTableBytes)
        throw engine::AssetError(file->string() + ": " + std::to_string(bytes) + " bytes, more than the " +
                                 std::to_string(kMaxTableBytes >> 20) + " MB a table may take");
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
    // Positions found in the text without its line breaks are mapped back to the file as written.
    nlohmann::json rows = engine::ParseJsonText(RemoveLineBreaks(text), file, text,
                                                [&text](std::size_t offset) { return OriginalOffset(text, offset); });
    if (!rows.is_array()) {
        throw engine::AssetError(file + ": expected a JSON array of rows, found " + Describe(rows));
    }
    return rows;
}

void ConfigReader::Fail(const RowContext& where, const std::string& what) {
    std::string message = where.file + ": row " + std::to_string(where.rowNumber);
    // The ID is unset until ReadRecord has read it, so a row that is no object, or whose ID is
    // bad, is named by its number alone.
    if (where.id) message += " (ID " + std::to_string(*where.id) + ")";
    throw engine::AssetError(message + ": " + what);
}

std::string ConfigReader::Describe(const nlohmann::json& value) { return engine::DescribeJsonValue(value); }

namespace {

// The result refers into the row and is valid only as long as the row is.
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
    // Must come before the signed test, which is also true for unsigned values:
    // 18446744073709551615 read as signed would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(highest)) WrongType(name, "a 32-bit whole number", value, where);
        out = static_cast<int>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < lowest || number > highest) WrongType(name, "a 32-bit whole number", value, where);
        out = static_cast<int>(number);
    } else {
        // A number written with a fraction or exponent ends here, even 3.0.
        WrongType(name, "a whole number", value, where);
    }
}

void ConfigReader::ReadField(const nlohmann::json& row, const char* name, double& out, const RowContext& where) {
    const nlohmann::json& value = Member(row, name, where);
    // Whole numbers pass too, so 2 reads as 2.0.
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
