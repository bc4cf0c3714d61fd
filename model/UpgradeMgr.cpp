/*
 * Prices the upgrades and keeps curInfo on the current world's set. Init loads the price rows,
 * builds one set per world and subscribes to WorldChange, which re-runs FreshCurInfo. GetMergeCost
 * picks the formula and caches Add and Merge prices by level; the caller multiplies by
 * GetWorldFactor, so the cache is shared between worlds. Add and Merge levels fall into bands of
 * equal price, and a base price sums levels 1 to L.
 */
#include "model/UpgradeMgr.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/math/Portable.h"
#include "framework/bus/Send.h"
#include "model/WorldMgr.h"
#include "refdata/RefUpgrade.h"

namespace {

constexpr int kAddBandSize = 12;

// Merge band p holds 3^(p+1) levels and starts at level (3^(p+1) - 1) / 2.
std::int64_t MergeBandStart(int band) {
    // 64 bits, because MergeBandOf looks one band past the level and for levels near the top of
    // int that power of three exceeds 32 bits.
    std::int64_t pow3 = 1;
    for (int p = 0; p <= band; ++p) pow3 *= 3;
    return (pow3 - 1) / 2;
}

int MergeBandOf(int level) {
    // Bands start at levels 1, 4, 13, 40, so level 5 passes 4, stops before 13 and lands in band
    // 1.
    int band = 0;
    while (MergeBandStart(band + 1) <= level) ++band;
    return band;
}

}  // namespace

void UpgradeMgr::Init() {
    // The rows come before any UpgradeInfo: its Expand item prices itself on construction and
    // would get an infinite cost without its row.
    for (const auto& [key, row] : RefUpgrade::cacheMap) refUpDic[row.Level] = &row;
    for (const auto& [worldID, ref] : WorldMgr::Instance().refWorldDic)
        upgradeDic[worldID] = std::make_unique<UpgradeInfo>(worldID);
    InitMsg();
    FreshCurInfo();
    // GetProfit answers 0 while curInfo is null, so this refresh has to follow FreshCurInfo.
    WorldMgr::Instance().FreshProfit();
}

void UpgradeMgr::InitMsg() { bus_ = Send::RegisterMsg<&UpgradeMgr::OnWorldChange>(SendType::WorldChange, this); }

void UpgradeMgr::ClearMsg() { bus_.Disconnect(); }

void UpgradeMgr::OnWorldChange(const Args&) { FreshCurInfo(); }

void UpgradeMgr::FreshCurInfo() {
    const auto it = upgradeDic.find(WorldMgr::Instance().GetCurWorldID());
    curInfo = it == upgradeDic.end() ? nullptr : it->second.get();
}

UpgradeItemInfo* UpgradeMgr::GetUpgradeItem(UpgradeType type) {
    return curInfo ? &curInfo->GetUpgradeItem(type) : nullptr;
}

int UpgradeMgr::GetLevel(UpgradeType type) const {
    return curInfo ? curInfo->GetLevel(type) : UpgradeItemInfo::DefaultLevel(type);
}

float UpgradeMgr::GetProfit(UpgradeType type) const {
    if (type != UpgradeType::Income || !curInfo) return 0;
    return static_cast<float>(curInfo->GetLevel(UpgradeType::Income));
}

double UpgradeMgr::GetWorldFactor(int worldID) {
    return static_cast<double>(static_cast<float>(engine::portable::Pow(3.0, worldID - 1)));
}

double UpgradeMgr::GetMergeCost(UpgradeType type, int level) {
    if (type == UpgradeType::Expand) return ExpandBasePrice(level);
    if (type != UpgradeType::Add && type != UpgradeType::Merge) return 0;
    auto& cache = costDic[type];
    if (const auto it = cache.find(level); it != cache.end()) return it->second;
    const double price = type == UpgradeType::Add ? AddBasePrice(level) : MergeBasePrice(level);
    cache.emplace(level, price);
    return price;
}

double UpgradeMgr::GetCostPowerAdd(UpgradeType type, int band) {
    if (type == UpgradeType::Add) return 10.0 * band + 5;
    if (type != UpgradeType::Merge) return 0;
    auto& cache = costPowerAddDic[type];
    if (const auto it = cache.find(band); it != cache.end()) return it->second;
    double price = band == 0 ? 300 : 1000;
    // Bands 0 and 1 skip the loop; band 2 gives 1000 x 6 = 6000, band 3 gives 6000 x 7 = 42000.
    for (int p = 2; p <= band; ++p) price *= p + 4;
    cache.emplace(band, price);
    return price;
}

// Levels 1..L summed band by band: 12 full levels of every band below L's, then L's place in its band.
// The full bands add up to 12 x 5i^2, so no walk over the bands is needed.
double UpgradeMgr::AddBasePrice(int level) {
    if (level < 1) return 0;
    const std::int64_t band = (level - 1) / kAddBandSize;
    // Runs from 1 to 12. Level 13 is band 1, place 1: 60 + 1 x 15 = 75.
    const std::int64_t place = level - kAddBandSize * band;
    return static_cast<double>(60 * band * band + place * (10 * band + 5));
}

double UpgradeMgr::MergeBasePrice(int level) {
    if (level < 1) return 0;
    const int band = MergeBandOf(level);
    double price = 0;
    double bandSize = 3;
    for (int p = 0; p < band; ++p, bandSize *= 3) price += GetCostPowerAdd(UpgradeType::Merge, p) * bandSize;
    // Counts from 1. Level 5 is band 1, place 2: 3 x 300 for band 0 plus 2 x 1000 makes 2900.
    const std::int64_t place = level - MergeBandStart(band) + 1;
    return price + static_cast<double>(place) * GetCostPowerAdd(UpgradeType::Merge, band);
}

// A level the table does not price cannot be bought: an infinite price keeps CanUpgrade false.
double UpgradeMgr::ExpandBasePrice(int level) {
    if (const auto it = refUpDic.find(level); it != refUpDic.end() && it->second) return it->second->SizeUpCost;
    engine::Log::Error("upgrade table has no row for level {0}: the Expand upgrade cannot be priced", level);
    return std::numeric_limits<double>::infinity();
}

// ---- UpgradeInfo

UpgradeInfo::UpgradeInfo(int worldID) : WorldID(worldID) {
    // Items are built inside the map because they cannot be copied; WorldID is already set, and
    // each item reads it for its storage key and price factor.
    for (const UpgradeType type : {UpgradeType::Add, UpgradeType::Merge, UpgradeType::Income, UpgradeType::Expand})
        itemDic.try_emplace(type, type, this);
}

UpgradeItemInfo& UpgradeInfo::GetUpgradeItem(UpgradeType type) {
    const auto it = itemDic.find(type);
    assert(it != itemDic.end() && "not an upgrade type");
    return it->second;
}

const UpgradeItemInfo& UpgradeInfo::GetUpgradeItem(UpgradeType type) const {
    const auto it = itemDic.find(type);
    assert(it != itemDic.end() && "not an upgrade type");
    return it->second;
}
