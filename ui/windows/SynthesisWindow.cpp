/*
 * Shows the merge of several tentacles of one level and then hands over to NewTentacleWindow.
 * SetData stores the level and resulting weight, sets the looks and opens the window;
 * ShowTentWindow later reads the stored values, so they must stay unchanged until the merge ends.
 */
#include "ui/windows/SynthesisWindow.h"

#include "ads/AdManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "framework/tools/ToolMgr.h"
#include "model/ViewPorts.h"
#include "ui/window/WindowMgr.h"
#include "ui/windows/NewTentacleWindow.h"
#include "ui/windows/TentacleLooks.h"
#include "ui/windows/WindowKit.h"

namespace {

class SynthesisAdapter final : public SynthesisWindowPort {
public:
    void SetData(int level, int weight) override {
        if (SynthesisWindow* window = SynthesisWindow::Instance()) window->SetData(level, weight);
    }
};

}  // namespace

void SynthesisWindow::InstallPort() {
    static SynthesisAdapter adapter;
    ViewPorts::UseSynthesisWindow(&adapter);
}

void SynthesisWindow::InitCtrl() {
    mergeBG = windowkit::Child(GetNode(), "Root/MergeBG", kWindowName);
    anim = windowkit::Control<engine::Animator>(GetNode(), "Root/MergeBG", kWindowName);
    if (!mergeBG) return;
    // Stops before the last child, which gets no looks: 4 children give entries 0 to 2, and none
    // or one gives no entries.
    for (int i = 0; i + 1 < mergeBG->ChildCount(); ++i) {
        engine::Node* tentacle = mergeBG->Child(i);
        skinDic.push_back({tentacle, tentaclelooks::Children(windowkit::Child(tentacle, "Tentacle/Tentacle/Skin",
                                                                              kWindowName))});
    }
}

void SynthesisWindow::SetData(int level, int resultWeight) {
    lv = level;
    weight = resultWeight;
    for (const auto& entry : skinDic) tentaclelooks::ShowLevel(entry.looks, lv);
    WindowMgr::Instance().OpenWindow<SynthesisWindow>();
}

void SynthesisWindow::OnPreOpen() {
    BaseWindowWrapper<SynthesisWindow>::OnPreOpen();
    // Rewinds the animation before the window shows, so a reopened window does not start from the
    // last pose.
    if (anim) anim->ResetToInitial();
}

void SynthesisWindow::OnOpen() {
    // With an animator, its end event drives ShowTentWindow; starting the timer as well would run
    // that step twice.
    if (anim) return;
    engine::Log::Warning("SynthesisWindow: no merge animation; the window ends after {0} s", kFallbackSeconds);
    ToolMgr::Instance().DelayCallBack([this] { ShowTentWindow(); }, kFallbackSeconds);
}

void SynthesisWindow::ShowTentWindow() {
    WindowMgr::Instance().CloseWindow<SynthesisWindow>();
    NewTentacleWindow* next = NewTentacleWindow::Instance();
    // Merging level 2 presents level 3. The interstitial is requested here only if no presentation
    // opens, because closing that window requests its own.
    if (!next || !next->SetData(lv + 1, weight)) AdManager::ShowInterstitialAD();
}
