// FxEarnProxy: the floating "+gold" text over the hole, on the pooled "coinCount" effect: it restarts
// its animation, shows the amount (and the double-income factor in green) and goes back to the pool
// 2 seconds later.
#pragma once

#include "engine/core/Component.h"
#include "scene/SceneTypes.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine
class HoleView;

class FxEarnProxy : public engine::ComponentOf<FxEarnProxy> {
public:
    static constexpr const char* kTypeName = "FxEarnProxy";
    static constexpr const char* kTextChild = "Text";  // the label child of "coinCount"
    static constexpr float kLifeTime = 2.0f;

    engine::Animator* animEarn = nullptr;
    engine::Text* txtEarn = nullptr;
    ItemState State = ItemState::None;
    HoleView* holeView = nullptr;
    int fontSize = 40;

    FxEarnProxy() = default;
    FxEarnProxy(const FxEarnProxy& other) : ComponentOf(other) {}

    void SetData(double gain, HoleView* hole);
    void ClearData();
    // The text of a gain: "+1.2K", and with double income a green "x2" after it.
    static std::string EarnText(double gain, float profit, int fontSize);
    static void AppendEarnText(std::string& out, double gain, float profit, int fontSize);

protected:
    void OnUpdate() override;

private:
    void Bind();
    float left_ = -1;  // seconds until it goes back to the pool; negative when not in use
};
