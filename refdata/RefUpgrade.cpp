/*
 * Fills an upgrade record from its row.
 */
#include "refdata/RefUpgrade.h"

bool RefUpgrade::LoadByLine(const TableRow& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    Level = GetInt("Level");
    // The first GetNumber to return false ends the chain, leaving the later fields unread.
    return GetNumber("Income", Income) && GetNumber("AddCost", AddCost) && GetNumber("MergeCost", MergeCost) &&
           GetNumber("IncomeCost", IncomeCost) && GetNumber("SizeUpCost", SizeUpCost) &&
           GetNumber("UnlockWorldCost", UnlockWorldCost);
}
