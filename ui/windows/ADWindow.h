// The boost offer opened by a tap on the flying bonus: free cash (300 s of the current income), a
// speed boost or double income, each for watching a rewarded ad. The amounts are fixed when it opens.
#pragma once

#include "model/ModelTypes.h"
#include "ui/window/BaseWindowWrapper.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class ADWindow : public BaseWindowWrapper<ADWindow> {
public:
    static constexpr const char* kWindowName = "ADWindow";

    engine::Button* btnClose = nullptr;         // "Root/BG/btnClose"
    ADType curADType = ADType::FreeCash;
    engine::Text* txtTitle = nullptr;           // "Root/BG/Title/txtTitle"
    engine::Image* imgSpeed = nullptr;          // "Root/BG/imgBG/imgSpeed"
    engine::Image* imgCash = nullptr;           // "Root/BG/imgBG/imgCoin"
    engine::Image* imgDouble = nullptr;         // "Root/BG/imgBG/imgDoubleIncome"
    engine::Text* txtCash = nullptr;            // "Root/BG/imgBG/imgCoin/txtCount"
    engine::Button* btnBoost = nullptr;         // "Root/BG/btnBoost"
    engine::Button* btnCollect = nullptr;       // "Root/BG/btnCollect"
    engine::Button* btnDoubleIncome = nullptr;  // "Root/BG/btnDoubleIncome"
    float FreeCashTime = 300;                   // seconds of income paid as free cash
    double reward = 0;                          // gold of the current free-cash offer
    int coinCount = 10;                         // coins flown to the gold bar after free cash

    // The only way this window opens.
    void OpenADWindow(ADType type);
    void OnCloseClick();
    void OnBoostClick();
    void SuccessAD();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
};
