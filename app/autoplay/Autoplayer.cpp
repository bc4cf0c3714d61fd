#include "app/autoplay/Autoplayer.h"

#include <array>
#include <optional>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "model/CurrencyMgr.h"
#include "model/UpgradeMgr.h"
#include "model/WorldMgr.h"
#include "refdata/RefWorld.h"
#include "scene/SceneStats.h"
#include "ui/window/UiQuery.h"
#include "ui/window/WindowMgr.h"

namespace {

// A player's pace: a look at the screen, then a tap a moment later.
constexpr float kMinReaction = 0.35f, kMaxReaction = 1.1f;
constexpr double kIdleLook = 0.5;  // nothing to do: look again after this
// Ads for free upgrades: now and then, not every time the button shows.
constexpr float kMinAdPause = 150, kMaxAdPause = 330;
// Within this many seconds of income of the next world's price, the player saves for it; the income
// is what the hole has really paid lately, as the gold counter shows it.
constexpr double kSaveHorizon = 90;
constexpr double kIncomeWindow = 30;
constexpr int kOfferRetries = 3;  // ad not ready that often: give the offer up

constexpr std::string_view kUpgradePanel = "Win_MainWindow/Root/UpgradePanel/";

double Gold() { return CurrencyMgr::Instance().Gold(); }

}  // namespace

Autoplayer::WorldTargets Autoplayer::FindWorldTargets() const {
    if (unlockKeys_.empty())
        for (const auto& [id, row] : WorldMgr::Instance().refWorldDic)
            unlockKeys_.push_back(SaveKeys::World(id, SaveKeys::UNLOCK));
    WorldTargets targets;
    int index = 0;
    for (const auto& [id, row] : WorldMgr::Instance().refWorldDic) {
        if (LocalSave::GetBool(unlockKeys_[static_cast<size_t>(index)], id == WorldMgr::kFirstWorldID)) {
            targets.furthestUnlocked = id;
            targets.furthestIndex = index;
        } else if (targets.nextLocked == 0) {
            targets.nextLocked = id;
            targets.nextIndex = index;
            targets.nextPrice = row ? row->Price : 0;
        }
        ++index;
    }
    return targets;
}

void Autoplayer::AfterFrame() {
    WatchIncome();
    if (engine::Time::time < nextActionTime_) return;
    if (ActOnce()) {
        nextActionTime_ = engine::Time::time + Draw(kMinReaction, kMaxReaction);
    } else {
        nextActionTime_ = engine::Time::time + kIdleLook;
    }
}

bool Autoplayer::ActOnce() {
    // An advertisement on screen is watched to its end, and a merge is watched too.
    if (const engine::Node* card = UiQuery::Find("AdCard/Panel"); card && card->ActiveInHierarchy()) return false;
    const WindowMgr& windows = WindowMgr::Instance();
    if (windows.IsOpen("LoadingWindow") || windows.IsOpen("SynthesisWindow")) return false;
    if (HandleModalWindows() || HandleOfferWindows() || HandleMapWindow()) return true;
    if (!windows.IsOpen("MainWindow") || windows.openList.empty()) return false;
    // Anything on top of the main screen that the player does not know waits for the game.
    if (windows.openList.back() != "MainWindow" && windows.openList.back() != "TopDataWindow") return false;
    return PlayMainScreen();
}

bool Autoplayer::HandleModalWindows() {
    const WindowMgr& windows = WindowMgr::Instance();
    if (windows.IsOpen("VexaMsgTipWindow")) return Tap("Win_VexaMsgTipWindow/Root/btnClose");
    if (windows.IsOpen("RateWindow"))
        return Draw(0, 1) < 0.5f ? Tap("Win_RateWindow/Root/BG/btnYes") : Tap("Win_RateWindow/Root/BG/btnNo");
    if (windows.IsOpen("NewTentacleWindow")) return Tap("Win_NewTentacleWindow/Root/BG/btnClose");
    return false;
}

bool Autoplayer::HandleOfferWindows() {
    const WindowMgr& windows = WindowMgr::Instance();
    const bool boostOffer = windows.IsOpen("ADWindow"), tentacleOffer = windows.IsOpen("ADFreeWindow");
    if (!boostOffer && !tentacleOffer) {
        offerTries_ = 0;
        return false;
    }
    if (offerTries_ >= kOfferRetries) {
        offerTries_ = 0;
        return boostOffer ? Tap("Win_ADWindow/Root/BG/btnClose") : Tap("Win_ADFreeWindow/Root/BG/btnClose");
    }
    ++offerTries_;  // a tap that starts an ad closes the window; one that finds no ad leaves it open
    if (tentacleOffer) return Tap("Win_ADFreeWindow/Root/BG/btnAD");
    return TapFirstOf({"Win_ADWindow/Root/BG/btnBoost", "Win_ADWindow/Root/BG/btnDoubleIncome",
                       "Win_ADWindow/Root/BG/btnCollect"});
}

