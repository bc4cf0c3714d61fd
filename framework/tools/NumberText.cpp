/*
 * Converts between doubles and invariant text. Writing first prints the value in scientific form,
 * reads the exponent from that rounded text and then picks fixed or exponent notation, all in
 * fixed buffers; FormatGeneral copies the result into a string. Reading walks the text once from
 * the left and builds a normalised copy without group commas or a leading plus, which
 * std::from_chars then converts.
 */
#include "framework/tools/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

namespace {

// The casts matter: isspace is undefined for negative char values, which bytes above 127 can be.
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
    // A leading comma or a first group of more than three digits is refused: ",123" and "1234,567"
    // both fail here.
    if (first == 0 || first > 3) return false;
    for (size_t i = first; i < digits.size(); i += 4)
        if (digits[i] != ',' || i + 4 > digits.size()) return false;
    for (char c : digits)
        if (c != ',') out.push_back(c);
    return true;
}

// "1.500" -> "1.5", "2.000" -> "2"; text without a '.' stays as it is.
std::string_view WithoutTrailingZeros(std::string_view text) {
    // Without this test "100" would lose its zeros and become "1". With a point present the loop
    // stops there at the latest, so the view never runs empty.
    if (text.find('.') == std::string_view::npos) return text;
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
    return text;
}

}  // namespace

NumberText FormatGeneralText(double value, int digits) {
    NumberText out;
    const auto put = [&out](std::string_view text) {
        // Copies only what still fits, so the buffer cannot be overrun; any excess is cut off.
        const std::size_t n = std::min(text.size(), sizeof out.chars - out.length);
        std::memcpy(out.chars + out.length, text.data(), n);
        out.length += n;
    };
    // NaN and the infinities must leave before the scientific print, whose text for them has no
    // exponent to find. Negative zero also ends as "0" below.
    if (std::isnan(value)) return put("NaN"), out;
    if (std::isinf(value)) return put(value > 0 ? "Infinity" : "-Infinity"), out;
    if (value == 0) return put("0"), out;
    char buf[sizeof out.chars];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    // buf: [-]d.ddddde[+-]XX ; its exponent picks the notation.
    const char* e = std::strchr(buf, 'e');
    // The exponent is taken after rounding: 9999999.6 with 7 digits prints as 1.000000e+07, so it
    // counts as 7 and the result is "1E+07".
    const int exponent = std::atoi(e + 1);
    if (exponent >= digits || exponent < -4) {
        put(WithoutTrailingZeros({buf, static_cast<std::size_t>(e - buf)}));
        char suffix[8];
        const int n = std::snprintf(suffix, sizeof suffix, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        put({suffix, static_cast<std::size_t>(n)});
        return out;
    }
    // The decimals fill up the significant digits: 1234.5 with 15 digits has exponent 3, so 11
    // decimals are printed and the zeros then trimmed.
    const int n = std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent), value);
    // snprintf returns the length it wanted, which may exceed the buffer, hence the clamp.
    put(WithoutTrailingZeros({buf, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1))}));
    return out;
}

std::string FormatGeneral(double value, int digits) { return std::string(FormatGeneralText(value, digits).View()); }

std::optional<double> ParseDecimal(std::string_view text) {
    std::string_view s = Trim(text);
    std::string normal;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        // Only the minus is kept, because from_chars rejects a leading plus.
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
    // One digit before or after the point is enough: "5." and ".5" pass, "-" and "." do not.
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
    // A result out of range, such as "1e999", is a failure and not a clamped value.
    if (ec != std::errc() || end != normal.data() + normal.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}
