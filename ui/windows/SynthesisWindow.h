// The merge window: plays the merge animation of three tentacles of one level after a Merge purchase;
// the animation's end event closes it and presents the new level (or asks for an interstitial when
// that level was presented before). It has no close button.
#pragma once

#include <vector>

#include "ui/window/BaseWindowWrapper.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

class SynthesisWindow : public BaseWindowWrapper<SynthesisWindow> {
public:
    static constexpr const char* kWindowName = "SynthesisWindow";
    // Without an animator (a damaged template) the window still ends, after the animation's length.
    static constexpr float kFallbackSeconds = 1.6f;

    struct SkinEntry {
        engine::Node* tentacle;
        std::vector<engine::Node*> looks;  // look of level i + 1 at index i
    };

    engine::Node* mergeBG = nullptr;     // "Root/MergeBG"
    std::vector<SkinEntry> skinDic;      // every child of mergeBG but the last, in child order
    int lv = 0;                          // level of the merged tentacles
    int weight = 0;                      // grasping force of the resulting level
    engine::Animator* anim = nullptr;    // on "Root/MergeBG"

    void SetData(int lv, int weight);
    void ShowTentWindow();

    // Lets the model open this window after a Merge purchase; called once at start-up.
    static void InstallPort();

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
};
