/*
 * Shows the remaining time of the two timed boosts as bars on one panel. The main window calls
 * SetData on opening, Update per frame and ClearData on closing; in between, boost messages switch
 * the bars on and off. ShowBar finds the view of a boost, shows or hides it and then places the
 * visible bars anew, while Update rewrites the times from ADTimeMgr about once a second.
 */
#include "ui/windows/TimePanelProxy.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/tools/ToolMgr.h"
#include "model/ADTimeMgr.h"
#include "ui/windows/WindowKit.h"

namespace {

constexpr const char* kOwner = "TimePanel";
constexpr float kBarSpacing = 76;  // points between two stacked bars

}  // namespace

TimeProgressView::TimeProgressView(engine::Node* node, ::ADType type) : ItemGO(node), ADType(type) {
    imgIcon = windowkit::Control<engine::Image>(node, "Icon", kOwner);
    txtTime = windowkit::Control<engine::Text>(node, "txtTime", kOwner);
    windowkit::SetActive(node, false);
}

void TimeProgressView::Show(bool show) {
    IsShow = show;
    // Refreshed before the node appears, so the bar comes up with the current time and not the one
    // left from its last showing.
    Refresh();
    windowkit::SetActive(ItemGO, IsShow);
}

void TimeProgressView::Refresh() {
    // The enum needs its :: here because the member ADType hides it.
    const bool timed = ADType == ::ADType::Boost || ADType == ::ADType::DoubleProfit;
    const int seconds = timed ? ADTimeMgr::Instance().GetTime(ADType) : 0;
    // shownSeconds_ starts at -1, so the first call writes the text even for 0 seconds; a repeat
    // at 0 stops here.
    if (seconds == shownSeconds_ || !txtTime) return;
    shownSeconds_ = seconds;
    txtTime->SetText(ToolMgr::Instance().GetTimeDesc(static_cast<float>(seconds), true));
}

TimePanelProxy::TimePanelProxy(engine::Node* node) : ItemGO(node) {
    viewList.reserve(2);
    // This order is also the stacking order: with both bars shown, speed sits above income.
    for (auto [child, type] : {std::pair{"speed", ADType::Boost}, std::pair{"income", ADType::DoubleProfit}}) {
        if (engine::Node* bar = windowkit::Child(node, child, kOwner)) viewList.emplace_back(bar, type);
    }
    windowkit::SetActive(ItemGO, false);
}

void TimePanelProxy::SetData() {
    bus_.Add(Send::RegisterMsg<&TimePanelProxy::DoubleIncomeOpen>(SendType::DoubleIncomeOpen, this));
    bus_.Add(Send::RegisterMsg<&TimePanelProxy::BoostOpen>(SendType::BoostOpen, this));
    windowkit::SetActive(ItemGO, true);
    // A boost may have started before the window opened and its message is then past, so both
    // flags are read once here.
    ShowBar(ADType::DoubleProfit, ADTimeMgr::Instance().DoubleIncome);
    ShowBar(ADType::Boost, ADTimeMgr::Instance().Boost);
}

void TimePanelProxy::ClearData() {
    bus_.Clear();
    windowkit::SetActive(ItemGO, false);
}

void TimePanelProxy::Update() {
    if (!windowkit::IsShown(ItemGO)) return;
    curTime += engine::Time::deltaTime;
    if (curTime < refreshTime) return;
    // Going back to 0 drops the overshoot: with frames of 0.4 s the refreshes fall at 1.2 s and
    // 2.4 s.
    curTime = 0;
    for (auto& view : viewList) view.Refresh();
}

void TimePanelProxy::DoubleIncomeOpen(const Args& args) { ShowBar(ADType::DoubleProfit, ArgAs<bool>(args, 0)); }

void TimePanelProxy::BoostOpen(const Args& args) { ShowBar(ADType::Boost, ArgAs<bool>(args, 0)); }

TimeProgressView* TimePanelProxy::GetTimerView(ADType type) {
    for (auto& view : viewList)
        if (view.ADType == type) return &view;
    return nullptr;
}

void TimePanelProxy::ShowBar(ADType type, bool show) {
    if (TimeProgressView* view = GetTimerView(type)) view->Show(show);
    StackVisibleBars();
}

// The panel stacks its visible bars from the top, so a lone bar never leaves a gap above it.
void TimePanelProxy::StackVisibleBars() {
    // Two visible bars land at y 38 and -38; a lone one lands at 38, whichever boost it shows.
    float y = kBarSpacing / 2;
    for (auto& view : viewList) {
        if (!view.IsShow) continue;
        if (auto* rect = view.ItemGO->GetComponent<engine::RectTransform>()) {
            auto pos = rect->AnchoredPosition();
            pos.y = y;
            rect->SetAnchoredPosition(pos);
        }
        y -= kBarSpacing;
    }
}
