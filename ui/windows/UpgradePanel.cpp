/*
 * Runs the purchase rows of the main window: price, colour, ad offer and first-purchase finger.
 * UpgradePanel builds one UpgradeItem per child it finds, gives each its data on opening and
 * passes gold and floor messages on. In a row, Fresh writes the price or MAX and ends in
 * OnGoldChange, which settles colour, ad button and state. A click reads that state and buys at
 * once or shows an ad first; both ways meet in UpgradeSuccess. SetData and ClearData belong in
 * pairs, as they add and remove the handlers.
 */
#include "ui/windows/UpgradePanel.h"

#include <utility>

#include "ads/AdManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/tools/ToolMgr.h"
#include "model/CurrencyMgr.h"
#include "model/SettingsMgr.h"
#include "model/UpgradeItemInfo.h"
#include "model/UpgradeMgr.h"
#include "model/WorldMgr.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/WindowKit.h"

namespace {

constexpr const char* kOwner = "UpgradePanel";
constexpr UpgradeType kOrder[] = {UpgradeType::Add, UpgradeType::Merge, UpgradeType::Income, UpgradeType::Expand};

double Gold() { return CurrencyMgr::Instance().Gold(); }

// The rows share one finger, so a row takes it away only while it points at that row; otherwise it
// would remove the guide of another upgrade.
void HideFingerIfPointingAt(UpgradeType type) {
    MainWindow* main = MainWindow::Instance();
    if (main && main->Finger && main->upgradeType == type) windowkit::SetActive(main->Finger, false);
}

}  // namespace

// --- UpgradeItem ----------------------------------------------------------------------------------

UpgradeItem::UpgradeItem(engine::Node* node) : go(node), Trans(node) {
    btnUpgrade = windowkit::Control<engine::Button>(node, "btnUpgrade", kOwner);
    imgUpgrade = windowkit::Control<engine::Image>(node, "btnUpgrade", kOwner);
    shadowUpgrade = windowkit::Control<engine::Shadow>(node, "btnUpgrade", kOwner);
    txtMoney = windowkit::Control<engine::Text>(node, "btnUpgrade/Text", kOwner);
    imgCoin = windowkit::Control<engine::Image>(node, "btnUpgrade/coin", kOwner);
    moneyRect = windowkit::Control<engine::RectTransform>(node, "btnUpgrade/Text", kOwner);
    // The price's place beside the coin is kept because ShowPriceCoin moves the text to x 0 for
    // MAX and has to bring it back.
    if (moneyRect) moneyBesideCoin = moneyRect->AnchoredPosition();
    btnAD = windowkit::Control<engine::Button>(node, "btnAD", kOwner);
    imgAD = windowkit::Control<engine::Image>(node, "btnAD", kOwner);
    upgradeFX = windowkit::Control<engine::ParticleSystem>(node, "btnUpgrade/FX_money", kOwner);
    if (const engine::Node* fx = node->Find("btnUpgrade/FX_money")) upgradeBurst = fx->GetComponent<engine::Animator>();
    if (const engine::Node* mul = node->Find("imgBG/imgIncome/txtMul")) txtMul = mul->GetComponent<engine::Text>();
    fingerArgs_ = {Arg{static_cast<engine::Node*>(nullptr)}, EnumArg(upgradeType)};
}

// With null info the row gets no handlers, and Fresh, OnGoldChange and a purchase return early.
void UpgradeItem::SetData(UpgradeItemInfo* info) {
    upgradeItemInfo = info;
    if (!info) return;
    upgradeType = info->upgradeType;
    fingerArgs_ = {Arg{windowkit::NodeOf(btnUpgrade)}, EnumArg(upgradeType)};
    // Shown before the refreshes, because OnGoldChange skips a hidden row; FreshMerge may hide a
    // Merge row again.
    windowkit::SetActive(go, true);
    if (upgradeType == UpgradeType::Merge) FreshMerge();
    FreshUnlockState();
    Fresh();
    windowkit::AddClick<&UpgradeItem::OnUpgradeClick>(btnUpgrade, this);
    // Both buttons share one handler, which tells a purchase from an ad by the row's state and not
    // by the button pressed.
    windowkit::AddClick<&UpgradeItem::OnUpgradeClick>(btnAD, this);
    if (btnUpgrade) btnUpgrade->SetRefusal([this] { ShakePrice(); });
    // An Expand purchase can change whether the floor counts as full, so the Add row listens for
    // it and can swap between MAX and a price.
    if (upgradeType == UpgradeType::Add) bus_ = Send::RegisterMsg<&UpgradeItem::OnExpandUpgrade>(SendType::OnHoleUpgrade, this);
}

