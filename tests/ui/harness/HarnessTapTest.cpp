// The harness taps through the real hit test of the booted game: a node that is covered is not
// clicked, whatever its path says.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "tests/support/GameHarness.h"
#include "ui/window/UIRootTwoD.h"
#include "ui/window/VexaGraphicRaycaster.h"

namespace {

engine::Node* Panel(engine::Node* parent, const char* name, engine::Vec2 size) {
    engine::Node* node = parent->CreateChild(name);
    node->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    node->AddComponent<engine::Image>();
    return node;
}

// A layer of the test's own above the game's, so the game's windows cannot cover the probe.
engine::Node* TopLayer(const char* name, int sortingOrder) {
    engine::Node* layer = Panel(UIRootTwoD::Instance()->GetNode(), name, {750, 1334});
    layer->GetComponent<engine::Image>()->SetRaycastTarget(false);
    layer->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    layer->AddComponent<VexaGraphicRaycaster>();
    return layer;
}

TEST(HarnessTap, TapsTheNodeAtItsPathThroughTheHitTest) {
    GameHarness game;
    game.Step();
    ASSERT_NE(UIRootTwoD::Instance(), nullptr);
    engine::Node* window = Panel(TopLayer("ProbeLayer", 1000), "Win_Probe", {750, 1334});
    engine::Node* button = Panel(window->CreateChild("Root"), "btnGo", {200, 120});
    int clicks = 0;
    button->AddComponent<engine::Button>()->AddListener([&] { ++clicks; });

    EXPECT_TRUE(game.Tap("ProbeLayer/Win_Probe/Root/btnGo"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(game.Session().Report()["windows"].is_array());

    Panel(TopLayer("CoverLayer", 1001), "Cover", {400, 400});  // a higher layer covers the button
    EXPECT_TRUE(game.Tap("ProbeLayer/Win_Probe/Root/btnGo"));
    EXPECT_EQ(clicks, 1);

    window->SetActive(false);
    EXPECT_FALSE(game.Tap("ProbeLayer/Win_Probe/Root/btnGo"));
    EXPECT_TRUE(game.Log().Contains("Tap: ProbeLayer/Win_Probe/Root/btnGo is not shown"));
    EXPECT_FALSE(game.Tap("Win_Nothing/Root"));
    EXPECT_TRUE(game.Log().Contains("Tap: Win_Nothing/Root not found"));
}

}  // namespace
