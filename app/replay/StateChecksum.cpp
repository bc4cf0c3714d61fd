/*
 * Folds the game's state into one 64-bit number, value by value in a fixed sequence, so that a
 * recording and its replay can be compared by a single word. GameStateChecksum passes one Hash
 * through the clocks, balances, worlds, timers and scene, reading them from their global
 * instances. Recordings store the result, so adding, removing or reordering a value here makes
 * existing recordings drift at their first checked second.
 */
#include "app/replay/StateChecksum.h"

#include <type_traits>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/look/Camera.h"
#include "engine/math/Bits.h"
#include "engine/tween/TweenManager.h"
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

// A word at a time (engine::MixIn), over the values' bits: a float that differs in its last bit
// differs here too.
class Hash {
public:
    template <class T>
    Hash& Add(T value) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        if constexpr (std::is_floating_point_v<T>) {
            value_ = engine::MixIn(value_, engine::BitsOf(value));
        } else {
            // Integers, flags and enums are widened to 64 bits, so a value hashes the same
            // whatever its width: an int 5 and a long long 5 give the same word.
            value_ = engine::MixIn(value_, static_cast<std::uint64_t>(value));
        }
        return *this;
    }
    std::uint64_t Value() const { return engine::MixIn(value_, 0); }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

void AddWorlds(Hash& hash) {
    const WorldMgr& worlds = WorldMgr::Instance();
    hash.Add(worlds.currentWorldID()).Add(worlds.isOnMerge);
    for (const auto& [id, world] : worlds.worldDic) {
        hash.Add(id).Add(world->ADSubLevel).Add(world->step).Add(world->mergeOnFloorID);
        for (const auto& floor : world->floorList) {  // a word for the level and the flags: there are many slots
            // Unlock takes bit 2, isOnMerge bit 1 and isUsing bit 0, with the level in the upper
            // half of the word. An unlocked slot of level 6, in use and not merging, has flags 5
            // and the word 0x0000000600000005.
            const unsigned flags = floor->Unlock() << 2 | floor->isOnMerge << 1 | floor->isUsing;
            hash.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(floor->Level())) << 32 | flags).Add(floor->weight);
        }
    }
    // The upgrade types are listed by hand, so a new one is left out of the checksum until it is
    // added here.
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

void AddScene(Hash& hash) {
    // With no active scene nothing is added, not even a count of 0.
    if (const engine::Scene* scene = engine::Scene::Active()) {
        hash.Add(scene->RootCount());
        for (int i = 0; i < scene->RootCount(); ++i) hash.Add(scene->Root(i)->ShownDigest());
    }
    if (const engine::Camera* camera = engine::Camera::Main()) hash.Add(engine::InSteps(camera->FieldOfView()));
    // The visitor captures nothing and gets the hash through the untyped context, so the cast
    // inside must match the type of the pointer passed last.
    engine::TweenManager::Instance().VisitPlaying(
        [](void* context, float elapsed, float duration) {
            static_cast<Hash*>(context)->Add(engine::InSteps(elapsed)).Add(engine::InSteps(duration));
        },
        &hash);
}

}  // namespace

std::uint64_t GameStateChecksum() {
    Hash hash;
    // The time goes in unquantised, unlike the tween times, so a replay has to step exactly the
    // recorded frame times to match.
    hash.Add(engine::Time::time).Add(engine::Time::frameCount).Add(engine::Random::Peek());
    hash.Add(CurrencyMgr::Instance().Gold()).Add(CurrencyMgr::Instance().Diamond());
    hash.Add(GameStateMgr::Instance().curState);
    AddWorlds(hash);
    AddTimers(hash);
    const SceneStats& scene = SceneStats::Get();
    hash.Add(scene.catches).Add(scene.goldEarned).Add(scene.struggles).Add(scene.fled);
    AddScene(hash);
    return hash.Value();
}

}  // namespace replay
