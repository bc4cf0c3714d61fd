// The four upgrade buttons at the bottom of the main screen (Add, Merge, Income, Expand): price of the
// next level, green when affordable and grey when not, a free level for a rewarded ad once an upgrade
// was bought before, and the first-purchase guide finger. Plain objects owned by the main window,
// bound to the current world's upgrades on every open of the main window.
#pragma once

#include <map>
#include <memory>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "framework/bus/Send.h"
#include "model/ModelTypes.h"

namespace engine {
class Animator;
class Button;
class Image;
class Node;
class ParticleSystem;
class RectTransform;
class Shadow;
class Text;
}  // namespace engine
class UpgradeItemInfo;

enum class UpgradeState { Normal = 0, AD = 1 };  // a press buys with gold / asks for a rewarded ad

class UpgradeItem {
public:
    explicit UpgradeItem(engine::Node* node);
    UpgradeItem(const UpgradeItem&) = delete;
    UpgradeItem& operator=(const UpgradeItem&) = delete;

    engine::Node* go;
    engine::Node* Trans;  // scaled by the press animation
    engine::Button* btnUpgrade = nullptr;  // "btnUpgrade": buy with gold
    engine::Image* imgUpgrade = nullptr;
    engine::Shadow* shadowUpgrade = nullptr;
    engine::Text* txtMoney = nullptr;      // "btnUpgrade/Text": price, or "MAX"
    engine::Image* imgCoin = nullptr;      // "btnUpgrade/coin": beside a price, hidden at "MAX"
    engine::Button* btnAD = nullptr;       // "btnAD": a free level for a rewarded ad
    engine::Image* imgAD = nullptr;        // its visibility is the ad button's
    engine::ParticleSystem* upgradeFX = nullptr;  // "btnUpgrade/FX_money"
    engine::Animator* upgradeBurst = nullptr;     // the same node's coin burst, drawn by the UI (optional)
    UpgradeType upgradeType = UpgradeType::Add;
    UpgradeItemInfo* upgradeItemInfo = nullptr;  // the current world's model item
    UpgradeState state = UpgradeState::Normal;
    bool isUnlockFinish = false;  // Add only: the hole is full
    engine::Vec3 maxScale{1.2f, 1.2f, 1.2f};
    engine::Vec3 minScale{0.8f, 0.8f, 0.8f};
    float scaleTime = 0.1f;  // seconds per press-animation step
    engine::Tween tween;     // first step of the running press animation
    bool isLight = true;
    engine::Text* txtMul = nullptr;  // "imgBG/imgIncome/txtMul", on the Income item only

    void SetData(UpgradeItemInfo* info);
    void ClearData();
    void Fresh();
    void FreshMerge();
    void FreshUnlockState();
    void FloorUnlock();
    void OnGoldChange();
    void FreshColor(bool light);
    void OnUpgradeClick();
    void ClickAnim();
    // A tap on the grey price: a short shake of the pill, and nothing else (nothing bought, nothing sent).
    void ShakePrice();
    // isFree: the purchase was paid for by watching an ad, whatever the balance is by now.
    void UpgradeSuccess(bool isFree);
    void SuccessAD();
    void OnExpandUpgrade(const Args& args);

private:
    bool IsExpandAtMax() const;
    void PointFinger();
    void ShowPriceCoin(bool show);

    engine::RectTransform* moneyRect = nullptr;  // the price's place, beside the coin as authored
    engine::Vec2 moneyBesideCoin{};

    Args fingerArgs_;  // reused: every change of gold may point the finger
    engine::Tween shake_;
    engine::Vec3 pillRest_{};  // the pill's place while it shakes
    Send::Connection bus_;     // Add only: a bigger hole may fill it
    // Ends with the item: an ad's late reward finds it gone and does nothing.
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

class UpgradePanel {
public:
    explicit UpgradePanel(engine::Node* node);

    engine::Node* go;
    engine::Node* Trans;
    std::map<UpgradeType, UpgradeItem> upgradeDic;  // Add, Merge, Income, Expand

    void OnOpen();
    void OnClose();

    void OnGoldChange(const Args& args);
    void OnFloorUnlock(const Args& args);
    void FreshMergeBtn(const Args& args);
    void FreshItemClick(const Args& args);    // no effect
    void OnFloorNumChange(const Args& args);  // no effect

    UpgradeItem* Item(UpgradeType type);

private:
    void FloorUnlockAddAndMerge();
    Send::Connections bus_;  // while open
};
