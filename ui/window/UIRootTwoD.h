// UIRootTwoD: the component on the persistent UI root node (asset "ui/UIRoot"). It knows the four
// drawing layers, the root's children "NormalPanel", "ModalPanel", "TipsPanel" and "SystemPanel",
// drawn in that order (their Canvas sortingOrder in the asset). A second root destroys itself.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class UIRootTwoD : public engine::ComponentOf<UIRootTwoD> {
public:
    static constexpr const char* kAssetPath = "ui/UIRoot";

    engine::Node* normalCanvas = nullptr;
    engine::Node* modalCanvas = nullptr;
    engine::Node* tipCanvas = nullptr;
    engine::Node* systemCanvas = nullptr;

    static UIRootTwoD* Instance() { return instance_; }

    // Loads the UI root asset into the scene (at start-up, with the scene's content). Logs and makes
    // an empty root with its four layers when the asset is missing, so windows still have a home.
    static UIRootTwoD* Create(engine::Scene& scene);
    // Takes a detached node (a new window or mask) into the UI, under the root, and returns it.
    static engine::Node* Adopt(std::unique_ptr<engine::Node> node);

    ~UIRootTwoD() override;

protected:
    void OnCreate() override;

private:
    static inline UIRootTwoD* instance_ = nullptr;
};
