/*
 * Flies one coin node in two tweens chained through their completion callbacks. Spawn starts the
 * burst, whose end sets canCollect and calls Collect; the end of that second flight calls
 * ClearData, which hands the node to the pool. Both flights share tweener, so Collect kills the
 * old one before storing the next.
 */
#include "ui/windows/FxCoinProxy.h"

#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "framework/assets/ObjectPool.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "ui/windows/WindowKit.h"

namespace {

// Duration grows with distance, so the burst speed is the same for any radius: 2 units take 0.5 *
// 2 = 1 second.
constexpr float kBurstSecondsPerUnit = 0.5f;

float Distance(engine::Vec3 a, engine::Vec3 b) { return (a - b).Length(); }

}  // namespace

void FxCoinProxy::SetData(const std::string& iconStr) {
    imgCoin = windowkit::Control<engine::Image>(GetNode(), "imgIcon", kTypeName);
    Util::SetSprite(imgCoin, iconStr, "UI");
    canCollect = false;
    GetNode()->SetActive(true);
}

void FxCoinProxy::Spawn(engine::Vec3 spawn, engine::Vec3 target, float radius, float size) {
    engine::Node* node = GetNode();
    node->SetPosition(spawn);
    spawnPos = spawn;
    targetPos = target;
    node->SetLocalScale(engine::Vec3{size, size, size});
    const auto angle = static_cast<float>(ToolMgr::Instance().RangeWithMax(0, 360));
    flyPos = ToolMgr::Instance().GetRotPos(spawnPos + engine::Vec3{0, radius, 0}, spawnPos, angle, false);
    tweener = engine::TweenManager::Instance()
                  .Move(node, flyPos, kBurstSecondsPerUnit * Distance(spawnPos, flyPos))
                  .OnComplete([this] {
                      canCollect = true;
                      Collect();
                  });
}

void FxCoinProxy::Collect() {
    // Ignores calls made during the burst and, since the flag drops right below, a second call
    // during the flight.
    if (!canCollect) return;
    canCollect = false;
    tweener.Kill();
    engine::Node* node = GetNode();
    // Measured from where the node is now: 10 units at speed 5 take 2 seconds.
    tweener = engine::TweenManager::Instance()
                  .Move(node, targetPos, Distance(node->Position(), targetPos) / speed)
                  .OnComplete([this] { ClearData(); });
}

void FxCoinProxy::ClearData() {
    tweener.Kill();
    ObjectPool::Instance().Recycle(GetNode(), false);
}
