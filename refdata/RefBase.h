// RefBase: the base of every table record, with the typed cell getters and their error reports.
// RefRecord<T, Key> adds the per-class record cache `cacheMap` (walked in file order) and GetRef.
// Records are built once by RefDataMgr at start-up (D2TableMgr.h) and read-only afterwards.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/OrderedMap.h"
#include "framework/tools/NumberText.h"
#include "refdata/TableRow.h"

// The names of an enumeration's values, for GetEnum.
template <class E>
struct EnumNames {
    std::string_view typeName;
    std::span<const std::pair<std::string_view, E>> values;
};

class RefBase {
public:
    virtual ~RefBase() = default;

    int line = 0;  // the row counter the record was parsed with (see D2TableMgr::LoadByTable)
    // The row being parsed: set by LoadByLine, cleared by the loader after the record has read it.
    static inline const TableRow* lineValue = nullptr;

    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Reads the record's columns. Every override calls the base first. False leaves the row out of
    // the table (a number cell that is empty or not a number).
    virtual bool LoadByLine(const TableRow& row, int lineNumber) {
        lineValue = &row;
        line = lineNumber;
        return true;
    }
    virtual const char* ClassName() const { return "RefBase"; }

    // Strict parse of one list element; logs "ParseValue type:..., value:..., failed: ..." on failure.
    template <class T>
    static std::optional<T> ParseValue(std::string_view text);

protected:
    // Each getter reads column `column` of lineValue; a missing column or a bad cell is logged with
    // the class, line and column, and the getter's default is returned (table in RefBase.cpp).
    int GetInt(std::string_view column) const;
    float GetFloat(std::string_view column) const;
    bool GetBool(std::string_view column) const;
    std::string GetString(std::string_view column) const;
    template <class E>
    E GetEnum(std::string_view column, const EnumNames<E>& names) const;
    // Cells holding several values separated by ';'; a piece that does not parse is left out.
    template <class T>
    std::vector<T> GetList(std::string_view column) const;
    // A number cell (double): strict decimal, exponent and ',' groups accepted. An empty, missing or
    // bad cell is logged and gives false: the caller drops the row. Every number cell is an amount of
    // gold, so one below 0 (a price that would pay the player) or above kMaxAmount is bad too.
    bool GetNumber(std::string_view column, double& value) const;
    // Three times the dearest world: a digit too many is caught, and prices stay far from where the
    // world factors would overflow a double.
    static constexpr double kMaxAmount = 1e19;

    // Error A: the cell of `column` is missing or badly filled.
    void LogCellError(std::string_view column, std::string_view cell) const;

private:
    const std::string* Cell(std::string_view column) const;
    static std::optional<std::int64_t> ParseInteger(std::string_view text);
    static std::optional<bool> ParseBool(std::string_view text);
};

// Lenient integer of a key cell or an int cell: surrounding blanks and a sign allowed, anything else
// (text, fractions, out of range) gives nullopt.
std::optional<int> ParseIntCell(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string_view TrimBlanks(std::string_view text);  // without leading and trailing white space

// A table's record class T with key type Key. T names itself with `static constexpr const char* kTypeName`.
template <class T, class Key = int>
class RefRecord : public RefBase {
public:
    using KeyType = Key;

    // Key -> record in file order. Filled once at start-up; pointers stay valid afterwards.
    static inline engine::OrderedMap<Key, T> cacheMap;

    // nullptr, after logging "error <class> key:<key>", when the key is absent.
    static const T* GetRef(const Key& key) {
        if (const T* ref = cacheMap.Find(key)) return ref;
        engine::Log::Error("error {0} key:{1}", T::kTypeName, key);
        return nullptr;
    }

    const char* ClassName() const override { return T::kTypeName; }
};

// ---- templates

template <class E>
E RefBase::GetEnum(std::string_view column, const EnumNames<E>& names) const {
    const std::string* cell = Cell(column);
    const std::string_view text = cell ? std::string_view(*cell) : std::string_view();
    if (!cell) LogCellError(column, "");
    if (cell && text.empty()) return E{};
    for (const auto& [name, value] : names.values)
        if (EqualsIgnoreCase(name, text)) return value;
    if (cell)
        if (const auto number = ParseIntCell(text)) return static_cast<E>(*number);
    engine::Log::Error("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值", column, names.typeName, text);
    return E{};
}

template <class T>
std::optional<T> RefBase::ParseValue(std::string_view text) {
    std::optional<T> value;
    const char* typeName = "string";
    if constexpr (std::is_same_v<T, std::string>) {
        value = std::string(text);
    } else if constexpr (std::is_same_v<T, bool>) {
        typeName = "bool";
        value = ParseBool(text);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        typeName = std::is_same_v<T, float> ? "float" : "double";
        if (const auto number = ParseDecimal(text)) value = static_cast<T>(*number);
    } else {
        static_assert(std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>, "unsupported list element");
        typeName = std::is_same_v<T, int> ? "int" : "long";
        if (const auto number = ParseInteger(text))
            if (*number >= std::numeric_limits<T>::min() && *number <= std::numeric_limits<T>::max())
                value = static_cast<T>(*number);
    }
    if (!value) engine::Log::Error("ParseValue type:{0}, value:{1}, failed: {2}", typeName, text, "not a valid value");
    return value;
}

template <class T>
std::vector<T> RefBase::GetList(std::string_view column) const {
    std::vector<T> list;
    const std::string* cell = Cell(column);
    if (!cell) {
        LogCellError(column, "");
        return list;
    }
    if (cell->empty()) return list;
    std::string_view rest = *cell;
    while (true) {
        const std::size_t cut = rest.find(';');
        if (auto value = ParseValue<T>(rest.substr(0, cut))) list.push_back(std::move(*value));
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return list;
}