void UpgradeItem::ClearData() {
    windowkit::SetActive(go, false);
    windowkit::RemoveClick<&UpgradeItem::OnUpgradeClick>(btnUpgrade, this);
    windowkit::RemoveClick<&UpgradeItem::OnUpgradeClick>(btnAD, this);
    if (btnUpgrade) btnUpgrade->SetRefusal(nullptr);
    shake_.Kill(true);
    bus_.Disconnect();
}

void UpgradeItem::FreshMerge() {
    windowkit::SetActive(go, WorldMgr::Instance().CanMerge());
    // The row ignored gold messages while hidden, so colour and state are brought up to date when
    // it appears.
    OnGoldChange();
}

void UpgradeItem::FreshUnlockState() {
    if (upgradeType != UpgradeType::Add) return;
    const bool full = WorldMgr::Instance().FloorUnlockNumCheck();
    // Redraws only when the answer flips, in either direction, so repeated floor messages cost
    // little.
    if (full == isUnlockFinish) return;
    isUnlockFinish = full;
    Fresh();
}

void UpgradeItem::FloorUnlock() {
    if (upgradeType == UpgradeType::Merge) FreshMerge();
    FreshUnlockState();
}

void UpgradeItem::OnExpandUpgrade(const Args&) { FreshUnlockState(); }

bool UpgradeItem::IsExpandAtMax() const {
    return upgradeType == UpgradeType::Expand && upgradeItemInfo &&
           upgradeItemInfo->Level() == UpgradeItemInfo::maxExpandLevel;
}

void UpgradeItem::Fresh() {
    if (!upgradeItemInfo) return;
    // Two separate limits lead to MAX: a full floor for Add, the highest level for Expand.
    const bool atMax = isUnlockFinish || IsExpandAtMax();
    ShowPriceCoin(!atMax);
    if (atMax) {
        if (txtMoney) txtMoney->SetText("MAX");
        if (upgradeType == UpgradeType::Expand) {
            FreshColor(false);
            // FreshColor returns early when the row is already dark, so the button is switched off
            // here as well. OnGoldChange won't do it, since it leaves an Expand row at its maximum
            // alone.
            if (btnUpgrade) btnUpgrade->SetInteractable(false);
        }
        windowkit::SetActive(windowkit::NodeOf(imgAD), false);
    } else if (txtMoney) {
        txtMoney->SetText(ToolMgr::Instance().ACNum(upgradeItemInfo->cost, false, 3));
    }
    // The multiplier is one above the level: level 0 reads X1, level 4 reads X5.
    if (txtMul) txtMul->SetText("X" + std::to_string(upgradeItemInfo->Level() + 1));
    OnGoldChange();
}

// "MAX" is no price: no coin beside it, the word centred on the button.
void UpgradeItem::ShowPriceCoin(bool show) {
    windowkit::SetActive(windowkit::NodeOf(imgCoin), show);
    if (moneyRect) moneyRect->SetAnchoredPosition(show ? moneyBesideCoin : engine::Vec2{0, moneyBesideCoin.y});
}

