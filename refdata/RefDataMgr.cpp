/*
 * Fills the five record caches one table after another; each resource name comes from the record's
 * kTypeName, so RefUnits reads "refdata/units".
 */
#include "refdata/RefDataMgr.h"

#include "refdata/RefFloor.h"
#include "refdata/RefLevel.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"

void RefDataMgr::InitBasic() {
    LoadGeneric<RefUnits>(RefUnits::cacheMap);
    LoadGeneric<RefWorld>(RefWorld::cacheMap);
    LoadGeneric<RefFloor>(RefFloor::cacheMap);
    LoadGeneric<RefLevel>(RefLevel::cacheMap);
    LoadGeneric<RefUpgrade>(RefUpgrade::cacheMap);
}
