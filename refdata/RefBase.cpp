#include "refdata/RefBase.h"

#include <cctype>
#include <charconv>
#include <cmath>

// Returns a view into the caller's text, empty when all of it is blank. The casts matter because
// std::isspace is undefined for negative char values, which UTF-8 bytes can be.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

namespace {

// Blanks, one optional sign, digits, blanks; in range of I.
template <class I>
std::optional<I> ParseIntegerAs(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    // std::from_chars accepts '-' but not '+', so the plus is removed by hand; "+-5" is refused
    // here, or it would read as -5.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    I value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used up: "12a" and "1.5" stop early and are refused, and an
    // out-of-range number sets `ec`.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> ParseIntCell(std::string_view text) { return ParseIntegerAs<int>(text); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Outside a parse lineValue is null, and every getter then treats its column as missing.
const std::string* RefBase::Cell(std::string_view column) const {
    return lineValue ? lineValue->Find(column) : nullptr;
}

void RefBase::LogCellError(std::string_view column, std::string_view cell) const {
    engine::Log::Error("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", ClassName(), line, column, cell);
}

// Getter      column missing        cell empty   cell not parsable
// GetInt      error A, 0            0            0, silent
// GetFloat    error A, 0            0            0, silent
// GetBool     error A, false        false        error A with the text, false
// GetString   error A, ""           ""           -
// GetNumber   error A, row fails    error A, row fails (a price must never silently become 0);
//                                   so does a number below 0 or above kMaxAmount
int RefBase::GetInt(std::string_view column) const {
    const std::string* cell = Cell(column);
    if (!cell) {
        LogCellError(column, "");
        return 0;
    }
    return ParseIntCell(*cell).value_or(0);
}

float RefBase::GetFloat(std::string_view column) const {
    const std::string* cell = Cell(column);
    if (!cell) {
        LogCellError(column, "");
        return 0;
    }
    const auto number = ParseDecimal(*cell);
    // Checked as a double first, since converting a value beyond the float range is undefined;
    // 1e39 gives 0.
    if (!number || std::fabs(*number) > std::numeric_limits<float>::max()) return 0;
    return static_cast<float>(*number);
}

bool RefBase::GetBool(std::string_view column) const {
    const std::string* cell = Cell(column);
    if (!cell) {
        LogCellError(column, "");
        return false;
    }
    // An empty cell leaves before ParseBool, which would refuse it and cause an error line.
    if (cell->empty()) return false;
    const auto value = ParseBool(*cell);
    if (!value) LogCellError(column, *cell);
    return value.value_or(false);
}

std::string RefBase::GetString(std::string_view column) const {
    const std::string* cell = Cell(column);
    if (!cell) {
        LogCellError(column, "");
        return {};
    }
    return *cell;
}

bool RefBase::GetNumber(std::string_view column, double& value) const {
    const std::string* cell = Cell(column);
    const auto number = cell ? ParseDecimal(*cell) : std::nullopt;
    if (!number || !(*number >= 0 && *number <= kMaxAmount)) {
        LogCellError(column, cell ? std::string_view(*cell) : std::string_view());
        return false;
    }
    value = *number;
    return true;
}

// Parses at 64 bits so that ParseValue can check the narrower range itself: "3000000000" passes
// here but is refused as an int element.
std::optional<std::int64_t> RefBase::ParseInteger(std::string_view text) {
    return ParseIntegerAs<std::int64_t>(text);
}

// Accepts only the two words, in any letter case; "1" gives nullopt, which GetBool logs and turns
// into false.
std::optional<bool> RefBase::ParseBool(std::string_view text) {
    const std::string_view s = TrimBlanks(text);
    if (EqualsIgnoreCase(s, "true")) return true;
    if (EqualsIgnoreCase(s, "false")) return false;
    return std::nullopt;
}
