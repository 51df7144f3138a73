// engine/core/json_glm.h — GLM vectors and quaternions as JSON arrays ([x, y, z], a colour
// as [r, g, b, a]; a quaternion is written as Euler degrees [x, y, z]). Components are read as
// checked numbers: a float that cannot hold the value, or 2.5 for an int vector, is an error.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/json_number.h"

namespace nlohmann {

template <glm::length_t N, typename T, glm::qualifier Q>
struct adl_serializer<glm::vec<N, T, Q>> {
    static void to_json(json& j, const glm::vec<N, T, Q>& v) {
        j = json::array();
        for (glm::length_t i = 0; i < N; ++i) j.push_back(v[i]);
    }
    static void from_json(const json& j, glm::vec<N, T, Q>& v) {
        if (!j.is_array() || j.size() != static_cast<size_t>(N))
            throw json::type_error::create(302, "expected an array of " + std::to_string(N) + " numbers", &j);
        for (glm::length_t i = 0; i < N; ++i) {
            if constexpr (engine::isJsonNumberType<T>) {
                v[i] = engine::ReadJsonNumber<T>(j.at(static_cast<size_t>(i)));
            } else {
                v[i] = j.at(static_cast<size_t>(i)).template get<T>();
            }
        }
    }
};

}  // namespace nlohmann
