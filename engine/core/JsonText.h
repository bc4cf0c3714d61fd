// JSON read without exceptions (the browser's build has none): json::parse(text, nullptr, false) gives a
// discarded value, JsonProblem the parser's message for its log line, Holds<T> whether a get<T>() would throw.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace engine {

// Why `text` is not JSON, in the parser's words (with the line and column); empty when it is.
std::string JsonProblem(std::string_view text, bool ignoreComments = false);

// Whether value.get<T>() reads `value` without a type error, for a plain T: bool, a number, std::string.
template <class T>
bool Holds(const nlohmann::json& value) {
    if constexpr (std::is_same_v<T, bool>) return value.is_boolean();
    else if constexpr (std::is_arithmetic_v<T>) return value.is_number() || value.is_boolean();
    else {
        static_assert(std::is_same_v<T, std::string>, "a plain value: bool, a number or std::string");
        return value.is_string();
    }
}

}  // namespace engine
