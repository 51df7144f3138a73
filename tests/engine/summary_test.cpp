// The run summary's writers: each fills in its keys when the summary is asked for, and a
// writer whose component is gone writes nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace {

class Counter final : public engine::Component {
public:
    int value = 0;
};

}  // namespace

TEST(SummaryTest, WritersFillTheirKeysWhenAskedAndEndWithTheirComponent) {
    engine::World world;
    auto* counter = world.CreateObject("Counter")->AddComponent<Counter>();
    int calls = 0;
    world.AddSummaryWriter(*counter, [counter, &calls](nlohmann::json& summary) {
        ++calls;
        summary["count"] = counter->value;
    });
    counter->value = 3;
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(calls, 0) << "nothing is written while the frames run";
    EXPECT_EQ(world.WriteSummary()["count"], 3);
    counter->value = 5;
    EXPECT_EQ(world.WriteSummary()["count"], 5);

    world.Destroy(&counter->Object());
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(world.WriteSummary()["count"], 5) << "the last value stays; the writer is gone";
    EXPECT_EQ(calls, 2);
}
