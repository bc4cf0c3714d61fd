// TableRow and RawTable: a parsed table before it becomes records. A row maps field names to trimmed
// cell texts; a raw table keeps its rows in file order under the untrimmed text of their first cell.
// Made by D2TableMgr, read by the records while they load; short-lived.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/OrderedMap.h"

// One data row: field name -> cell text (trimmed), in the order of the field line.
class TableRow {
public:
    void Add(std::string field, std::string cell) { cells_.emplace_back(std::move(field), std::move(cell)); }
    // nullptr when the table has no such column.
    const std::string* Find(std::string_view field) const {
        for (const auto& [name, cell] : cells_)
            if (name == field) return &cell;
        return nullptr;
    }
    std::size_t size() const { return cells_.size(); }

private:
    std::vector<std::pair<std::string, std::string>> cells_;
};

// Rows keyed by the untrimmed text of their first cell, in file order.
using RawTable = engine::OrderedMap<std::string, TableRow>;
