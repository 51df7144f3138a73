// Layer names: the engine's own, the game's, and layers in templates by name or number.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/layers.h"

using engine::Layers;

TEST(LayersTest, NamesAndNumbersBothWays) {
    EXPECT_EQ(Layers::FromName("Default"), 0);
    EXPECT_EQ(Layers::FromName("UI"), 5);
    EXPECT_EQ(Layers::Name(5), "UI");
    EXPECT_EQ(Layers::FromName("Nowhere"), -1);
    // 31 is a valid number without a name and 32 is out of range; both read as an empty name.
    EXPECT_EQ(Layers::Name(31), "");
    EXPECT_EQ(Layers::Name(32), "");

    // The game names its own layers at start-up; naming one again is harmless.
    EXPECT_TRUE(Layers::Define(8, "Player"));
    EXPECT_TRUE(Layers::Define(8, "Player"));
    EXPECT_EQ(Layers::FromName("Player"), 8);
    engine::LogCapture log;
    // UI already belongs to 5, so giving it to 9 is refused rather than moved.
    EXPECT_FALSE(Layers::Define(9, "UI")) << "a name names one layer";
    EXPECT_FALSE(Layers::Define(40, "Sky"));
    // One error for each refusal above, and none for a lookup.
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_EQ(Layers::FromName("UI"), 5);
}

TEST(LayersTest, TemplatesGiveALayerByNameOrNumber) {
    using nlohmann::json;
    EXPECT_EQ(Layers::FromJson(json("UI")), 5);
    EXPECT_EQ(Layers::FromJson(json(8)), 8);
    // 3.0 is stored as a float, so a float is taken when it is whole; 2.5 below is not.
    EXPECT_EQ(Layers::FromJson(json(3.0)), 3);
    struct Case {
        json value;
        const char* message;
    };
    for (const Case& c : {Case{json("Sky"), "no layer is named 'Sky'"}, Case{json(32), "a layer is 0 to 31"},
                          Case{json(-1), "a layer is 0 to 31"}, Case{json(2.5), "not a whole number"},
                          Case{json(true), "expected"}}) {
        try {
            Layers::FromJson(c.value);
            // Reached only when FromJson returns instead of throwing. The failure is recorded and
            // the loop goes on to the next case.
            ADD_FAILURE() << c.value.dump();
        } catch (const json::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
