// RefUnits: one row of the "units" table per magnitude suffix. UnitsID is the rank minus one (id 0 is
// the suffix of thousands). Loaded at start-up and handed to ToolMgr (Suffixes), which shortens amounts.
#pragma once

#include <string>
#include <vector>

#include "refdata/RefBase.h"

class RefUnits : public RefRecord<RefUnits> {
public:
    static constexpr const char* kTypeName = "RefUnits";

    int UnitsID = 0;
    std::string Part;  // the suffix text

    std::string GetFirstKeyName() const override { return "UnitsID"; }
    bool LoadByLine(const TableRow& row, int lineNumber) override;

    // One entry per row, entry k the suffix of the row whose id is k ("" when no row has it).
    static std::vector<std::string> Suffixes();
};
