// RefWorld: one row of the "world" table per world, in map order. World 1 is free and unlocked by
// default; Prefab names the scene template in the asset group "World". Loaded at start-up.
#pragma once

#include <string>

#include "refdata/RefBase.h"

class RefWorld : public RefRecord<RefWorld> {
public:
    static constexpr const char* kTypeName = "RefWorld";

    int WorldID = 0;
    std::string WorldName;  // loaded, not shown
    std::string Desc;       // loaded, not shown
    int Rate = 0;           // column GrindRate; loaded, not used
    std::string Prefab;     // scene template "Prefab/World/<Prefab>"
    double Price = 0;       // gold to unlock the world on the map
    std::string Icon;       // loaded, not used

    std::string GetFirstKeyName() const override { return "WorldID"; }
    bool LoadByLine(const TableRow& row, int lineNumber) override;
};
