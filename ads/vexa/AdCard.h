// The full-screen card of the local ad network, in the UI's system layer ("UIRoot/SystemPanel"): the
// word "Advertisement", the seconds left and, for a rewarded advertisement, the reward it gives, with a
// close button that ends the advertisement early. Built from the template "ui/AdCard" on the first
// show and hidden between shows. Without a UI (a bare scene) the advertisement runs unseen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ads/vexa/LocalAdNetwork.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace Vexa {

class AdCard final : public AdCardPort {
public:
    static constexpr const char* kTemplatePath = "ui/AdCard";
    static constexpr const char* kLayerPath = "UIRoot/SystemPanel";

    explicit AdCard(std::function<void()> onClose);
    ~AdCard();
    AdCard(const AdCard&) = delete;
    AdCard& operator=(const AdCard&) = delete;

    void Open(engine::AdFormat format, std::string_view placement, float seconds) override;
    void SetSecondsLeft(float seconds) override;
    void Close() override;

    engine::Node* Node() const { return node_; }  // nullptr until shown once in a UI
    static std::string RewardText(std::string_view placement);
    void Forget();  // its node is gone (the scene ended)

private:
    bool Build();
    void Fit(bool withReward);

    std::function<void()> onClose_;
    engine::Node* node_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Text* reward_ = nullptr;
    engine::Node* hint_ = nullptr;
    engine::RectTransform* panel_ = nullptr;   // "Panel" and its "Screen" (anchored at the centre),
    engine::RectTransform* screen_ = nullptr;  // with their authored size and place
    engine::Vec2 panelSize_{}, screenAt_{};
    int shownSeconds_ = -1;
    bool reportedNoLayer_ = false;
};

}  // namespace Vexa
