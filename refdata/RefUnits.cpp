/*
 * Fills a suffix record from its row; no cell rejects it.
 */
#include "refdata/RefUnits.h"

bool RefUnits::LoadByLine(const TableRow& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
    return true;
}
