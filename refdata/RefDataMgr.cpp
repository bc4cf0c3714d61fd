#include "refdata/RefDataMgr.h"

#include "engine/core/Log.h"
#include "refdata/RefFloor.h"
#include "refdata/RefLevel.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"

namespace {

// The game builds its worlds, slots, levels and prices from every table: one without rows is said.
template <class Record>
void ReportIfEmpty() {
    if (Record::cacheMap.empty())
        engine::Log::Error("Table {0} holds no rows; the game has nothing of what it describes", Record::kTypeName);
}

}  // namespace

void RefDataMgr::InitBasic() {
    LoadGeneric<RefUnits>(RefUnits::cacheMap);
    LoadGeneric<RefWorld>(RefWorld::cacheMap);
    LoadGeneric<RefFloor>(RefFloor::cacheMap);
    LoadGeneric<RefLevel>(RefLevel::cacheMap);
    LoadGeneric<RefUpgrade>(RefUpgrade::cacheMap);
    ReportIfEmpty<RefUnits>();
    ReportIfEmpty<RefWorld>();
    ReportIfEmpty<RefFloor>();
    ReportIfEmpty<RefLevel>();
    ReportIfEmpty<RefUpgrade>();
}
