/*
 * Decides whether a tentacle level is new and, if so, presents it. SetData compares the level with
 * two stored maxima, one for the current world and one for the whole game, and only a new
 * game-wide maximum opens the window. Opening then schedules ShowBtnOK, which scales the close
 * button in. The world maximum is valid only together with loadedWorldID_, so both are reloaded
 * when the world changes.
 */
#include "ui/windows/NewTentacleWindow.h"

#include "ads/AdManager.h"
#include "ads/SDKBundle.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "model/ViewPorts.h"
#include "model/WorldMgr.h"
#include "ui/window/WindowMgr.h"
#include "ui/windows/TentacleLooks.h"
#include "ui/windows/WindowKit.h"

namespace {

constexpr float kCloseButtonDelay = 0.5f;  // seconds after opening before the close button pops in

// Passes the model's calls to the window instance if there is one and drops them otherwise; the
// result of SetData is not passed back.
class NewTentacleAdapter final : public NewTentacleWindowPort {
public:
    void SetData(int level, int weight) override {
        if (NewTentacleWindow* window = NewTentacleWindow::Instance()) window->SetData(level, weight);
    }
    void OnWorldChange() override {
        if (NewTentacleWindow* window = NewTentacleWindow::Instance()) window->OnWorldChange();
    }
};

int CurrentWorld() { return WorldMgr::Instance().currentWorldID(); }

}  // namespace

void NewTentacleWindow::InstallPort() {
    static NewTentacleAdapter adapter;
    ViewPorts::UseNewTentacleWindow(&adapter);
}

void NewTentacleWindow::InitCtrl() {
    engine::Node* root = GetNode();
    btnClose = windowkit::Control<engine::Button>(root, "Root/BG/btnClose", kWindowName);
    skin = windowkit::Child(root, "Root/Model/tentacle/Skin", kWindowName);
    skinList = tentaclelooks::Children(skin);
    txtForce = windowkit::Control<engine::Text>(root, "Root/BG/Image/Text", kWindowName);
}

void NewTentacleWindow::SetCurLevel(int value) {
    m_CurLevel = value;
    LocalSave::SetInt(CURLEVEL, value);
}

// The key comes from the world current at the time of the call, so m_CurWorldLevel must already
// belong to that world; SetData makes sure of this before calling.
void NewTentacleWindow::SetCurWorldLevel(int value) {
    m_CurWorldLevel = value;
    LocalSave::SetInt(SaveKeys::World(CurrentWorld(), CURWORLDLEVEL), value);
}

// Records the world id along with its level, so SetData can tell when the level in memory belongs
// to another world. A world with nothing stored starts at 0.
void NewTentacleWindow::OnWorldChange() {
    loadedWorldID_ = CurrentWorld();
    m_CurWorldLevel = LocalSave::GetInt(SaveKeys::World(loadedWorldID_, CURWORLDLEVEL), 0);
}

bool NewTentacleWindow::SetData(int level, int weight) {
    // The game-wide level is loaded on first use. Zero means either not loaded or nothing
    // presented yet, and reading again in the second case does no harm.
    if (m_CurLevel == 0) m_CurLevel = LocalSave::GetInt(CURLEVEL, 0);
    // The per-world level belongs to the world it was read for: after a change of world, read the
    // new world's before comparing, so no world's key is written with another world's level.
    if (loadedWorldID_ != CurrentWorld()) OnWorldChange();
    // Kept apart from the game-wide test below: with 5 already presented, level 1 in a fresh world
    // stores 1 for that world and sends the event, yet returns false without opening.
    if (m_CurWorldLevel < level) {
        SetCurWorldLevel(level);
        SDKBundle::TrackCustomEvent("UnlockTentacle", {Arg{CurrentWorld()}, Arg{m_CurWorldLevel}});
    }
    // Callers rely on this result: SynthesisWindow asks for an interstitial when it gets false.
    if (m_CurLevel >= level) return false;
    SetCurLevel(level);
    tentaclelooks::ShowLevel(skinList, level);
    // The button pops in after an opening; a window already open keeps its button where it is.
    engine::Node* close = windowkit::NodeOf(btnClose);
    if (close && !hasOpen) close->SetLocalScale(engine::Vec3{0, 0, 0});
    Util::SetTextFormat(txtForce, "Grasping force：{0}kg", weight);
    WindowMgr::Instance().OpenWindow<NewTentacleWindow>();
    return true;
}

void NewTentacleWindow::OnOpen() {
    ToolMgr::Instance().DelayCallBack([this] { ShowBtnOK(); }, kCloseButtonDelay);
}

void NewTentacleWindow::ShowBtnOK() {
    engine::Node* close = windowkit::NodeOf(btnClose);
    if (!close) return;
    auto& tweens = engine::TweenManager::Instance();
    // Stops tweens still running on the button, so two pop-ins never pull at its scale together.
    tweens.Kill(close);
    // The steps run one after another: up to 1.2, down to 0.8, then to 1, at 0.2 s each. With the
    // 0.5 s delay the button settles about 1.1 s after opening.
    tweens.Sequence()
        .Append(tweens.LocalScale(close, maxScale, scaleTime))
        .Append(tweens.LocalScale(close, backScale, scaleTime))
        .Append(tweens.LocalScale(close, engine::Vec3::One(), scaleTime));
}

void NewTentacleWindow::InitMsg() { windowkit::AddClick<&NewTentacleWindow::OnCloseClick>(btnClose, this); }

void NewTentacleWindow::ClearMsg() { windowkit::RemoveClick<&NewTentacleWindow::OnCloseClick>(btnClose, this); }

void NewTentacleWindow::OnCloseClick() {
    AdManager::ShowInterstitialAD();
    WindowMgr::Instance().CloseWindow<NewTentacleWindow>();
}
