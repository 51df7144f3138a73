// The small sorted map behind fingers and pointers: order, no duplicates, erase by key or place.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/flat_map.h"

// Inserts keys out of order with one repeat, then overwrites, adds and erases, checking that a
// walk goes up by key with one entry for each.
TEST(FlatMapTest, KeepsKeysSortedAndSingle) {
    engine::FlatMap<int, std::string> map;
    for (int key : {3, -1, 7, 0, 3}) map.emplace(key, std::string("k").append(std::to_string(key)));
    ASSERT_EQ(map.size(), 4u) << "a key already there is not added again";
    std::string order;
    for (const auto& [key, value] : map) order += value + " ";
    EXPECT_EQ(order, "k-1 k0 k3 k7 ");
    EXPECT_EQ(map.rbegin()->first, 7);

    // Indexing overwrites the value at 0, which exists, and inserts 5, which does not.
    map[0] = "zero";
    map[5] = "five";
    EXPECT_EQ(map.find(0)->second, "zero");
    EXPECT_EQ(map.find(5)->second, "five");
    EXPECT_EQ(map.erase(3), 1u);
    // Erasing an absent key reports 0.
    EXPECT_EQ(map.erase(3), 0u);
    map.erase(map.find(-1));
    EXPECT_EQ(map.count(-1), 0u);
    EXPECT_EQ(map.begin()->first, 0);
    EXPECT_EQ(map.find(42), map.end());
}
