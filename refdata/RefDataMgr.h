// RefDataMgr: loads the game's reference tables. Launch calls InitBasic once at start-up, before any
// manager initialises; the caches are never cleared or reloaded afterwards. Plain singleton.
#pragma once

#include "refdata/BaseRefDataMgr.h"

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    // Loads, in this order: RefUnits, RefWorld, RefFloor, RefLevel, RefUpgrade.
    void InitBasic();

private:
    friend class Singleton<RefDataMgr>;
    RefDataMgr() = default;
};
