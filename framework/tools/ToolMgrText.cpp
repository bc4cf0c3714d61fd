// The text forms of ToolMgr: short amounts with unit suffixes, clock text, colour text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/ColorText.h"
#include "engine/core/Log.h"
#include "engine/math/Portable.h"
#include "framework/tools/NumberText.h"
#include "framework/tools/ToolMgr.h"

namespace {

// (Strings are built by appending: GCC 12 warns falsely on insert and operator+ at -O3.)
std::string PadLeft(const std::string& text, std::size_t count, char fill) {
    // count is the number of characters added, not a total width: "5" with two zeros becomes
    // "005".
    std::string out(count, fill);
    out += text;
    return out;
}

// `value` with exactly `decimals` decimals, rounded half away from zero after reducing it to 15
// significant digits, so 12.5 -> "13" and 1.005 -> "1.01" as the player would expect.
std::string FormatFixed(double value, int decimals) {
    // Works on the decimal digits of the %e text, not on the binary value. The value must be
    // finite, because the text of infinity or NaN has no exponent for strchr to find; the callers
    // sort those out first.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    digits.push_back(buf[0]);
    digits.append(buf + 2, 14);
    int pointPos = std::atoi(std::strchr(buf, 'e') + 1) + 1;  // digits before the decimal point
    // The number of leading digits that survive. It is 0 for 0.5 without decimals, where the first
    // digit only decides the rounding, and negative for 0.04, which is too small to round up.
    const int keep = pointPos + decimals;
    if (value == 0 || keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        int i = keep - 1;
        for (; roundUp && i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
            digits[static_cast<std::size_t>(i)] = '0';
        if (roundUp && i >= 0) ++digits[static_cast<std::size_t>(i)];
        // The carry ran past the first digit, so the number grows by one place: 9.995 with two
        // decimals keeps "999", turns to "000" and becomes "1000" with the point after two digits,
        // "10.00".
        if (roundUp && i < 0) {
            digits = PadLeft(digits, 1, '1');
            ++pointPos;
        }
    }
    // Place the point: pad on the left for small values and on the right up to `decimals`.
    if (pointPos < 1) {
        // 0.05 with two decimals arrives here as "5" with pointPos -1; two zeros make it "005",
        // which is then split into "0.05".
        digits = PadLeft(digits, static_cast<std::size_t>(1 - pointPos), '0');
        pointPos = 1;
    }
    digits.resize(static_cast<std::size_t>(pointPos + decimals), '0');
    std::string text(digits, 0, static_cast<std::size_t>(pointPos));
    if (decimals > 0) {
        text.push_back('.');
        text.append(digits, static_cast<std::size_t>(pointPos));
    }
    // A negative value that rounds to zero loses its sign, so -0.3 without decimals shows "0" and
    // not "-0".
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    return value < 0 && !zero ? PadLeft(text, 1, '-') : text;
}

std::string TrimFraction(std::string text) {
    // Without this check the zeros of a whole number such as "100" would be stripped as well.
    if (text.find('.') == std::string::npos) return text;
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (text.size() > 1 && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::string ToolMgr::ACNum(double num, bool getFloat, int unitCount) const {
    // Infinity would stay at or above the limit however often it is divided, and the loop below
    // would not end.
    if (!std::isfinite(num)) return FormatGeneral(num);
    // unitCount is how many whole digits may show before a unit is used. With 3, 1234567 is
    // divided twice to 1.234567 and shows as "1.23" with the suffix of rank 2. Negative amounts
    // are below the limit and get no suffix.
    const double limit = engine::portable::Pow(10.0, unitCount);
    if (num < limit) return FormatFixed(num, getFloat ? 1 : 0);
    int u = 0;
    do {
        num /= 1000;
        ++u;
    } while (num >= limit);
    const int firstDecimal = static_cast<int>((num - std::trunc(num)) * 10);
    // From 100 up, a decimal shows only if the first one is not zero before rounding: 123.07 gives
    // "123", not "123.1".
    const int decimals = num < 100 ? 2 : firstDecimal > 0 ? 1 : 0;
    const std::string text = FormatFixed(num, decimals);
    return (decimals > 0 ? TrimFraction(text) : text) + GetUnit(u);
}

// Like ACNum but without decimals: 1234567 gives "1" with rank 2 for unitCount 3, and "1235" with
// rank 1 for unitCount 6.
std::string ToolMgr::ACNumToRound(double num, int unitCount) const {
    if (!std::isfinite(num)) return FormatGeneral(num);
    const double limit = engine::portable::Pow(10.0, unitCount);
    int u = 0;
    for (; num >= limit; ++u) num /= 1000;
    return FormatFixed(num, 0) + GetUnit(u);
}

std::string ToolMgr::GetNumToUnit(double num) const {
    if (!(num > 1000) || !std::isfinite(num)) return "";
    int u = 0;
    for (; num > 1000; ++u) num /= 1000;
    return GetUnit(u);
}

std::string ToolMgr::GetUnit(int units) const {
    if (units < 1 || units_.size() <= static_cast<std::size_t>(units)) return "";
    // Ranks count from 1 and the vector from 0.
    return units_[static_cast<std::size_t>(units - 1)];
}

std::string ToolMgr::GetTimeDesc(float seconds, bool containZero) const {
    // Only an exact zero shows dashes; 0.5 is cut to 0 below and shows "00:00".
    if (seconds == 0 && !containZero) return "--:--";
    // Clamped so that a runaway timer cannot overflow the integer conversion; NaN reads as 0.
    const double whole = std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), -1e12, 1e12);
    const long long t = static_cast<long long>(whole);
    // 3725 splits into 1, 2 and 5 and shows "01:02:05"; 125 stays under an hour and shows "02:05".
    const long long h = t / 3600, m = t % 3600 / 60, s = t % 60;
    char buf[48];
    if (t < 3600)
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", m, s);
    else
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
    return buf;
}

engine::Color ToolMgr::HexToColor(const std::string& hex) const {
    if (const std::optional<engine::Color> color = engine::ParseColor(hex)) return *color;
    engine::Log::Error("Hex {0} To Color Failed!", hex);
    return engine::Color::Clear();
}

std::string ToolMgr::ColorToHex(const engine::Color& color) const {
    // The clamp holds each channel to two hex digits, which buf is sized for; 0.5 becomes 128,
    // "80". Alpha is not written.
    const auto byte = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return buf;
}
