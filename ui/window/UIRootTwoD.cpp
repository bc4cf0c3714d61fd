/*
 * Keeps the one UI root and its layers. Adding a root to the scene leads to OnCreate, which claims
 * instance_ and looks up the layers; Adopt then hangs new nodes below that root. Create therefore
 * has to come before the first Adopt.
 */
#include "ui/window/UIRootTwoD.h"

#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/window/VexaGraphicRaycaster.h"

using engine::Log;
using engine::Node;

namespace {

// The order counts: OnCreate picks layers by index, and the fallback root uses the position as
// drawing order, from 0 for NormalPanel to 3 for SystemPanel.
constexpr const char* kLayers[] = {"NormalPanel", "ModalPanel", "TipsPanel", "SystemPanel"};

// The asset's shape, for a game whose UI root asset is missing.
std::unique_ptr<Node> FallbackRoot() {
    auto root = std::make_unique<Node>("UIRoot");
    root->SetLocalPosition({0, 0, 100});
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<UIRootTwoD>();
    int order = 0;
    for (const char* name : kLayers) {
        Node* layer = root->CreateChild(name);
        auto* rect = layer->AddComponent<engine::RectTransform>();
        // Anchors from 0 to 1 with no extra size stretch the layer over the whole root.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        layer->AddComponent<engine::Canvas>()->SetSortingOrder(order++);
        layer->AddComponent<VexaGraphicRaycaster>();
    }
    return root;
}

}  // namespace

UIRootTwoD* UIRootTwoD::Create(engine::Scene& scene) {
    std::unique_ptr<Node> root = engine::Templates::Instantiate(kAssetPath);
    if (!root || !root->GetComponent<UIRootTwoD>()) {
        Log::Error("UI root {0} is missing or has no UIRootTwoD; an empty root is used", kAssetPath);
        root = FallbackRoot();
    }
    scene.AddRoot(std::move(root));
    // Returns the root that holds instance_. If one existed already, that is the earlier root, as
    // the new one destroys itself.
    return instance_;
}

Node* UIRootTwoD::Adopt(std::unique_ptr<Node> node) {
    if (instance_) return instance_->GetNode()->AddChild(std::move(node));
    engine::Scene* scene = engine::Scene::Active();
    Log::Error("No UI root: {0} is put at the top of the scene and cannot be drawn", node->Name());
    // With no active scene either, the node is destroyed along with the parameter and the caller
    // gets null.
    return scene ? scene->AddRoot(std::move(node)) : nullptr;
}

UIRootTwoD::~UIRootTwoD() {
    // The test matters for a rejected second root, whose end must not clear the first one's claim.
    if (instance_ == this) instance_ = nullptr;
}

void UIRootTwoD::OnCreate() {
    if (instance_) {
        engine::Scene::Destroy(GetNode());
        Log::Info(" UIRoot2D Already Awaked !!! ");
        return;
    }
    instance_ = this;
    Node* root = GetNode();
    normalCanvas = root->Find(kLayers[0]);
    modalCanvas = root->Find(kLayers[1]);
    tipCanvas = root->Find(kLayers[2]);
    systemCanvas = root->Find(kLayers[3]);
    // A missing layer is just logged and its pointer stays null, so users of the layer pointers
    // have to check them.
    for (const char* name : kLayers)
        if (!root->Find(name)) Log::Error("UI root: layer \"{0}\" is missing; its windows stay under the root", name);
}
