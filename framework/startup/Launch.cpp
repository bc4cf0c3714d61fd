#include "framework/startup/Launch.h"

#include <clocale>

#include "ads/AdManager.h"
#include "ads/SDKBundle.h"
#include "engine/core/Log.h"
#include "framework/assets/InstantiateMgr.h"
#include "framework/routine/CoDelegator.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "model/ADTimeMgr.h"
#include "model/CurrencyMgr.h"
#include "model/RateMgr.h"
#include "model/SoundMgr.h"
#include "model/UpgradeMgr.h"
#include "model/ViewPorts.h"
#include "model/WorldMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefLanguage.h"
#include "refdata/RefUnits.h"
#include "scene/BezierMgr.h"
#include "scene/CameraMgr.h"
#include "scene/WorldViewMgr.h"
#include "ui/window/GameStateMgr.h"
#include "ui/windows/LoadingWindow.h"
#include "ui/windows/WindowPorts.h"

namespace {

// The model asks for the loading screen (a change of world) through its port.
class StateSwitcher final : public GameStatePort {
public:
    void SwitchToLoading() override { GameStateMgr::Instance().SwitchState(GameState::Loading); }
};

// The model's analytics event goes to the publisher's bundle.
class BundleAnalytics final : public AnalyticsPort {
public:
    void TrackCustomEvent(const std::string& eventName, const Args& args) override {
        SDKBundle::TrackCustomEvent(eventName, args);
    }
};

}  // namespace

void Launch::OnCreate() {
    engine::Log::Info(" Launch Awake Begin......");
    engine::Log::Info(" VexaFrameWork Version:0.2.3");
    // Invariant number text everywhere: '.' as the decimal separator. The C++ global locale starts as the
    // classic one and nothing changes it; naming std::locale would pull every facet into the browser's build.
    std::setlocale(LC_ALL, "C");
    Util::UseLocalisation(&RefLanguage::GetValue);
    // Never-sleep and frame synchronisation belong to the windowed platform, which sets them itself.
    engine::Node* node = GetNode();
    if (!node->GetComponent<CoDelegator>()) node->AddComponent<CoDelegator>();
    if (!node->GetComponent<SoundMgr>()) node->AddComponent<SoundMgr>();
    // The game runs in one scene that is never replaced, so this node lasts the whole run by itself.
}

void Launch::InitClient() {
    static StateSwitcher stateSwitcher;
    static BundleAnalytics bundleAnalytics;
    ViewPorts::UseGameState(&stateSwitcher);
    ViewPorts::UseAnalytics(&bundleAnalytics);
    InstallWindowPorts();
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    RefDataMgr::Instance().InitBasic();
    ToolMgr::Instance().SetUnits(RefUnits::Suffixes());
    InitLogic();
}

// Later managers read the earlier ones' state while they initialise, and the order of the handler
// registrations made here is the order in which the bus calls them.
void Launch::InitLogic() {
    AdManager::Init();
    InstantiateMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    WorldMgr::Instance().Init();
    UpgradeMgr::Instance().Init();
    CameraMgr::Instance().Init();
    WorldViewMgr::Instance().Init();
    ADTimeMgr::Instance().Init();
    ADTimeMgr::Instance().SetBoostListener(&WorldViewMgr::Instance());
    RateMgr::Instance().InitMsg();
    isInit = true;
    LoadingWindow::StartupDone();
}

void Launch::OnUpdate() {
    WorldMgr::Instance().Update();
    WorldViewMgr::Instance().Update();
    ADTimeMgr::Instance().Update();
    BezierMgr::Instance().Update();
    CameraMgr::Instance().Update();
}
