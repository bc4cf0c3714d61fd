/*
 * Writes the gold balance at the top of the screen and launches bursts of flying coins. The text
 * is redrawn on opening and on a GoldChange message, both through ShowGold, which reads the
 * balance from CurrencyMgr and not from the message. A ShowFlyCoin message settles target and
 * icon, then ShowFlyEffect takes coins from the pool one by one and gives each its flight through
 * FxCoinProxy.
 */
#include "ui/windows/TopDataWindow.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/ObjectPool.h"
#include "framework/bus/Send.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "model/CurrencyMgr.h"
#include "model/ModelTypes.h"
#include "ui/windows/FxCoinProxy.h"
#include "ui/windows/WindowKit.h"

namespace {

constexpr float kBurstRadius = 0.75f;  // world units around the start point
constexpr float kCoinSize = 1.0f;

}  // namespace

void TopDataWindow::InitCtrl() {
    imgMoney = windowkit::Control<engine::Image>(GetNode(), "Root/imgBG/imgMoney", kWindowName);
    txtMoney = windowkit::Control<engine::Text>(GetNode(), "Root/imgBG/txtMoney", kWindowName);
    fxFly = windowkit::Child(GetNode(), "Root/fxFly", kWindowName);
}

void TopDataWindow::OnOpen() { ShowGold(); }

void TopDataWindow::InitMsg() {
    bus_.Add(Send::RegisterMsg<&TopDataWindow::ShowFlyCoin>(SendType::ShowFlyCoin, this));
    bus_.Add(Send::RegisterMsg<&TopDataWindow::OnGoldChange>(SendType::GoldChange, this));
}

void TopDataWindow::ClearMsg() {
    bus_.Clear();
}

void TopDataWindow::OnGoldChange(const Args&) { ShowGold(); }

void TopDataWindow::ShowGold() {
    if (txtMoney) txtMoney->SetText(ToolMgr::Instance().ACNum(CurrencyMgr::Instance().Gold(), false, 3));
}

void TopDataWindow::ShowFlyCoin(const Args& objs) {
    // Senders must pass currency, start point and coin count in exactly this order.
    const auto currency = ArgEnum<CurrencyType>(objs, 0);
    const engine::Vec3 start = ArgAs<engine::Vec3>(objs, 1);
    const int count = ArgAs<int>(objs, 2);
    // Cash also takes the second branch when the gold icon was not found; the coins then fly to
    // the point 0, 0, 0.
    if (currency == CurrencyType::Cash && imgMoney)
        ShowFlyEffect(start, imgMoney->GetNode()->Position(), count, "coin_32");
    else
        ShowFlyEffect(start, engine::Vec3{0, 0, 0}, count, "coin_02");
}

void TopDataWindow::ShowFlyEffect(engine::Vec3 start, engine::Vec3 final, int count, const std::string& iconStr) {
    // A count of 0 or less launches nothing.
    for (int i = 0; i < count; ++i) {
        engine::Node* coin = ObjectPool::Instance().Get("Particle", "FxFly", false);
        if (!coin) return;  // the pool has logged the missing template
        auto* proxy = Util::AddMissingComponent<FxCoinProxy>(coin);
        // Parented before Spawn, so the flight is set up under its final parent; without fxFly the
        // coin keeps the parent it came with.
        if (fxFly) coin->SetParent(fxFly, true);
        proxy->SetData(iconStr);
        proxy->Spawn(start, final, kBurstRadius, kCoinSize);
    }
}
