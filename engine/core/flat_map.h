// engine/core/flat_map.h — a small map kept as a sorted list: for the few entries of fingers
// held or pointers down, where a tree's node per insert would allocate at every touch. Once
// it has grown to its working size, inserting and erasing allocate nothing. Iterators and
// references last only until the next insert or erase.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class K, class V>
class FlatMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return items.begin(); }
    iterator end() { return items.end(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }
    auto rbegin() const { return items.rbegin(); }
    bool empty() const { return items.empty(); }
    size_t size() const { return items.size(); }
    void clear() { items.clear(); }

    iterator find(const K& key) {
        auto at = LowerBound(key);
        return at != items.end() && at->first == key ? at : items.end();
    }
    const_iterator find(const K& key) const {
        auto at = std::lower_bound(items.begin(), items.end(), key, Less);
        return at != items.end() && at->first == key ? at : items.end();
    }
    size_t count(const K& key) const { return find(key) != items.end() ? 1 : 0; }

    // As std::map: nothing when the key is there already.
    std::pair<iterator, bool> emplace(const K& key, V value) {
        auto at = LowerBound(key);
        if (at != items.end() && at->first == key) return {at, false};
        return {items.insert(at, value_type(key, std::move(value))), true};
    }
    V& operator[](const K& key) { return emplace(key, V{}).first->second; }
    iterator erase(iterator at) { return items.erase(at); }
    size_t erase(const K& key) {
        auto at = find(key);
        if (at == items.end()) return 0;
        items.erase(at);
        return 1;
    }

private:
    static bool Less(const value_type& item, const K& key) { return item.first < key; }
    iterator LowerBound(const K& key) { return std::lower_bound(items.begin(), items.end(), key, Less); }
    std::vector<value_type> items;
};

}  // namespace engine
