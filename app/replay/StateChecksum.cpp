#include "app/replay/StateChecksum.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/look/Camera.h"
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

// A word at a time, a multiply and a fold each, over the values' bits: a float that differs in its
// last bit differs here too.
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
        value_ = Mix(value_ ^ bits);
        return *this;
    }
    // Two words side by side, on a lane of their own each: twice as fast through the scene.
    Hash& AddWords(std::uint64_t a, std::uint64_t b) {
        value_ = Mix(value_ ^ a);
        second_ = Mix(second_ ^ b);
        return *this;
    }
    std::uint64_t Value() const { return Mix(value_ ^ (second_ << 32 | second_ >> 32)); }

private:
    static std::uint64_t Mix(std::uint64_t x) {
        x *= 0x9e3779b97f4a7c15ull;
        return x ^ x >> 29;
    }

    std::uint64_t value_ = 14695981039346656037ull;
    std::uint64_t second_ = 0x2545f4914f6cdd1dull;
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

// A float in steps of 1/steps, so that its last bit matters only where it crosses a step; one too
// large for 31 bits of steps keeps its bits.
std::uint32_t Quantised(float value, double steps) {
    const double scaled = static_cast<double>(value) * steps;
    if (std::fabs(scaled) < 0x1p30) return static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled + (scaled < 0 ? -0.5 : 0.5)));
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

// 1/4096 of a unit (a metre in the world, a pixel on the screen) and of a turn's quaternion
// component: finer than a picture shows.
constexpr double kPlaceSteps = 4096;

std::uint64_t Pair(std::uint32_t high, std::uint32_t low) { return static_cast<std::uint64_t>(high) << 32 | low; }

// A node and, when it is active, its place, its components' enabled flags and its children: every
// object on the road, every bone of a tentacle's chain and its aim, the hole, the camera, the
// windows. Two values to a word: the scene is large, and this runs once a second.
void AddNode(Hash& hash, const engine::Node& node) {
    if (!node.ActiveSelf()) {
        hash.Add(0);
        return;
    }
    std::uint64_t enabled = 1;
    for (const auto& component : node.Components()) enabled = enabled << 1 | component->Enabled();
    const engine::Vec3 p = node.LocalPosition(), s = node.LocalScale();
    const engine::Quat q = node.LocalRotation();
    hash.AddWords(Pair(static_cast<std::uint32_t>(node.ChildCount()), static_cast<std::uint32_t>(enabled)),
                  Pair(Quantised(p.x, kPlaceSteps), Quantised(p.y, kPlaceSteps)))
        .AddWords(Pair(Quantised(p.z, kPlaceSteps), Quantised(q.x, kPlaceSteps)),
                  Pair(Quantised(q.y, kPlaceSteps), Quantised(q.z, kPlaceSteps)))
        .AddWords(Pair(Quantised(q.w, kPlaceSteps), Quantised(s.x, kPlaceSteps)),
                  Pair(Quantised(s.y, kPlaceSteps), Quantised(s.z, kPlaceSteps)));
    for (const auto& child : node.Children()) AddNode(hash, *child);
}

void AddScene(Hash& hash) {
    if (const engine::Scene* scene = engine::Scene::Active()) {
        hash.Add(scene->RootCount());
        for (int i = 0; i < scene->RootCount(); ++i) AddNode(hash, *scene->Root(i));
    }
    if (const engine::Camera* camera = engine::Camera::Main()) hash.Add(Quantised(camera->FieldOfView(), kPlaceSteps));
    engine::TweenManager::Instance().VisitPlaying(
        [](void* context, float elapsed, float duration) {
            static_cast<Hash*>(context)->Add(Quantised(elapsed, kPlaceSteps)).Add(Quantised(duration, kPlaceSteps));
        },
        &hash);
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
    AddScene(hash);
    return hash.Value();
}

}  // namespace replay