void UpgradeItem::OnGoldChange() {
    if (!upgradeItemInfo || !windowkit::IsShown(go) || IsExpandAtMax()) return;
    const double gold = Gold();
    const double cost = upgradeItemInfo->cost;
    // Gold equal to the cost is enough: at cost 100, 100 gold lights the button and 99 does not.
    const bool affordable = gold >= cost;
    FreshColor(!isUnlockFinish && affordable);
    const UpgradeInfo* world = UpgradeMgr::Instance().curInfo;
    // An ad is offered only for a row bought at least once, and only after the first Merge
    // purchase in the current info. With cost 100, gold 80, level 2 and Merge level 1 the ad
    // button shows; at level 0 it stays hidden.
    const bool offerAD = !affordable && !isUnlockFinish && upgradeItemInfo->Level() >= 1 && world &&
                         world->GetLevel(UpgradeType::Merge) > 0;
    windowkit::SetActive(windowkit::NodeOf(imgAD), offerAD);
    state = affordable ? UpgradeState::Normal : UpgradeState::AD;
    // From here on it is about the finger, which guides to the first purchase only.
    if (upgradeItemInfo->Level() != 0) return;
    if (upgradeType == UpgradeType::Merge) {
        // For Merge the finger depends on whether a merge is possible, not on the gold.
        if (WorldMgr::Instance().CanMerge()) PointFinger();
    } else if (affordable) {
        PointFinger();
    } else {
        HideFingerIfPointingAt(upgradeType);
    }
}

void UpgradeItem::PointFinger() { Send::SendMsg(SendType::FreshFingerPos, fingerArgs_); }

void UpgradeItem::FreshColor(bool light) {
    // Gold messages come often, so the button is repainted only when its state changes.
    if (light == isLight) return;
    isLight = light;
    if (btnUpgrade) btnUpgrade->SetInteractable(light);
    windowkit::PaintBuyButton(imgUpgrade, shadowUpgrade, light);
}

void UpgradeItem::OnUpgradeClick() {
    // While a merge runs, clicks on any row are ignored; UpgradeSuccess sets this flag for a Merge
    // purchase.
    if (WorldMgr::Instance().isOnMerge || !upgradeItemInfo) return;
    SettingsMgr::Instance().PlayVirate();
    ClickAnim();
    // Has to come before the purchase, which would raise the level above 0.
    if (upgradeItemInfo->Level() == 0) HideFingerIfPointingAt(upgradeType);
    if (upgradeItemInfo->cost > 0) Send::SendMsg(SendType::FreshItemClick, {EnumArg(upgradeType)});
    if (state == UpgradeState::AD) {
        // The ad may end after the row is destroyed. The weak pointer expires with the row, and
        // the callback then does nothing instead of using a dead this.
        AdManager::ShowRewardAD("FreeUpgrade", [this, alive = std::weak_ptr(lifetime_)] {
            if (!alive.expired()) SuccessAD();
        }, nullptr);
        return;
    }
    if (upgradeFX) upgradeFX->Play();
    if (upgradeBurst) upgradeBurst->Play("Burst");
    UpgradeSuccess(false);
}

void UpgradeItem::SuccessAD() { UpgradeSuccess(true); }

void UpgradeItem::UpgradeSuccess(bool isFree) {
    if (!upgradeItemInfo) return;
    // Set before OnUpgrade, so whatever the purchase triggers already sees the merge as running.
    if (upgradeType == UpgradeType::Merge) WorldMgr::Instance().isOnMerge = true;
    upgradeItemInfo->OnUpgrade(isFree);
    Fresh();
    // Sent after the purchase, so listeners such as the Add row get the new level.
    if (upgradeType == UpgradeType::Expand)
        Send::SendMsg(SendType::OnHoleUpgrade, {Arg{upgradeItemInfo->Level()}});
}

// The later steps hold the node, not the item: the item may go first, and a tween of a destroyed
// node is dropped.
void UpgradeItem::ClickAnim() {
    tween.Kill();
    auto& tweens = engine::TweenManager::Instance();
    // Three steps of scaleTime each: to minScale, to maxScale, then back to full size.
    tween = tweens.LocalScale(Trans, minScale, scaleTime).OnComplete([node = Trans, peak = maxScale, step = scaleTime] {
        engine::TweenManager::Instance().LocalScale(node, peak, step).OnComplete([node, step] {
            engine::TweenManager::Instance().LocalScale(node, engine::Vec3::One(), step);
        });
    });
}

