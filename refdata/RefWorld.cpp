/*
 * Fills a world record from its row.
 */
#include "refdata/RefWorld.h"

bool RefWorld::LoadByLine(const TableRow& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    WorldID = GetInt("WorldID");
    WorldName = GetString("WorldName");
    Desc = GetString("Desc");
    Rate = GetInt("GrindRate");
    Prefab = GetString("Prefab");
    // A false here ends the load early, with Icon left empty.
    if (!GetNumber("Price", Price)) return false;
    Icon = GetString("Icon");
    return true;
}
