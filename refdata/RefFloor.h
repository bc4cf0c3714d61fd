// RefFloor: one row of the "floor" table per tentacle slot, in the order the slots fill the hole. Every
// world builds one slot per distinct FloorID (a repeated FloorID is ignored). Loaded at start-up.
#pragma once

#include "refdata/RefBase.h"

class RefFloor : public RefRecord<RefFloor> {
public:
    static constexpr const char* kTypeName = "RefFloor";

    int ItemID = 0;
    int FloorID = 0;  // slot id; part of the persisted slot keys

    std::string GetFirstKeyName() const override { return "ItemID"; }
    bool LoadByLine(const TableRow& row, int lineNumber) override;
};
