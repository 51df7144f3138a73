// engine/scene/layers.h — the names of the 32 layers an object can be on: the engine's own
// ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5) and the game's, which
// it names once at start-up (the rig's "Player" 8, the car's "Car" 9). Templates may give a
// layer by name or by number ("layer": "UI" is "layer": 5).
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Layers {
public:
    static constexpr int count = 32;
    static constexpr int defaultLayer = 0;
    static constexpr int ui = 5;

    // The layer of that name, or -1 when no layer has it.
    static int FromName(std::string_view name);
    // The name of a layer; "" when it has none (or is no layer).
    static std::string_view Name(int layer);
    // Names one of the game's layers. A layer out of range, or a name another layer holds, is
    // refused with an error in the log (false).
    static bool Define(int layer, std::string_view name);
    // A template's layer: a whole number 0…31 or a layer's name. Throws json::type_error,
    // which the template loader turns into an error naming the file and the object.
    static int FromJson(const nlohmann::json& value);
};

}  // namespace engine
