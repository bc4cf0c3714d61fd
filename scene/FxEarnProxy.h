// FxEarnProxy: the floating "+gold" text over the hole, on the pooled "coinCount" effect: it restarts
// its animation, shows the amount (and the double-income factor in green) and goes back to the pool
// 2 seconds later. The label jumps inside a row node, which the hole lifts to keep it clear of the others.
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
    static constexpr const char* kTextChild = "Row/Text";  // the label of "coinCount", inside its row
    static constexpr const char* kRowChild = "Row";
    static constexpr float kLifeTime = 2.0f;
    static constexpr float kMoment = 0.35f;  // shown within its jump of another: the other side of the hole
    static constexpr int kMaxRows = 3;        // rows a text may be lifted to, to keep clear of others
    static constexpr float kRowPoints = 72;  // a row is one label high (reference points) as seen

    engine::Animator* animEarn = nullptr;
    engine::Text* txtEarn = nullptr;
    ItemState State = ItemState::None;
    HoleView* holeView = nullptr;
    int fontSize = 40;

    FxEarnProxy() = default;
    FxEarnProxy(const FxEarnProxy& other) : ComponentOf(other) {}

    void SetData(double gain, HoleView* hole);
    void ClearData();
    // Another catch's gain, shown in this text's sum.
    void Absorb(double gain);
    // Its gain went into another text's sum: it shows nothing for the rest of its life.
    void HideAsMerged();
    void SetLift(float lift);  // world units above the authored start, through the row node
    float Lift() const { return lift_; }
    float Height() const;      // where its label is now, above the start: the lift and the jump
    bool Showing() const;      // in use, shown and not yet half faded
    float RowHeight() const;   // world units that look kRowPoints tall where the text stands
    float Age() const { return kLifeTime - left_; }  // seconds since it was shown
    // The text of a gain: "+1.2K", and with double income a green "x2" after it.
    static std::string EarnText(double gain, float profit, int fontSize);
    static void AppendEarnText(std::string& out, double gain, float profit, int fontSize);

protected:
    void OnUpdate() override;

private:
    void Bind();
    void ShowGain();
    double gain_ = 0;  // what it shows: its catch's gain, with those it absorbed
    bool merged_ = false;
    float left_ = -1;  // seconds until it goes back to the pool; negative when not in use
    engine::Node* rowNode_ = nullptr;
    float lift_ = 0;
};
