// Text <-> number for the store and the tables, in the fixed "en-US" style ('.' decimal separator).
// FormatGeneral writes the shortest general form with up to `digits` significant digits, switching to
// exponent form ("1.23456789012346E+15", "1E-05") when the exponent is >= digits or < -4.
// ParseDecimal is strict: optional blanks, sign, digits with optional ',' group separators, '.',
// exponent; nothing else (no NaN, no Infinity, no hex, no trailing text) and only finite results.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The text in a fixed buffer, for paths that must not allocate (the gold balance, every catch).
struct NumberText {
    char chars[64];
    std::size_t length = 0;
    std::string_view View() const { return {chars, length}; }
};

NumberText FormatGeneralText(double value, int digits = 15);
std::string FormatGeneral(double value, int digits = 15);
std::optional<double> ParseDecimal(std::string_view text);
