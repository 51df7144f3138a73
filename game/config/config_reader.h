// game/config/config_reader.h — turns a table's JSON text into records. Every fault is an
// engine::AssetError naming the file and where it is wrong, so the game stops at start instead
// of running on half-read data.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/res/assets.h"
#include "game/config/config_table.h"

namespace game::ServerBase::Config {

class ConfigReader final {
public:
    ConfigReader() = delete;

    struct TableText {
        std::string text;
        std::string file;  // the file it came from, for messages
    };
    // The text of the resource "Json/" + name from the current assets.
    static TableText LoadTableText(const std::string& name);

    // Carriage returns, tabs and line feeds removed from the whole text, strings included: a
    // value written across several lines reads as one line.
    static std::string RemoveLineBreaks(std::string_view text);

    // The array of row objects in a table's text (line breaks removed first). A syntax error,
    // a number too large for a double or values nested too deeply name the line and column in
    // the file as written.
    static nlohmann::json ParseTable(const std::string& text, const std::string& file);

    // Where a row sits, for messages; rows count from 1 in file order.
    struct RowContext {
        const std::string& file;
        std::size_t rowNumber;
        std::optional<int> id;
    };

    // Maps one row object onto a record: every field must be present with its JSON type;
    // members no field matches are ignored.
    template <class T>
    static T ReadRecord(const nlohmann::json& row, const std::string& file, std::size_t rowNumber) {
        RowContext where{file, rowNumber, std::nullopt};
        if (!row.is_object()) Fail(where, "expected an object, found " + Describe(row));
        int id = 0;
        ReadField(row, "ID", id, where);
        where.id = id;
        T record;
        T::VisitFields([&](const char* name, auto member) { ReadField(row, name, record.*member, where); });
        return record;
    }

    // All rows of a parsed table, in file order; a repeated ID is an error (a second row with
    // the same ID would otherwise vanish without a trace).
    template <class T>
    static ConfigTable<T> ReadTable(const nlohmann::json& rows, const std::string& file) {
        ConfigTable<T> table;
        std::size_t rowNumber = 0;
        for (const auto& row : rows) {
            ++rowNumber;
            T record = ReadRecord<T>(row, file, rowNumber);
            const int id = record.GetKey();
            const int earlier = table.IndexOf(id);
            if (earlier >= 0) {
                Fail(RowContext{file, rowNumber, id},
                     "duplicate ID " + std::to_string(id) + " (already used by row " + std::to_string(earlier + 1) +
                         ")");
            }
            table.Add(std::move(record));
        }
        return table;
    }

    [[noreturn]] static void Fail(const RowContext& where, const std::string& what);
    static std::string Describe(const nlohmann::json& value);

private:
    static void ReadField(const nlohmann::json& row, const char* name, int& out, const RowContext& where);
    static void ReadField(const nlohmann::json& row, const char* name, double& out, const RowContext& where);
    static void ReadField(const nlohmann::json& row, const char* name, std::string& out, const RowContext& where);
};

}  // namespace game::ServerBase::Config
