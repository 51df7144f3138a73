// game/core/carried_weapons.h — the weapons carried in the current battle, by weapon ID, kept in
// the order they were first taken: the equipped gun at the battle's start, then each gun box's
// gun as it is picked up, and the car when it is first boarded. The car lets the player out
// holding the earliest picked-up gun that still has ammunition, so that order is part of the
// game. Used as a map from ID to ClientWeapon; an entry keeps its place, and its address, until
// it is erased, whatever is added or erased after it. A battle carries a handful of weapons, so
// a look-up walks them.
#pragma once

#include <cstddef>
#include <list>
#include <stdexcept>
#include <string>
#include <utility>

#include "game/config/client_weapon.h"

namespace game {

class CarriedWeapons {
public:
    using value_type = std::pair<int, ClientWeapon>;
    using iterator = std::list<value_type>::iterator;
    using const_iterator = std::list<value_type>::const_iterator;

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    bool empty() const { return entries.empty(); }
    std::size_t size() const { return entries.size(); }

    iterator find(int id) {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->first == id) return it;
        return entries.end();
    }
    const_iterator find(int id) const {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->first == id) return it;
        return entries.end();
    }
    bool contains(int id) const { return find(id) != end(); }
    std::size_t count(int id) const { return contains(id) ? 1 : 0; }

    ClientWeapon& at(int id) {
        auto it = find(id);
        if (it == end()) throw std::out_of_range("no weapon " + std::to_string(id) + " is carried");
        return it->second;
    }
    const ClientWeapon& at(int id) const {
        auto it = find(id);
        if (it == end()) throw std::out_of_range("no weapon " + std::to_string(id) + " is carried");
        return it->second;
    }
    // The entry of `id`; a weapon not carried yet joins at the end.
    ClientWeapon& operator[](int id) {
        if (auto it = find(id); it != end()) return it->second;
        return entries.emplace_back(id, ClientWeapon{}).second;
    }
    std::size_t erase(int id) {
        auto it = find(id);
        if (it == end()) return 0;
        entries.erase(it);
        return 1;
    }
    void clear() { entries.clear(); }

private:
    std::list<value_type> entries;
};

}  // namespace game
