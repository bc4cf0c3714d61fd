// RefUpgrade: one row of the "upgrade" table per upgrade level (1 to 8 at least). The game prices the
// Expand upgrade from SizeUpCost; the other number columns are loaded but unused. Loaded at start-up.
#pragma once

#include "refdata/RefBase.h"

class RefUpgrade : public RefRecord<RefUpgrade> {
public:
    static constexpr const char* kTypeName = "RefUpgrade";

    int Level = 0;  // row key
    double Income = 0;
    double AddCost = 0;
    double MergeCost = 0;
    double IncomeCost = 0;
    double SizeUpCost = 0;  // gold price of Expand at this level
    double UnlockWorldCost = 0;

    std::string GetFirstKeyName() const override { return "Level"; }
    bool LoadByLine(const TableRow& row, int lineNumber) override;
};