void UpgradeItem::ShakePrice() {
    engine::Node* pill = windowkit::NodeOf(btnUpgrade);
    if (!pill) return;
    // The resting place is read only when no shake is running, and before the Kill. Read in
    // mid-shake it would be an offset position, and repeated taps would make the button drift.
    if (!shake_.IsActive()) pillRest_ = pill->LocalPosition();
    shake_.Kill();
    auto& tweens = engine::TweenManager::Instance();
    shake_ = tweens.Sequence();
    // Offsets count from the resting place, not from the previous step: a button at x 100 goes to
    // 114, 86, 108 and back to 100 in 0.25 s.
    for (const auto& [dx, seconds] : {std::pair{14.0f, 0.05f}, {-14.0f, 0.08f}, {8.0f, 0.07f}, {0.0f, 0.05f}})
        shake_.Append(tweens.LocalMove(pill, pillRest_ + engine::Vec3{dx, 0, 0}, seconds));
}

// --- UpgradePanel ---------------------------------------------------------------------------------

UpgradePanel::UpgradePanel(engine::Node* node) : go(node), Trans(node) {
    for (UpgradeType type : kOrder) {
        engine::Node* child = windowkit::Child(node, UpgradeTypeName(type), kOwner);
        if (!child) continue;
        // Built in place, because handlers and callbacks hold the row's address.
        auto& item = upgradeDic.try_emplace(type, child).first->second;
        item.upgradeType = type;
    }
}

UpgradeItem* UpgradePanel::Item(UpgradeType type) {
    const auto found = upgradeDic.find(type);
    return found == upgradeDic.end() ? nullptr : &found->second;
}

void UpgradePanel::OnOpen() {
    // Rows are filled before the panel registers, so a message finds them with their data.
    for (auto& [type, item] : upgradeDic) item.SetData(UpgradeMgr::Instance().GetUpgradeItem(type));
    windowkit::SetActive(go, true);
    bus_.Add(Send::RegisterMsg<&UpgradePanel::OnGoldChange>(SendType::GoldChange, this));
    bus_.Add(Send::RegisterMsg<&UpgradePanel::OnFloorUnlock>(SendType::FloorUnlock, this));
    bus_.Add(Send::RegisterMsg<&UpgradePanel::FreshMergeBtn>(SendType::FreshMergeBtn, this));
    bus_.Add(Send::RegisterMsg<&UpgradePanel::FreshItemClick>(SendType::FreshItemClick, this));
    bus_.Add(Send::RegisterMsg<&UpgradePanel::OnFloorNumChange>(SendType::OnFloorNumChange, this));
}

void UpgradePanel::OnClose() {
    for (auto& [type, item] : upgradeDic) item.ClearData();
    windowkit::SetActive(go, false);
    // Dropped on closing, or the next OnOpen would register each handler a second time.
    bus_.Clear();
}

void UpgradePanel::OnGoldChange(const Args&) {
    for (auto& [type, item] : upgradeDic) item.OnGoldChange();
}

void UpgradePanel::OnFloorUnlock(const Args&) { FloorUnlockAddAndMerge(); }

void UpgradePanel::FreshMergeBtn(const Args&) { FloorUnlockAddAndMerge(); }

void UpgradePanel::FreshItemClick(const Args&) {}

void UpgradePanel::OnFloorNumChange(const Args&) {}

// Only these two rows depend on the floor: Add on whether it is full, Merge on whether a merge is
// possible. A row whose child was not found is skipped.
void UpgradePanel::FloorUnlockAddAndMerge() {
    if (UpgradeItem* add = Item(UpgradeType::Add)) add->FloorUnlock();
    if (UpgradeItem* merge = Item(UpgradeType::Merge)) merge->FloorUnlock();
}
