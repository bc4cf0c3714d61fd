/*
 * Builds the economy report by reading the model singletons and, for unlock flags, the local save.
 * ReportModel walks the worlds and nests each one's slots and upgrades, then adds the boost
 * clocks. Amounts of gold pass through Amount, so a non-finite one becomes null.
 */
#include "model/ModelReport.h"

#include <cmath>

#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "model/ADTimeMgr.h"
#include "model/CurrencyMgr.h"
#include "model/FloorInfo.h"
#include "model/UpgradeMgr.h"
#include "model/WorldMgr.h"

namespace {

using nlohmann::json;

// JSON has no infinity: a price that cannot be paid is reported as null.
json Amount(double value) { return std::isfinite(value) ? json(value) : json(nullptr); }

// A null info gives an empty object, so the "upgrades" key is present for every world.
json ReportUpgrades(const UpgradeInfo* info) {
    json upgrades = json::object();
    if (!info) return upgrades;
    for (const auto& [type, item] : info->itemDic)
        upgrades[std::string(UpgradeTypeName(type))] = {{"level", item.Level()}, {"cost", Amount(item.cost)}};
    return upgrades;
}

json ReportWorld(int worldID, const WorldInfo& world) {
    // Made an array up front: a default json value is null, which a world without slots would
    // otherwise report instead of [].
    json floors = json::array();
    for (const auto& floor : world.floorList) floors.push_back(floor->Level());
    const auto& upgrades = UpgradeMgr::Instance().upgradeDic;
    const auto it = upgrades.find(worldID);
    // The fallback for the unlock flag is true for the first world alone, so a save without flags
    // reports just that one as open.
    return {
        {"id", worldID},
        {"unlocked", LocalSave::GetBool(SaveKeys::World(worldID, SaveKeys::UNLOCK), worldID == WorldMgr::kFirstWorldID)},
        {"step", world.step},
        {"incomePerSecond", Amount(world.FloorsPerSecondIncome())},
        {"floors", floors},
        {"upgrades", ReportUpgrades(it == upgrades.end() ? nullptr : it->second.get())},
    };
}

json ReportBoosts() {
    const ADTimeMgr& t = ADTimeMgr::Instance();
    // The json library makes an object of this list because every entry is a pair starting with a
    // string; one entry of another shape would turn it all into an array.
    return {
        {"doubleIncome", t.DoubleIncome},       {"incomeTime", t.incomeTime},
        {"boost", t.Boost},                     {"boostTime", t.BoostTime},
        {"isShowFly", t.IsShowFly()},           {"curShowFlyTime", t.curShowFlyTime},
        {"isShowADUnlock", t.isShowADUnlock},   {"curADUnlockTime", t.curADUnlockTime},
        {"hasShow", t.hasShow},                 {"curCountDownTime", t.curCountDownTime},
    };
}

}  // namespace

nlohmann::json ReportModel() {
    const WorldMgr& worlds = WorldMgr::Instance();
    json list = json::array();
    for (const auto& [id, world] : worlds.worldDic) list.push_back(ReportWorld(id, *world));
    return {
        {"currentWorldID", worlds.GetCurWorldID()},
        {"gold", Amount(CurrencyMgr::Instance().Gold())},
        {"worlds", list},
        {"boosts", ReportBoosts()},
    };
}
