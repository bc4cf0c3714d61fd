// A new game booted headless for the window tests, with queries that read what the player sees:
// which windows are open, what a label says, whether a node is shown. Taps go through the real hit
// test (GameHarness::Tap); gold is set straight in the model where a test needs a balance.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "ads/SDKBundle.h"
#include "ads/vexa/AnalyticsLog.h"
#include "ads/vexa/LocalAdNetwork.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "model/CurrencyMgr.h"
#include "model/UpgradeMgr.h"
#include "model/WorldMgr.h"
#include "tests/support/GameHarness.h"
#include "ui/window/UiQuery.h"
#include "ui/window/WindowMgr.h"

namespace windowtest {

inline constexpr const char* kAdd = "Win_MainWindow/Root/UpgradePanel/Add/btnUpgrade";
inline constexpr const char* kAddAD = "Win_MainWindow/Root/UpgradePanel/Add/btnAD";
inline constexpr const char* kMerge = "Win_MainWindow/Root/UpgradePanel/Merge/btnUpgrade";
inline constexpr const char* kExpand = "Win_MainWindow/Root/UpgradePanel/Expand/btnUpgrade";
inline constexpr const char* kNewTentacleClose = "Win_NewTentacleWindow/Root/BG/btnClose";
inline constexpr const char* kMapButton = "Win_MainWindow/Root/WorldBG/btnMap";

class WindowsTest : public ::testing::Test {
protected:
    GameHarness game;

    bool IsOpen(std::string_view name) const {
        const auto& open = WindowMgr::Instance().openList;
        return std::find(open.begin(), open.end(), name) != open.end();
    }
    static bool Shown(std::string_view path) {
        const engine::Node* node = UiQuery::Find(path);
        return node && node->ActiveInHierarchy();
    }
    static std::string TextAt(std::string_view path) {
        const engine::Node* node = UiQuery::Find(path);
        const auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<no text at " + std::string(path) + ">";
    }
    static bool Interactable(std::string_view path) {
        const engine::Node* node = UiQuery::Find(path);
        const auto* button = node ? node->GetComponent<engine::Button>() : nullptr;
        return button && button->Interactable();
    }
    static double Gold() { return CurrencyMgr::Instance().Gold(); }
    static void SetGold(double gold) { CurrencyMgr::Instance().SetGold(gold); }
    static int Level(UpgradeType type) { return UpgradeMgr::Instance().GetLevel(type); }
    static Vexa::LocalAdNetwork& Network() { return static_cast<Vexa::LocalAdNetwork&>(SDKBundle::Network()); }
    static int AnalyticsCount(std::string_view event) {
        return static_cast<Vexa::AnalyticsLog&>(SDKBundle::Analytics())
            .Count(Vexa::AnalyticsLog::kAnalyticsKind, event);
    }

    // Frames until `done` holds, at most `seconds` of game time; false when it never did.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (done()) return true;
            game.Step();
        }
        return done();
    }

    // From a new game to the main screen.
    void BootToMain() {
        ASSERT_TRUE(RunUntil([&] { return IsOpen("MainWindow"); }, 3)) << "the main window never opened";
        game.RunSeconds(0.5);  // open animations
    }

    // The new-tentacle window is open: wait for its close button to pop in, then tap it.
    void CloseNewTentacleWindow() {
        ASSERT_TRUE(RunUntil([&] { return IsOpen("NewTentacleWindow"); }, 3));
        game.RunSeconds(1.5);  // 0.5 s delay and three 0.2 s pop steps
        ASSERT_TRUE(game.Tap(kNewTentacleClose));
        ASSERT_TRUE(RunUntil([&] { return !IsOpen("NewTentacleWindow"); }, 1));
        game.RunSeconds(0.4);  // close animation
    }

    // One purchase of `path` and the frames of its press animation.
    void Buy(std::string_view path) {
        ASSERT_TRUE(game.Tap(path)) << path;
        game.RunSeconds(0.35);
    }
};

}  // namespace windowtest
