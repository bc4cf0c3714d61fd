// The harness taps through the real hit test of the booted game: a node that is covered is not
// clicked, whatever its path says.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GameHarness.h"
#include "ui/window/UIRootTwoD.h"

namespace {

engine::Node* Panel(engine::Node* parent, const char* name, engine::Vec2 size) {
    engine::Node* node = parent->CreateChild(name);
    node->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    node->AddComponent<engine::Image>();
    return node;
}

TEST(HarnessTap, TapsTheNodeAtItsPathThroughTheHitTest) {
    GameHarness game;
    game.Step();
    const UIRootTwoD* ui = UIRootTwoD::Instance();
    ASSERT_NE(ui, nullptr);
    engine::Node* window = Panel(ui->normalCanvas, "Win_Probe", {750, 1334});
    engine::Node* button = Panel(window->CreateChild("Root"), "btnGo", {200, 120});
    int clicks = 0;
    button->AddComponent<engine::Button>()->AddListener([&] { ++clicks; });

    EXPECT_TRUE(game.Tap("Win_Probe/Root/btnGo"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(game.Session().Report()["windows"].is_array());

    Panel(ui->modalCanvas, "Cover", {400, 400});  // a higher layer covers the button
    EXPECT_TRUE(game.Tap("Win_Probe/Root/btnGo"));
    EXPECT_EQ(clicks, 1);

    window->SetActive(false);
    EXPECT_FALSE(game.Tap("Win_Probe/Root/btnGo"));
    EXPECT_TRUE(game.Log().Contains("Tap: Win_Probe/Root/btnGo is not shown"));
    EXPECT_FALSE(game.Tap("Win_Nothing/Root"));
    EXPECT_TRUE(game.Log().Contains("Tap: Win_Nothing/Root not found"));
}

}  // namespace
