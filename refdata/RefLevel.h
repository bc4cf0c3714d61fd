// RefLevel: one row of the "level" table per object level that can spawn, in ascending Weight. A
// world's progress takes the Level of the last row whose Weight its total reaches. Loaded at start-up.
#pragma once

#include "refdata/RefBase.h"

class RefLevel : public RefRecord<RefLevel> {
public:
    static constexpr const char* kTypeName = "RefLevel";

    int ItemID = 0;
    int Level = 0;        // unique per table
    int ResourceNum = 0;  // object variants of this level, drawn from 1..ResourceNum
    int Weight = 0;       // weight of the objects of this level; progress threshold

    std::string GetFirstKeyName() const override { return "ItemID"; }
    bool LoadByLine(const TableRow& row, int lineNumber) override;
};
