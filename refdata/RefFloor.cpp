/*
 * Reads a slot row; an unreadable number becomes 0 and the row stays.
 */
#include "refdata/RefFloor.h"

bool RefFloor::LoadByLine(const TableRow& row, int lineNumber) {
    // Must come first: it sets the lineValue that GetInt reads.
    RefBase::LoadByLine(row, lineNumber);
    ItemID = GetInt("ItemID");
    FloorID = GetInt("FloorID");
    return true;
}
