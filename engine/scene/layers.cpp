/*
 * Keeps one process-wide table with a name slot for each layer and searches it in both directions.
 * Define refuses a name that another layer holds, so FromName has at most one answer. FromJson
 * goes through the same lookup for strings and checks the range of numbers itself.
 */
#include "engine/scene/layers.h"

#include <array>

#include "engine/core/json_number.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Built on first use, so callers need no set-up call. Slots not filled here stay empty, which is
// what marks a layer as unnamed.
std::array<std::string, Layers::count>& Table() {
    static std::array<std::string, Layers::count> names = [] {
        std::array<std::string, Layers::count> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int Layers::FromName(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match layer 3.
    if (name.empty()) return -1;
    const auto& names = Table();
    for (int i = 0; i < count; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string_view Layers::Name(int layer) {
    if (layer < 0 || layer >= count) return {};
    return Table()[static_cast<size_t>(layer)];
}

bool Layers::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= count || name.empty()) {
        Log::Error("Layers::Define: no layer " + std::to_string(layer) + " to call '" + std::string(name) + "'");
        return false;
    }
    const int holder = FromName(name);
    // A layer may be given its own name again; a new name replaces its old one.
    if (holder >= 0 && holder != layer) {
        Log::Error("Layers::Define: '" + std::string(name) + "' already names layer " + std::to_string(holder));
        return false;
    }
    Table()[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

int Layers::FromJson(const nlohmann::json& value) {
    using nlohmann::json;
    if (value.is_string()) {
        const std::string& name = value.get_ref<const std::string&>();
        const int layer = FromName(name);
        if (layer < 0) throw json::type_error::create(302, "no layer is named '" + name + "'", &value);
        return layer;
    }
    const int layer = ReadJsonNumber<int>(value);
    if (layer < 0 || layer >= count)
        throw json::type_error::create(302, "a layer is 0 to 31, not " + std::to_string(layer), &value);
    return layer;
}

}  // namespace engine
