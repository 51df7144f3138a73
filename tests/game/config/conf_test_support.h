// tests/game/config/conf_test_support.h — helpers for tests that fill or edit Conf's tables.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/res/assets.h"
#include "game/config/conf.h"
#include "game/config/config_reader.h"

namespace game::test {

// Loads the game's own tables from the assets folder into Conf.
inline void LoadShippedTables() {
    engine::Assets assets(DER_ASSETS_DIR);
    ASSERT_TRUE(Conf::InitConfSettings());
}

// Rebuilds a table with the row of the given ID changed (rows are shared and immutable).
template <class T, class Change>
void EditRow(ServerBase::Config::ConfigTable<T>& table, int id, Change change) {
    ServerBase::Config::ConfigTable<T> edited;
    bool found = false;
    for (const auto& row : table) {
        T copy = *row;
        if (copy.ID == id) {
            change(copy);
            found = true;
        }
        edited.Add(std::move(copy));
    }
    ASSERT_TRUE(found) << "no row with ID " << id;
    table = std::move(edited);
}

// Rebuilds a table with the row of the given ID changed by a JSON merge patch
// ({"Range": 1e308}), read back through the table reader: a value the reader would refuse in a
// file fails here too, so a test sees only what a file could carry.
template <class T>
void PatchRow(ServerBase::Config::ConfigTable<T>& table, int id, const std::string& patch) {
    EditRow(table, id, [&](T& row) {
        nlohmann::json object;
        T::VisitFields([&](const char* name, auto member) { object[name] = row.*member; });
        object.merge_patch(nlohmann::json::parse(patch));
        row = ServerBase::Config::ConfigReader::ReadRecord<T>(object, "patch of row " + std::to_string(id), 1);
    });
}

template <class T>
void RemoveRow(ServerBase::Config::ConfigTable<T>& table, int id) {
    ServerBase::Config::ConfigTable<T> kept;
    for (const auto& row : table) {
        if (row->ID != id) kept.Add(*row);
    }
    ASSERT_EQ(kept.Size() + 1, table.Size()) << "no row with ID " << id;
    table = std::move(kept);
}

// Empties Conf after each test, so no test sees another's rows.
class ConfTest : public ::testing::Test {
protected:
    void SetUp() override { Conf::Clear(); }
    void TearDown() override { Conf::Clear(); }
};

}  // namespace game::test
