// The layer's hit tester reports one graphic: the deepest in drawing order, the first on a tie.
#include "tests/ui/window/WindowFixture.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/window/VexaGraphicRaycaster.h"

using engine::Graphic;
using engine::Node;

namespace {

using RaycasterTest = WindowFixture;

// Gives the node a square rectangle but no graphic, so on its own it cannot be hit. Each caller
// adds the graphics it wants, in the order that settles a tie.
Node* Box(Node* parent, const char* name, float size) {
    Node* node = parent->CreateChild(name);
    node->AddComponent<engine::RectTransform>()->SetSizeDelta({size, size});
    return node;
}

// The test takes away the current winner each time, so the hit falls from the label to the image
// beside it, then to the parent's image, then to nothing.
TEST_F(RaycasterTest, ReportsTheDeepestQualifyingGraphicAndTheFirstOnATie) {
    Node* layer = UIRootTwoD::Instance()->normalCanvas;
    auto* raycaster = layer->GetComponent<VexaGraphicRaycaster>();
    ASSERT_NE(raycaster, nullptr);
    EXPECT_EQ(raycaster->canvas, layer->GetComponent<engine::Canvas>());

    // Back covers -200 to 200 around the centre and Both -100 to 100, so the tested point lies in
    // both. Both is the child and is drawn later, so it wins.
    Node* back = Box(layer, "Back", 400);
    Graphic* backImage = back->AddComponent<engine::Image>();
    Node* both = Box(back, "Both", 200);  // two graphics on one node: one depth
    auto* label = both->AddComponent<engine::Text>();
    label->SetRaycastTarget(true);
    Graphic* bothImage = both->AddComponent<engine::Image>();
    Node* small = Box(layer, "Small", 50);
    // Small is drawn last and would win if it covered the centre. At x 300 with a width of 50 it
    // covers 275 to 325, so it must be left out.
    small->GetComponent<engine::RectTransform>()->SetAnchoredPosition({300, 0});  // beside the others
    small->AddComponent<engine::Image>();
    Step();

    const engine::Vec2 centre{0, 0};  // world units: the layer's centre
    EXPECT_EQ(raycaster->Raycast(centre), label) << "equal depth: the first in the layer's list";
    // Three graphics contain the point, yet the list holds only the winner.
    EXPECT_EQ(raycaster->m_RaycastResults.size(), 1u);
    label->SetRaycastTarget(false);
    EXPECT_EQ(raycaster->Raycast(centre), bothImage);
    // Hiding the node rules out its label and its image together.
    both->SetActive(false);
    EXPECT_EQ(raycaster->Raycast(centre), backImage);
    backImage->SetRaycastTarget(false);
    EXPECT_EQ(raycaster->Raycast(centre), nullptr);
    // A miss must also empty the list, or the hit of the call before would remain in it.
    EXPECT_TRUE(raycaster->m_RaycastResults.empty());
}

}  // namespace
