// The order the renderer draws a layer in, with the opacity of the canvas groups above each graphic.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDraw.h"

using namespace engine;

// Walks from Layer, yet the group on Root above it still counts: Back gets 0.5, and Label, inside
// a second group, 0.5 * 0.5 = 0.25.
TEST(DrawOrder, DepthFirstWithGroupOpacityMultiplied) {
    Scene scene;
    Node* root = scene.CreateNode("Root");
    root->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Node* layer = root->CreateChild("Layer");
    layer->CreateChild("Back")->AddComponent<Image>();
    Node* group = layer->CreateChild("Group");
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Node* label = group->CreateChild("Label");
    // Two graphics on one node are drawn in the order they were added, so the text lands on top of
    // the image.
    label->AddComponent<Image>();
    label->AddComponent<Text>();
    Node* hidden = layer->CreateChild("Hidden");
    hidden->AddComponent<Image>();
    // An inactive node and, below, a disabled component are two separate reasons to be left out;
    // neither may appear in the result.
    hidden->SetActive(false);
    layer->CreateChild("Front")->AddComponent<Image>()->SetEnabled(false);

    std::vector<std::pair<std::string, float>> drawn;
    UiDraw::ForEach(*layer, [&](const Graphic& g, float alpha) {
        drawn.emplace_back(g.GetNode()->Name() + (dynamic_cast<const Text*>(&g) ? "/text" : ""), alpha);
    });
    const std::vector<std::pair<std::string, float>> expected{
        {"Back", 0.5f}, {"Label", 0.25f}, {"Label/text", 0.25f}};
    EXPECT_EQ(drawn, expected);
}
