// The free-tentacle offer: a tentacle of the current world's highest level (less one) for watching a
// rewarded ad. Opened from the main window's offer button.
#pragma once

#include <vector>

#include "ui/window/BaseWindowWrapper.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

class ADFreeWindow : public BaseWindowWrapper<ADFreeWindow> {
public:
    static constexpr const char* kWindowName = "ADFreeWindow";

    engine::Text* txtDesc = nullptr;     // "Root/BG/txtDesc"
    engine::Button* btnAD = nullptr;     // "Root/BG/btnAD"
    engine::Button* btnClose = nullptr;  // "Root/BG/btnClose"
    engine::Node* skin = nullptr;        // "Root/Model/tentacle/Skin"
    std::vector<engine::Node*> skinList;  // look of level i + 1 at index i
    int showLv = 0;                       // level offered

    void OnADUnlockClick();
    void OnCloseClick();
    void FreshStep();
    void SuccessAD();

protected:
    void InitCtrl() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    int describedLv_ = -1;  // the level txtDesc was written for
};
