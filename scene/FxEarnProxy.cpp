/*
 * Shows one gain as a floating text and gives the node back to the pool when its time is up.
 * SetData starts a use, finding the child nodes first if need be; Absorb and HideAsMerged let two
 * texts become one sum, and SetLift moves the row. OnUpdate counts left_ down and ends the use
 * through ClearData, which also tells the hole. Between uses left_ is negative.
 */
#include "scene/FxEarnProxy.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/look/Camera.h"
#include "engine/math/Portable.h"
#include "engine/ui/UiSpace.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "framework/assets/ObjectPool.h"
#include "framework/tools/ToolMgr.h"
#include "model/ADTimeMgr.h"
#include "scene/HoleView.h"

void FxEarnProxy::Bind() {
    // The label doubles as the mark that the search is done; without one, each call searches and
    // logs again.
    if (txtEarn) return;
    engine::Node* node = GetNode();
    animEarn = node->GetComponentInChildren<engine::Animator>(true);
    rowNode_ = node->Find(kRowChild);
    engine::Node* label = node->Find(kTextChild);
    txtEarn = label ? label->GetComponent<engine::Text>() : node->GetComponentInChildren<engine::Text>(true);
    if (!txtEarn) engine::Log::Error("coinCount has no \"{0}\" label: the gain is credited but not shown", kTextChild);
    // Room for the longest earn text (a gain with its green "x2"), so that no later gain grows it.
    if (txtEarn) txtEarn->ReserveText(64);
}

std::string FxEarnProxy::EarnText(double gain, float profit, int size) {
    std::string text;
    AppendEarnText(text, gain, profit, size);
    return text;
}

void FxEarnProxy::AppendEarnText(std::string& out, double gain, float profit, int size) {
    out.append("+").append(ToolMgr::Instance().ACNum(gain, false, 3));
    // The factor is only shown beside the gain, not multiplied in: profit 2 appends a green x2,
    // profit 1 nothing.
    if (profit > 1) fmt::format_to(std::back_inserter(out), "<color=#00FF0C><size={0}>x{1}</size></color>", size, profit);
}

void FxEarnProxy::SetData(double gain, HoleView* hole) {
    Bind();
    holeView = hole;
    State = ItemState::InUse;
    if (animEarn) animEarn->ResetToInitial();
    gain_ = gain;
    merged_ = false;
    ShowGain();
    GetNode()->SetActive(true);
    left_ = kLifeTime;
}

void FxEarnProxy::Absorb(double gain) {
    // left_ isn't restarted, so the larger sum leaves at the time set for the first gain.
    gain_ += gain;
    ShowGain();
}

void FxEarnProxy::HideAsMerged() {
    merged_ = true;
    if (txtEarn) txtEarn->SetText("");
}

void FxEarnProxy::ShowGain() {
    if (!txtEarn) return;
    static std::string text;  // reused: a catch every second allocates nothing
    text.clear();
    AppendEarnText(text, gain_, ADTimeMgr::Instance().GetProfit(), fontSize);
    txtEarn->SetText(text);
}

void FxEarnProxy::SetLift(float lift) {
    Bind();
    lift_ = lift;
    if (rowNode_) rowNode_->SetLocalPosition(engine::Vec3{0, lift, 0});
}

float FxEarnProxy::Height() const {
    return lift_ + (txtEarn ? txtEarn->GetNode()->LocalPosition().y : 0);
}

bool FxEarnProxy::Showing() const { return left_ >= 0 && !merged_ && txtEarn && txtEarn->GetColor().a > 0.5f; }

// The label is drawn at a fixed size on screen while the camera pulls back as the hole grows, so the
// height of a row follows the camera's distance.
float FxEarnProxy::RowHeight() const {
    constexpr float kDegrees = 3.14159265f / 180;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return 0.7f;  // about one label at the first Expand levels
    const float distance = (GetNode()->Position() - camera->GetNode()->Position()).Length();
    // The height the camera sees at that distance: 10 units away with a 60 degree view it is 2 *
    // 10 * tan(30), about 11.5. A row takes kRowPoints / ReferenceHeight() of it.
    const float visibleHeight = 2 * distance * engine::portable::Tan(camera->FieldOfView() * 0.5f * kDegrees);
    return kRowPoints * visibleHeight / engine::UiSpace::ReferenceHeight();
}

void FxEarnProxy::OnUpdate() {
    if (left_ < 0) return;
    left_ -= engine::Time::deltaTime;
    if (left_ <= 0) ClearData();
}

void FxEarnProxy::ClearData() {
    // Set before the hole is told, so that Showing is already false when HideEarn runs.
    left_ = -1;
    State = ItemState::None;
    ObjectPool::Instance().Recycle(GetNode(), false);
    if (holeView) holeView->HideEarn(this);
}
