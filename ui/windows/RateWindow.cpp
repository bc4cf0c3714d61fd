/*
 * Connects the rating prompt's two buttons to RateMgr and gives RateMgr an opener, so the model
 * can show the prompt without depending on this window class. Both buttons close the window.
 */
#include "ui/windows/RateWindow.h"

#include "model/RateMgr.h"
#include "ui/window/WindowMgr.h"
#include "ui/windows/WindowKit.h"

namespace {

class Opener final : public RateWindowOpener {
public:
    void OpenRateWindow() override { WindowMgr::Instance().OpenWindow<RateWindow>(); }
};

}  // namespace

void RateWindow::InstallOpener() {
    // Static, so the pointer RateMgr receives outlives this call.
    static Opener opener;
    RateMgr::Instance().SetWindowOpener(&opener);
}

void RateWindow::InitCtrl() {
    btnYes = windowkit::Control<engine::Button>(GetNode(), "Root/BG/btnYes", kWindowName);
    btnNo = windowkit::Control<engine::Button>(GetNode(), "Root/BG/btnNo", kWindowName);
}

void RateWindow::InitMsg() {
    windowkit::AddClick<&RateWindow::OnYesClick>(btnYes, this);
    windowkit::AddClick<&RateWindow::OnNoClick>(btnNo, this);
}

void RateWindow::ClearMsg() {
    windowkit::RemoveClick<&RateWindow::OnYesClick>(btnYes, this);
    windowkit::RemoveClick<&RateWindow::OnNoClick>(btnNo, this);
}

void RateWindow::OnYesClick() {
    // The rating request goes out first, then the window closes without waiting for an answer.
    RateMgr::Instance().ShowRate();
    CloseWindow();
}

void RateWindow::OnNoClick() { CloseWindow(); }
