// RefUnits: one row of the "units" table per magnitude suffix. UnitsID is the rank minus one (id 0 is
// the suffix of thousands). ToolMgr::GetUnit reads it when it shortens amounts. Loaded at start-up.
#pragma once

#include <string>

#include "refdata/RefBase.h"

class RefUnits : public RefRecord<RefUnits> {
public:
    static constexpr const char* kTypeName = "RefUnits";

    int UnitsID = 0;
    std::string Part;  // the suffix text

    std::string GetFirstKeyName() const override { return "UnitsID"; }
    bool LoadByLine(const TableRow& row, int lineNumber) override;
};
