/*
 * One window serves three offers, and curADType tells them apart. OpenADWindow stores the type,
 * works out the reward and switches the matching controls on before it asks WindowMgr to open. The
 * three offer buttons share OnBoostClick, which starts the ad; SuccessAD then pays by the stored
 * type and closes the window. Type and reward must stay unchanged between the click and the
 * callback, as they are read again there.
 */
#include "ui/windows/ADWindow.h"

#include <string>

#include "ads/AdManager.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/tools/ToolMgr.h"
#include "model/CurrencyMgr.h"
#include "model/SettingsMgr.h"
#include "model/WorldMgr.h"
#include "ui/window/WindowMgr.h"
#include "ui/windows/WindowKit.h"

namespace {

// Types without an offer here, such as ADUnlock, get an empty title.
const char* TitleOf(ADType type) {
    switch (type) {
        case ADType::DoubleProfit: return "DOUBLE INCOME";
        case ADType::Boost: return "SPEED BOOST";
        case ADType::FreeCash: return "FREE CASH";
        default: return "";
    }
}

}  // namespace

void ADWindow::InitCtrl() {
    engine::Node* root = GetNode();
    btnClose = windowkit::Control<engine::Button>(root, "Root/BG/btnClose", kWindowName);
    txtTitle = windowkit::Control<engine::Text>(root, "Root/BG/Title/txtTitle", kWindowName);
    imgSpeed = windowkit::Control<engine::Image>(root, "Root/BG/imgBG/imgSpeed", kWindowName);
    imgCash = windowkit::Control<engine::Image>(root, "Root/BG/imgBG/imgCoin", kWindowName);
    imgDouble = windowkit::Control<engine::Image>(root, "Root/BG/imgBG/imgDoubleIncome", kWindowName);
    txtCash = windowkit::Control<engine::Text>(root, "Root/BG/imgBG/imgCoin/txtCount", kWindowName);
    btnBoost = windowkit::Control<engine::Button>(root, "Root/BG/btnBoost", kWindowName);
    btnCollect = windowkit::Control<engine::Button>(root, "Root/BG/btnCollect", kWindowName);
    btnDoubleIncome = windowkit::Control<engine::Button>(root, "Root/BG/btnDoubleIncome", kWindowName);
}

// Writes to the controls directly, so InitCtrl must have run before. If the window is already
// open, the new content still replaces the old, while WindowMgr ignores the second open.
void ADWindow::OpenADWindow(ADType type) {
    curADType = type;
    // Worked out for every type but paid only for free cash. At an income of 20 per second the
    // offer is 20 * 300 = 6000, and it stays 6000 even if the income rises while the ad plays.
    reward = WorldMgr::Instance().FactorysPerSecondIncome() * FreeCashTime;
    if (txtTitle) txtTitle->SetText(TitleOf(type));
    if (txtCash) txtCash->SetText(ToolMgr::Instance().ACNum(reward, false, 3));
    // Each control is set both ways, on or off, because the window is reused and would otherwise
    // still show the previous offer.
    windowkit::SetActive(windowkit::NodeOf(imgSpeed), type == ADType::Boost);
    windowkit::SetActive(windowkit::NodeOf(btnBoost), type == ADType::Boost);
    windowkit::SetActive(windowkit::NodeOf(btnCollect), type == ADType::FreeCash);
    windowkit::SetActive(windowkit::NodeOf(imgCash), type == ADType::FreeCash);
    windowkit::SetActive(windowkit::NodeOf(txtCash), type == ADType::FreeCash);
    windowkit::SetActive(windowkit::NodeOf(imgDouble), type == ADType::DoubleProfit);
    windowkit::SetActive(windowkit::NodeOf(btnDoubleIncome), type == ADType::DoubleProfit);
    WindowMgr::Instance().OpenWindow<ADWindow>();
}

void ADWindow::InitMsg() {
    windowkit::AddClick<&ADWindow::OnCloseClick>(btnClose, this);
    windowkit::AddClick<&ADWindow::OnBoostClick>(btnBoost, this);
    // The same handler serves all three buttons: OpenADWindow leaves one of them active, and
    // curADType says which reward is due.
    windowkit::AddClick<&ADWindow::OnBoostClick>(btnCollect, this);
    windowkit::AddClick<&ADWindow::OnBoostClick>(btnDoubleIncome, this);
}

void ADWindow::ClearMsg() {
    windowkit::RemoveClick<&ADWindow::OnCloseClick>(btnClose, this);
    windowkit::RemoveClick<&ADWindow::OnBoostClick>(btnBoost, this);
    windowkit::RemoveClick<&ADWindow::OnBoostClick>(btnCollect, this);
    windowkit::RemoveClick<&ADWindow::OnBoostClick>(btnDoubleIncome, this);
}

void ADWindow::OnCloseClick() {
    SettingsMgr::Instance().PlayVirate();
    WindowMgr::Instance().CloseWindow<ADWindow>();
}

void ADWindow::OnBoostClick() {
    SettingsMgr::Instance().PlayVirate();
    // The window stays open during the ad; of the two callbacks only SuccessAD is given, and it
    // does the closing.
    AdManager::ShowRewardAD(std::string(ADTypeName(curADType)), [this] { SuccessAD(); }, nullptr);
}

void ADWindow::SuccessAD() {
    switch (curADType) {
        case ADType::FreeCash: {
            CurrencyMgr::Instance().AddCash(reward);
            const engine::Node* from = windowkit::NodeOf(btnBoost);
            // The coins are only for show, as the cash was added above. Without the button they
            // start from the zero vector.
            Send::SendMsg(SendType::ShowFlyCoin, {EnumArg(CurrencyType::Cash),
                                                  Arg{from ? from->Position() : engine::Vec3{}}, Arg{coinCount}});
            break;
        }
        case ADType::Boost:
            Send::SendMsg(SendType::OnStartADTime, {EnumArg(ADType::Boost)});
            Send::SendMsg(SendType::BoostOpen, {Arg{true}});
            break;
        case ADType::DoubleProfit:
            Send::SendMsg(SendType::OnStartADTime, {EnumArg(ADType::DoubleProfit)});
            Send::SendMsg(SendType::DoubleIncomeOpen, {Arg{true}});
            break;
        default:
            break;
    }
    // Reached for every type, also for one that pays nothing.
    WindowMgr::Instance().CloseWindow<ADWindow>();
}
