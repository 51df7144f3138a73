// game/config/config_table.h — one configuration table: records keyed by ID, kept in the order
// of the file, because the queries that scan a table return its first match.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game::ServerBase::Config {

template <class T>
class ConfigTable {
public:
    using Row = std::shared_ptr<const T>;

    // Enters the record under its ID unless the ID is taken; tells whether it was entered.
    bool Add(T record) {
        const int id = record.GetKey();
        if (index.contains(id)) return false;
        index.emplace(id, rows.size());
        rows.push_back(std::make_shared<const T>(std::move(record)));
        return true;
    }

    // The record entered under id, or empty.
    Row Find(int id) const {
        auto it = index.find(id);
        return it == index.end() ? nullptr : rows[it->second];
    }

    // Position of the record with this ID in file order, or -1.
    int IndexOf(int id) const {
        auto it = index.find(id);
        return it == index.end() ? -1 : static_cast<int>(it->second);
    }

    // Records in file order. They are shared: a row handed out stays valid after a reload.
    const std::vector<Row>& Rows() const { return rows; }
    auto begin() const { return rows.begin(); }
    auto end() const { return rows.end(); }
    std::size_t Size() const { return rows.size(); }
    bool Empty() const { return rows.empty(); }

    void Clear() {
        rows.clear();
        index.clear();
    }

private:
    std::vector<Row> rows;
    std::unordered_map<int, std::size_t> index;
};

}  // namespace game::ServerBase::Config