bool Autoplayer::HandleMapWindow() {
    if (!WindowMgr::Instance().IsOpen("MapWindow")) return false;
    const WorldTargets targets = FindWorldTargets();
    const std::string entry = "Win_MapWindow/Root/outline/BG/WorldPanel/World";
    if (targets.furthestUnlocked != WorldMgr::Instance().currentWorldID() &&
        Tap(entry + std::to_string(targets.furthestIndex + 1) + "/btnGO"))
        return true;
    if (targets.nextLocked != 0 && Gold() >= targets.nextPrice &&
        Tap(entry + std::to_string(targets.nextIndex + 1) + "/btnUnlock"))
        return true;
    return Tap("Win_MapWindow/Root/outline/btnClose");
}

bool Autoplayer::PlayMainScreen() {
    if (Tap("Win_MainWindow/Root/FlyReward/Button")) return true;
    if (Tap("Win_MainWindow/Root/ADUnlockBG/imgProgress/btnFree")) return true;
    const WorldTargets targets = FindWorldTargets();
    const bool travel = targets.furthestUnlocked != WorldMgr::Instance().currentWorldID();
    const bool buyWorld = targets.nextLocked != 0 && Gold() >= targets.nextPrice;
    if ((travel || buyWorld) && Tap("Win_MainWindow/Root/WorldBG/btnMap")) return true;
    return BuyUpgrade() || WatchAdForUpgrade();
}

// Merge whenever it shows, fill the hole, then the cheaper of a bigger hole and more income.
bool Autoplayer::BuyUpgrade() {
    path_.assign(kUpgradePanel).append("Merge/btnUpgrade");
    if (Tap(path_)) return true;
    if (SavingForNextWorld()) return false;
    path_.assign(kUpgradePanel).append("Add/btnUpgrade");
    if (Tap(path_)) return true;
    UpgradeMgr& upgrades = UpgradeMgr::Instance();
    const UpgradeItemInfo* income = upgrades.GetUpgradeItem(UpgradeType::Income);
    const UpgradeItemInfo* expand = upgrades.GetUpgradeItem(UpgradeType::Expand);
    if (!income || !expand) return false;
    // Expand pays only once the hole is full.
    const bool expandUseful = WorldMgr::Instance().FloorUnlockNumCheck();
    const bool expandFirst = expandUseful && expand->cost <= income->cost;
    for (const char* type : expandFirst ? std::array{"Expand", "Income"} : std::array{"Income", "Expand"}) {
        if (std::string_view(type) == "Expand" && !expandUseful) continue;
        path_.assign(kUpgradePanel).append(type).append("/btnUpgrade");
        if (Tap(path_)) return true;
    }
    return false;
}

bool Autoplayer::WatchAdForUpgrade() {
    if (engine::Time::time < nextAdUpgradeTime_) return false;
    for (const char* type : {"Merge", "Expand", "Income", "Add"}) {
        if (std::string_view(type) == "Expand" && !WorldMgr::Instance().FloorUnlockNumCheck()) continue;
        path_.assign(kUpgradePanel).append(type).append("/btnAD");
        if (!CanTap(path_)) continue;
        nextAdUpgradeTime_ = engine::Time::time + Draw(kMinAdPause, kMaxAdPause);
        return Tap(path_);
    }
    return false;
}

void Autoplayer::WatchIncome() {
    if (engine::Time::time < incomeSampleTime_ + kIncomeWindow) return;
    const double earned = SceneStats::Get().goldEarned;
    incomePerSecond_ = (earned - incomeSampleGold_) / (engine::Time::time - incomeSampleTime_);
    incomeSampleGold_ = earned;
    incomeSampleTime_ = engine::Time::time;
}

bool Autoplayer::SavingForNextWorld() const {
    const WorldTargets targets = FindWorldTargets();
    if (targets.nextLocked == 0) return false;
    return Gold() + incomePerSecond_ * kSaveHorizon >= targets.nextPrice;
}

// Tappable: shown, with a real size on screen, interactable, and the hit test at its centre lands on
// its own Button (not on a window or mask above it).
bool Autoplayer::CanTap(std::string_view path) const {
    const engine::Node* node = UiQuery::Find(path);
    if (!node) return false;
    const auto* button = node->GetComponent<engine::Button>();
    if (!button || !button->Interactable()) return false;
    const std::optional<engine::Rect> rect = UiQuery::ScreenRect(*node);
    if (!rect || rect->width < 8 || rect->height < 8) return false;
    return engine::PointerInput::ButtonOf(engine::PointerInput::HitTest(rect->Center())) == button;
}

bool Autoplayer::Tap(std::string_view path) {
    if (!CanTap(path)) return false;
    engine::PointerInput::Tap(UiQuery::ScreenRect(*UiQuery::Find(path))->Center());
    ++taps_;
    return true;
}

bool Autoplayer::TapFirstOf(std::initializer_list<std::string_view> paths) {
    for (const std::string_view path : paths)
        if (Tap(path)) return true;
    return false;
}

float Autoplayer::Draw(float min, float max) {
    const float t = static_cast<float>(random_() - std::mt19937::min()) /
                    static_cast<float>(std::mt19937::max() - std::mt19937::min());
    return min + (max - min) * t;
}
