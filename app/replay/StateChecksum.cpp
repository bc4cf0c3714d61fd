#include "app/replay/StateChecksum.h"

#include <cstring>
#include <type_traits>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "ui/window/GameStateMgr.h"
#include "model/ADTimeMgr.h"
#include "model/CurrencyMgr.h"
#include "model/FloorInfo.h"
#include "model/UpgradeMgr.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"
#include "scene/SceneStats.h"

namespace replay {
namespace {

// FNV-1a over the values' bits: a float that differs in its last bit differs here too.
class Hash {
public:
    template <class T>
    Hash& Add(T value) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        std::uint64_t bits = 0;
        if constexpr (std::is_floating_point_v<T>) {
            std::memcpy(&bits, &value, sizeof value);  // the browser's library has no bit_cast
        } else {
            bits = static_cast<std::uint64_t>(value);
        }
        for (int i = 0; i < 8; ++i) value_ = (value_ ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
        return *this;
    }
    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

void AddWorlds(Hash& hash) {
    const WorldMgr& worlds = WorldMgr::Instance();
    hash.Add(worlds.currentWorldID()).Add(worlds.isOnMerge);
    for (const auto& [id, world] : worlds.worldDic) {
        hash.Add(id).Add(world->ADSubLevel).Add(world->step).Add(world->mergeOnFloorID);
        for (const auto& floor : world->floorList)
            hash.Add(floor->Level()).Add(floor->Unlock()).Add(floor->isOnMerge).Add(floor->isUsing).Add(floor->weight);
    }
    for (const auto& [id, upgrades] : UpgradeMgr::Instance().upgradeDic)
        for (const UpgradeType type : {UpgradeType::Add, UpgradeType::Merge, UpgradeType::Income, UpgradeType::Expand})
            hash.Add(id).Add(upgrades->GetLevel(type));
}

void AddTimers(Hash& hash) {
    const ADTimeMgr& timers = ADTimeMgr::Instance();
    hash.Add(timers.DoubleIncome).Add(timers.Boost).Add(timers.incomeTime).Add(timers.BoostTime);
    hash.Add(timers.curShowFlyTime).Add(timers.curADUnlockTime).Add(timers.curCountDownTime);
    hash.Add(timers.isShowADUnlock).Add(timers.hasShow);
}

}  // namespace

std::uint64_t GameStateChecksum() {
    Hash hash;
    hash.Add(engine::Time::time).Add(engine::Time::frameCount).Add(engine::Random::Peek());
    hash.Add(CurrencyMgr::Instance().Gold()).Add(CurrencyMgr::Instance().Diamond());
    hash.Add(GameStateMgr::Instance().curState);
    AddWorlds(hash);
    AddTimers(hash);
    const SceneStats& scene = SceneStats::Get();
    hash.Add(scene.catches).Add(scene.goldEarned).Add(scene.struggles).Add(scene.fled);
    return hash.Value();
}

}  // namespace replay
