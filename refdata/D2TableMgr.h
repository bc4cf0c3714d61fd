// D2TableMgr: the stateless parser of the tab-separated tables under "refdata/" and the step that turns
// a parsed table into records. Line 1 is free text, line 2 the field names, data from line 3; every
// fault is logged with the table and line and the parse goes on. Used by RefDataMgr at start-up.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "refdata/RefBase.h"
#include "refdata/TableRow.h"

class D2TableMgr {
public:
    static constexpr int kFieldLine = 2;
    static constexpr int kContentLine = 3;

    // Empty when the asset is absent; the table is named after the asset's file name.
    static RawTable LoadTable(const engine::TextAsset* asset, int fieldLine = kFieldLine,
                              int contentLine = kContentLine);
    static RawTable LoadTableByText(std::string_view tableName, std::string_view tableText,
                                    int fieldLine = kFieldLine, int contentLine = kContentLine);

    // Fills `map` from `raw` in file order; a row that fails is reported and left out. Always true
    // when it returns.
    template <class Record>
    static bool LoadByTable(engine::OrderedMap<typename Record::KeyType, Record>& map, const RawTable& raw);

    // Builds one record from `row` and stores it under its key (a later equal key replaces it).
    // False when the row must be left out (a bad key or a cell the record cannot do without).
    template <class Record>
    static bool LoadGenericLineBySelf(engine::OrderedMap<typename Record::KeyType, Record>& map, const TableRow& row,
                                      int line);
};


// The resource name of a record class: "RefWorld" -> "world".
std::string RefResourceName(std::string_view className);

// ---- templates

template <class Record>
bool D2TableMgr::LoadByTable(engine::OrderedMap<typename Record::KeyType, Record>& map, const RawTable& raw) {
    const std::string name = RefResourceName(Record::kTypeName);
    int counter = D2TableMgr::kContentLine;  // counts stored rows, not file lines
    for (const auto& [key, row] : raw) {
        if (!LoadGenericLineBySelf<Record>(map, row, counter))
            engine::Log::Error("{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行", name, counter);
        ++counter;
    }
    engine::Log::Info("LoadTable:<{0}> end !!! cnt:{1}", name, map.size());
    return true;
}

template <class Record>
bool D2TableMgr::LoadGenericLineBySelf(engine::OrderedMap<typename Record::KeyType, Record>& map, const TableRow& row,
                                       int line) {
    using Key = typename Record::KeyType;
    Record record;
    const std::string* keyText = row.Find(record.GetFirstKeyName());
    Key key{};
    if constexpr (std::is_same_v<Key, int>) {
        key = keyText ? ParseIntCell(*keyText).value_or(0) : 0;
    } else {
        static_assert(std::is_same_v<Key, std::string>, "table keys are int or string");
        key = keyText ? *keyText : std::string();
    }
    const bool loaded = record.LoadByLine(row, line);
    RefBase::lineValue = nullptr;
    if (!loaded) return false;
    map.InsertOrAssign(key, std::move(record));
    return true;
}
