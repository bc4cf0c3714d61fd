// A text the page handed over in memory it malloc'd (stringToUTF8 into _malloc): copied, then freed.
// nullopt for none (a null pointer).
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

inline std::optional<std::string> TakeText(char* text) {
    if (!text) return std::nullopt;
    std::string result(text);
    std::free(text);
    return result;
}
