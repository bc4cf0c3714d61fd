/*
 * Fills a level record from its table row and accepts the row unconditionally.
 */
#include "refdata/RefLevel.h"

bool RefLevel::LoadByLine(const TableRow& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    ItemID = GetInt("ItemID");
    Level = GetInt("Level");
    ResourceNum = GetInt("ResourceNum");
    Weight = GetInt("Weight");
    return true;
}
