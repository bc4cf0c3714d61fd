/*
 * Shows a short message and closes it again after a set time. ShowTip and ShowNotice set the text,
 * the font size and the time limit, then open the window; OnUpdate counts frame time up to the
 * limit, triggers the closing animation and starts Delay, which closes the window once the
 * animation has had its time. While coDelay is set the tip is closing, and OnUpdate and
 * OnCloseClick do nothing.
 */
#include "ui/windows/VexaMsgTipWindow.h"

#include "ads/AdManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/routine/CoDelegator.h"
#include "framework/tools/Util.h"
#include "ui/window/WindowMgr.h"
#include "ui/windows/WindowKit.h"

namespace {

class TipAdapter final : public MsgTipWindowPort {
public:
    void ShowTip(std::string_view titleStr) override {
        if (VexaMsgTipWindow* window = VexaMsgTipWindow::Instance()) window->ShowTip(titleStr);
    }
};

}  // namespace

void VexaMsgTipWindow::InstallTipPort() {
    // Static, because AdManager is handed its address and the adapter must outlive this call.
    static TipAdapter adapter;
    AdManager::UseMsgTipWindow(&adapter);
}

void VexaMsgTipWindow::InitCtrl() {
    txtTitle = windowkit::Control<engine::Text>(GetNode(), "Root/imgBG/txtTitle", kWindowName);
    m_anim = windowkit::Control<engine::Animator>(GetNode(), "Root/imgBG", kWindowName);
    btnClose = windowkit::Control<engine::Button>(GetNode(), "Root/btnClose", kWindowName);
    // Kept before a notice can change the size, so that ShowTip can put it back.
    if (txtTitle) tipFontSize_ = txtTitle->FontSize();
}

void VexaMsgTipWindow::ShowTip(std::string_view titleStr, std::span<const std::string> objs) {
    // The same tip again (the usual case) keeps its text: nothing to build.
    const bool same = txtTitle && objs.empty() && txtTitle->GetText() == titleStr;
    if (txtTitle && !same) txtTitle->SetText(Util::FormatTexts(titleStr, objs));
    if (txtTitle) txtTitle->SetFontSize(tipFontSize_);
    closeTime = kTipSeconds;
    WindowMgr::Instance().OpenWindow<VexaMsgTipWindow>();
}

void VexaMsgTipWindow::ShowNotice(std::string_view text, float seconds) {
    if (txtTitle) {
        txtTitle->SetText(text);
        txtTitle->SetFontSize(kNoticeFontSize);
    }
    closeTime = seconds;
    WindowMgr::Instance().OpenWindow<VexaMsgTipWindow>();
}

void VexaMsgTipWindow::OnPreOpen() { curTime = 0; }

void VexaMsgTipWindow::OnOpen() {
    if (m_anim) m_anim->ResetToInitial();
    // A close still pending from the previous tip would cut the new one short, and its handle
    // would stop OnUpdate from counting.
    if (coDelay) {
        CoDelegator::Instance().StopRoutine(coDelay);
        coDelay = {};
    }
}

void VexaMsgTipWindow::InitMsg() { windowkit::AddClick<&VexaMsgTipWindow::OnCloseClick>(btnClose, this); }

void VexaMsgTipWindow::ClearMsg() { windowkit::RemoveClick<&VexaMsgTipWindow::OnCloseClick>(btnClose, this); }

void VexaMsgTipWindow::OnUpdate() {
    if (coDelay) return;
    curTime += engine::Time::deltaTime;
    if (curTime < closeTime) return;
    curTime = 0;
    if (m_anim) m_anim->SetTrigger("Close");
    coDelay = CoDelegator::Instance().StartRoutine(Delay());
}

engine::Routine VexaMsgTipWindow::Delay() {
    co_await engine::WaitSeconds{kCloseAnimTime};
    WindowMgr::Instance().CloseWindow<VexaMsgTipWindow>();
    coDelay = {};
}

void VexaMsgTipWindow::OnCloseClick() {
    // Moves the clock to the limit, so the next OnUpdate closes the tip with the usual animation.
    // A tap at 0.4 s of 1.5 s skips the remaining 1.1 s.
    if (!coDelay) curTime = closeTime;
}
