// A system's list of its live components: order of joining kept through leaving and compacting,
// wherever the holes fall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/component_list.h"
#include "engine/scene/world.h"

namespace {

class Marker : public engine::Component {};

std::string Order(const engine::ComponentList<Marker>& list) {
    std::string names;
    list.ForEach([&](Marker& m) { names += m.Object().Name(); });
    return names;
}

}  // namespace

TEST(ComponentListTest, LeavingAndCompactingKeepTheOrderOfJoiningWhereverTheHolesAre) {
    engine::World world;
    std::vector<Marker*> m;
    for (const char* name : {"a", "b", "c", "d", "e"}) m.push_back(world.CreateObject(name)->AddComponent<Marker>());
    engine::ComponentList<Marker> list;
    for (Marker* x : m) list.Add(x);

    list.Remove(m[4]);
    list.Remove(m[2]);
    EXPECT_EQ(list.Count(), 3u);
    list.Compact();
    EXPECT_EQ(Order(list), "abd");
    EXPECT_EQ(list.Slots(), 3u);
    EXPECT_TRUE(list.Contains(m[3]));
    EXPECT_FALSE(list.Contains(m[2]));

    list.Add(m[2]);  // back at the end
    list.Remove(m[0]);
    list.Compact();
    EXPECT_EQ(Order(list), "bdc");
    for (size_t i = 0; i < list.Slots(); ++i) EXPECT_TRUE(list.Contains(list.At(i))) << "slot " << i;

    list.Remove(m[2]);  // the last one: a hole at the end only
    list.Compact();
    list.Compact();  // nothing to close
    EXPECT_EQ(Order(list), "bd");
    list.Add(m[4]);
    EXPECT_EQ(Order(list), "bde");
}
