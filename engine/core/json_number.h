// engine/core/json_number.h — JSON numbers read into C++ number types, checked: an integer or
// enum field takes a whole number within its type's range, a float field a number a float can
// hold. The library's own conversion casts whatever it finds (2.5 becomes 2, 2147483648 wraps,
// true becomes 1), which would turn a slip in a template into a wrong game, silently.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

// The types read through ReadJsonNumber (bool is a JSON boolean, not a number).
template <class T>
inline constexpr bool isJsonNumberType = (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>;

// What a JSON value is, for messages: `string "many"`, `boolean true`, `an array`, `null`.
inline std::string DescribeJsonValue(const nlohmann::json& value) {
    if (value.is_structured()) return std::string(value.is_array() ? "an array" : "an object");
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return value.is_null() ? text : std::string(value.type_name()) + " " + text;
}

// The message of a JSON exception without the library's "[json.exception.type_error.302] ".
inline std::string JsonErrorReason(const nlohmann::json::exception& error) {
    std::string message = error.what();
    if (message.starts_with("[json.exception.")) {
        if (auto end = message.find("] "); end != std::string::npos) return message.substr(end + 2);
    }
    return message;
}

template <class T>
    requires isJsonNumberType<T>
T ReadJsonNumber(const nlohmann::json& value) {
    using nlohmann::json;
    if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(ReadJsonNumber<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) throw json::type_error::create(302, "expected a number, found " + DescribeJsonValue(value), &value);
        const double number = value.get<double>();
        if (std::abs(number) > static_cast<double>(std::numeric_limits<T>::max()))
            throw json::out_of_range::create(406, value.dump() + " is out of range for a float", &value);
        return static_cast<T>(number);
    } else {
        const auto outOfRange = [&value] {
            return json::out_of_range::create(406, value.dump() + " is out of range for a whole number (" +
                                                       std::to_string(std::numeric_limits<T>::min()) + " to " +
                                                       std::to_string(std::numeric_limits<T>::max()) + ")",
                                              &value);
        };
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (!std::in_range<T>(number)) throw outOfRange();
            return static_cast<T>(number);
        }
        if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (!std::in_range<T>(number)) throw outOfRange();
            return static_cast<T>(number);
        }
        if (value.is_number_float()) {
            // 3.0 is the whole number 3; the bounds are powers of two, exact as doubles.
            const double number = value.get<double>();
            if (number != std::trunc(number))
                throw json::type_error::create(302, value.dump() + " is not a whole number", &value);
            const double below = static_cast<double>(std::numeric_limits<T>::min());
            const double above = std::ldexp(1.0, std::numeric_limits<T>::digits);
            if (number < below || number >= above) throw outOfRange();
            return static_cast<T>(number);
        }
        throw json::type_error::create(302, "expected a whole number, found " + DescribeJsonValue(value), &value);
    }
}

}  // namespace engine
