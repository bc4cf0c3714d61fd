/*
 * Shows a running advertisement as a card in the scene's UI: Open builds the card if there is
 * none, fills and fits it, SetSecondsLeft drives the countdown, and Close hides it for reuse. The
 * scene owns the nodes while the card keeps raw pointers to them, so a link component on the root
 * node connects the two lifetimes. Whichever side goes first tells the other.
 */
#include "ads/vexa/AdCard.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vexa {
namespace {

// Tells the card when the scene takes its node away.
class AdCardLink : public engine::ComponentOf<AdCardLink> {
public:
    // Cleared by the card's destructor; null means there is nobody left to tell.
    AdCard* card = nullptr;

protected:
    void OnDestroy() override {
        if (card) card->Forget();
    }
};

engine::Text* TextAt(engine::Node* root, const char* path) {
    engine::Node* node = root->Find(path);
    engine::Text* text = node ? node->GetComponent<engine::Text>() : nullptr;
    if (!text) engine::Log::Error("{0}: no Text at {1}; the card shows without it", AdCard::kTemplatePath, path);
    return text;
}

}  // namespace

AdCard::AdCard(std::function<void()> onClose) : onClose_(std::move(onClose)) {}

// The link is cut before the node is destroyed, so its OnDestroy cannot call Forget on a card that
// is going or gone.
AdCard::~AdCard() {
    if (!node_) return;
    if (auto* link = node_->GetComponent<AdCardLink>()) link->card = nullptr;
    engine::Scene::Destroy(node_);
}

// Every pointer into the node's tree is dropped together. With node_ null, the next Open builds a
// fresh card in whatever scene is active then.
void AdCard::Forget() {
    node_ = nullptr;
    countdown_ = reward_ = nullptr;
    hint_ = nullptr;
    panel_ = screen_ = nullptr;
}

std::string AdCard::RewardText(std::string_view placement) {
    struct Reward {
        std::string_view placement;
        std::string_view text;
    };
    static constexpr Reward kRewards[] = {
        {"FreeUpgrade", "a free upgrade"}, {"TentacleReward", "a stronger tentacle"},
        {"Boost", "double speed"},         {"DoubleProfit", "double income"},
        {"FreeCash", "free cash"},
    };
    // "Boost" gives "Reward: double speed"; a placement missing from the table shows its own name.
    for (const Reward& r : kRewards)
        if (r.placement == placement) return fmt::format("Reward: {0}", r.text);
    return fmt::format("Reward: {0}", placement);
}

bool AdCard::Build() {
    if (node_) return true;
    engine::Scene* scene = engine::Scene::Active();
    engine::Node* layer = scene ? scene->Find(kLayerPath) : nullptr;
    if (!layer) {
        // Each Open tries again while there is no card, so this is logged just once per card
        // object.
        if (!reportedNoLayer_) engine::Log::Info("no UI system layer: advertisements run without their card");
        reportedNoLayer_ = true;
        return false;
    }
    std::unique_ptr<engine::Node> card = engine::Templates::Instantiate(kTemplatePath);
    if (!card) {
        engine::Log::Error("{0} is missing; advertisements run without their card", kTemplatePath);
        return false;
    }
    node_ = layer->AddChild(std::move(card));
    node_->AddComponent<AdCardLink>()->card = this;
    countdown_ = TextAt(node_, "Panel/Screen/Countdown");
    reward_ = TextAt(node_, "Panel/Reward");
    hint_ = node_->Find("Panel/Hint");
    engine::Node* panel = node_->Find("Panel");
    engine::Node* screen = node_->Find("Panel/Screen");
    panel_ = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
    screen_ = screen ? screen->GetComponent<engine::RectTransform>() : nullptr;
    // The authored layout is recorded before Fit first changes it; Fit works from these values, so
    // repeated shows do not shrink the card further.
    if (panel_ && screen_) {
        panelSize_ = panel_->SizeDelta();
        screenAt_ = screen_->AnchoredPosition();
    }
    engine::Node* close = node_->Find("btnClose");
    engine::Button* button = close ? close->GetComponent<engine::Button>() : nullptr;
    if (button) button->AddListener([this] { if (onClose_) onClose_(); });
    else engine::Log::Error("{0}: no Button at btnClose; the advertisement cannot be closed early", kTemplatePath);
    return true;
}

void AdCard::Open(engine::AdFormat format, std::string_view placement, float seconds) {
    if (!Build()) return;
    const bool rewarded = format == engine::AdFormat::Rewarded;
    if (reward_) {
        reward_->GetNode()->SetActive(rewarded);
        if (rewarded) reward_->SetText(RewardText(placement));
    }
    if (hint_) hint_->SetActive(rewarded);
    Fit(rewarded);
    node_->SetSiblingIndex(node_->Parent()->ChildCount() - 1);  // over whatever else the layer shows
    node_->SetActive(true);
    // No countdown value from zero up equals -1, so the text is written even when this show starts
    // at the number the last one ended on.
    shownSeconds_ = -1;
    SetSecondsLeft(seconds);
}

// Without the reward lines the card closes up under its screen, leaving below it the margin it has
// beside it, so an interstitial's card has no empty half.
void AdCard::Fit(bool withReward) {
    // With a 600 x 900 panel and a 500 x 500 screen at y 100, margin is 50 and below is 300, so
    // shrink is 250: the panel becomes 650 high and the screen moves to y -25. That leaves 50
    // below it and keeps the 100 above it. A card already tighter than its margin keeps its size.
    if (!panel_ || !screen_) return;
    const engine::Vec2 screenSize = screen_->SizeDelta();
    const float margin = (panelSize_.x - screenSize.x) / 2;
    const float below = screenAt_.y - screenSize.y / 2 + panelSize_.y / 2;  // screen bottom to card bottom
    const float shrink = withReward ? 0 : std::max(below - margin, 0.0f);
    panel_->SetSizeDelta({panelSize_.x, panelSize_.y - shrink});
    screen_->SetAnchoredPosition({screenAt_.x, screenAt_.y - shrink / 2});
}

// The text changes once a second, not every frame.
void AdCard::SetSecondsLeft(float seconds) {
    if (!node_ || !countdown_) return;
    // Rounded up, so 4.2 shows 5, and 0 appears only when no time is left.
    const int whole = static_cast<int>(std::ceil(seconds));
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    countdown_->SetText(fmt::format("{0}", whole));
}

void AdCard::Close() {
    if (node_) node_->SetActive(false);
}

}  // namespace Vexa
