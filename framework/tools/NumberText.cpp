#include "framework/tools/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Digits with ',' between groups of three, the first group 1 to 3 digits long; or plain digits.
bool StripGroups(std::string_view digits, std::string& out) {
    if (digits.find(',') == std::string_view::npos) {
        out.append(digits);
        return true;
    }
    const size_t first = digits.find(',');
    if (first == 0 || first > 3) return false;
    for (size_t i = first; i < digits.size(); i += 4)
        if (digits[i] != ',' || i + 4 > digits.size()) return false;
    for (char c : digits)
        if (c != ',') out.push_back(c);
    return true;
}

}  // namespace

std::string FormatGeneral(double value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    // buf: [-]d.ddddde[+-]XX ; round-tripped through the exponent to pick the notation.
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    if (exponent >= digits || exponent < -4) {
        std::string mantissa(buf, std::strchr(buf, 'e'));
        if (mantissa.find('.') != std::string::npos) {
            while (mantissa.back() == '0') mantissa.pop_back();
            if (mantissa.back() == '.') mantissa.pop_back();
        }
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return mantissa + buf;
    }
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent), value);
    std::string fixed(buf);
    if (fixed.find('.') != std::string::npos) {
        while (fixed.back() == '0') fixed.pop_back();
        if (fixed.back() == '.') fixed.pop_back();
    }
    return fixed;
}

std::optional<double> ParseDecimal(std::string_view text) {
    std::string_view s = Trim(text);
    std::string normal;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        if (s.front() == '-') normal.push_back('-');
        s.remove_prefix(1);
    }
    const size_t intEnd = s.find_first_not_of("0123456789,");
    const std::string_view intPart = s.substr(0, intEnd);
    if (!StripGroups(intPart, normal)) return std::nullopt;
    s.remove_prefix(intPart.size());
    bool anyDigit = !intPart.empty();
    if (!s.empty() && s.front() == '.') {
        normal.push_back('.');
        s.remove_prefix(1);
        const size_t fracEnd = s.find_first_not_of("0123456789");
        const std::string_view frac = s.substr(0, fracEnd);
        anyDigit |= !frac.empty();
        normal.append(frac);
        s.remove_prefix(frac.size());
    }
    if (!anyDigit) return std::nullopt;
    if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
        normal.push_back('e');
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
            normal.push_back(s.front());
            s.remove_prefix(1);
        }
        const size_t expEnd = s.find_first_not_of("0123456789");
        const std::string_view exp = s.substr(0, expEnd);
        if (exp.empty()) return std::nullopt;
        normal.append(exp);
        s.remove_prefix(exp.size());
    }
    if (!s.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (ec != std::errc() || end != normal.data() + normal.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}
