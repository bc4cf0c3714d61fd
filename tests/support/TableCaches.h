// Empties the five game tables' record caches, so the next load reads its text again (tests and
// benchmarks of the loader).
#pragma once

#include "refdata/RefFloor.h"
#include "refdata/RefLevel.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"

inline void ClearCaches() {
    RefUnits::cacheMap.clear();
    RefWorld::cacheMap.clear();
    RefFloor::cacheMap.clear();
    RefLevel::cacheMap.clear();
    RefUpgrade::cacheMap.clear();
}
