// Numbers written into a recording and read back exactly, without allocating: the shortest text
// that reads back as the same float, and integers in decimal or hex. The browser's standard library
// has no floating-point to_chars or from_chars; printf's nine digits and strtof read back as exactly.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace replay {

// Writes at `out` (room for 32 characters) and returns the end.
inline char* WriteFloat(char* out, float value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(out, out + 32, value).ptr;
#else
    return out + std::snprintf(out, 32, "%.9g", static_cast<double>(value));
#endif
}

template <class Integer>
char* WriteInteger(char* out, Integer value, int base = 10) {
    return std::to_chars(out, out + 24, value, base).ptr;
}

inline bool ReadFloat(std::string_view text, float& value) {
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
#else
    char buffer[48];
    if (text.empty() || text.size() >= sizeof buffer) return false;
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    char* end = nullptr;
    value = std::strtof(buffer, &end);
    return end == buffer + text.size();
#endif
}

// The browser build's <charconv> stand-in (web/include) reads doubles too.
inline bool ReadDouble(std::string_view text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

template <class Integer>
bool ReadInteger(std::string_view text, Integer& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace replay
