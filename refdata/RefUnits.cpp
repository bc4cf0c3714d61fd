#include "refdata/RefUnits.h"

bool RefUnits::LoadByLine(const TableRow& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
    return true;
}

std::vector<std::string> RefUnits::Suffixes() {
    std::vector<std::string> suffixes(cacheMap.size());
    for (std::size_t id = 0; id < suffixes.size(); ++id)
        if (const RefUnits* row = GetRef(static_cast<int>(id))) suffixes[id] = row->Part;
    return suffixes;
}
