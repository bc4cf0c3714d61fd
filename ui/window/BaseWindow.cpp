/*
 * Runs the opening and closing of a window. DoOpen and DoClose use hasOpen to ignore repeated
 * calls, call the hooks in a fixed order and start the animation chosen in WindowInfo; the end of
 * that animation calls OnOpen or OnClose. Both animations share the same two tween handles, so
 * each one stops what is still running before it starts. The mask is borrowed from the window
 * manager's pool and goes back in OnClose.
 */
#include "ui/window/BaseWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/assets/LocalAssetMgr.h"
#include "framework/tools/Util.h"
#include "ui/window/MaskItemView.h"
#include "ui/window/WindowMgr.h"

using engine::Log;
using engine::Node;
using engine::Tween;
using engine::TweenManager;
using engine::Vec3;

// Never returns null: a node without the component gets one with default values, so callers use
// the result unchecked and the error is logged once.
WindowInfo* BaseWindow::windowInfo() {
    if (!m_windowInfo) m_windowInfo = GetNode()->GetComponent<WindowInfo>();
    if (!m_windowInfo) {
        Log::Error("Window {0} has no WindowInfo; the defaults are used", WindowName());
        m_windowInfo = GetNode()->AddComponent<WindowInfo>();
    }
    return m_windowInfo;
}

// canvasGroup is set last, so an InitCtrl override still finds it null.
void BaseWindow::SetUp() {
    AddClose();
    InitCtrl();
    canvasGroup = Util::AddMissingComponent<engine::CanvasGroup>(GetNode());
}

void BaseWindow::OnClose() {
    if (mask) {
        // The mask goes back to the pool and may serve another window next, so the pointer must
        // not be kept.
        mask->ClearData();
        mask = nullptr;
    }
    GetNode()->SetActive(false);
}

void BaseWindow::CloseWindow() { WindowMgr::Instance().CloseWindow(WindowName()); }

void BaseWindow::DoOpen() {
    if (hasOpen) return;
    // Set before the hooks run, so a DoOpen called from one of them returns at once.
    hasOpen = true;
    // Undoes the position, scale and opacity that the last close animation left behind.
    ResetWindow();
    OnPreOpen();
    InitMsg();
    // Shown after OnPreOpen and InitMsg, so the content can be filled in before the window is
    // visible.
    GetNode()->SetActive(true);
    PlayOpenAnim();
    AddMask();
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    // Already false while the close animation plays, so the window can be opened again before it
    // is hidden.
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    if (needPlay) PlayCloseAnim();
    else OnClose();
}

void BaseWindow::ResetWindow() {
    Node* node = GetNode();
    node->SetLocalPosition(windowInfo()->openPos);
    node->SetLocalScale(Vec3::One());
    if (canvasGroup) canvasGroup->SetAlpha(1);
}

void BaseWindow::PlayOpenAnim() {
    KillTweens();
    WindowInfo& info = *windowInfo();
    // Clears the handle before calling the hook, so a tween started from OnOpen is not overwritten
    // afterwards.
    const auto opened = [this] {
        tweener = {};
        OnOpen();
    };
    switch (info.openAnimType) {
        case OpenAnimType::None:
            OnOpen();
            return;
        case OpenAnimType::Position:
            GetNode()->SetLocalPosition(info.defaultPos);
            tweener = Move(info.openPos).OnComplete(opened);
            return;
        case OpenAnimType::Scale:
            GetNode()->SetLocalScale(Vec3::Zero());
            tweener = Scale(1).OnComplete(opened);
            return;
        case OpenAnimType::Alpha:
            if (canvasGroup) canvasGroup->SetAlpha(0);
            tweener = Fade(1).OnComplete(opened);
            return;
        case OpenAnimType::ScaleAndAlpha:
            if (canvasGroup) canvasGroup->SetAlpha(0);
            GetNode()->SetLocalScale(Vec3::Zero());
            // Scale and opacity take the same animTime, but the scale tween alone carries the
            // callback; with one on each, OnOpen would run twice.
            tweener = Scale(1).OnComplete(opened);
            alphaTweener_ = Fade(1);
            return;
        // Custom has no animation: the window counts as opened at once and an error is logged.
        case OpenAnimType::Custom:
            OnOpen();
            Log::Error("未实现");
            return;
    }
}

void BaseWindow::PlayCloseAnim() {
    KillTweens();
    WindowInfo& info = *windowInfo();
    const auto closed = [this] {
        tweener = {};
        OnClose();
    };
    switch (info.closeAnimType) {
        case OpenAnimType::None:
            OnClose();
            return;
        case OpenAnimType::Position:
            // The slide out starts at openPos, even when the close interrupts a slide in.
            GetNode()->SetLocalPosition(info.openPos);
            tweener = Move(info.defaultPos).OnComplete(closed);
            return;
        case OpenAnimType::Scale:
            // No start scale is set here, so closing a half-opened window does not make it jump to
            // full size first.
            tweener = Scale(0).OnComplete(closed);
            return;
        case OpenAnimType::Alpha:
            tweener = Fade(0).OnComplete(closed);
            return;
        case OpenAnimType::ScaleAndAlpha:
            tweener = Scale(0).OnComplete(closed);
            alphaTweener_ = Fade(0);
            return;
        case OpenAnimType::Custom:
            OnClose();
            Log::Error("未实现");
            return;
    }
}

// Both halves of ScaleAndAlpha stop together: a close must not be faded back in by the open's opacity.
void BaseWindow::KillTweens() {
    tweener.Kill();
    tweener = {};
    alphaTweener_.Kill();
    alphaTweener_ = {};
}

// The unscaled clock keeps windows moving while the game's time scale is 0.
Tween BaseWindow::Scale(float to) {
    return TweenManager::Instance()
        .LocalScale(GetNode(), {to, to, to}, windowInfo()->animTime)
        .SetClock(engine::TweenClock::Unscaled);
}

Tween BaseWindow::Fade(float to) {
    engine::CanvasGroup* group = canvasGroup;
    return TweenManager::Instance()
        .Float([group] { return group ? group->Alpha() : 1.0f; }, [group](float a) { if (group) group->SetAlpha(a); },
               to, windowInfo()->animTime, GetNode())
        .SetClock(engine::TweenClock::Unscaled);
}

Tween BaseWindow::Move(Vec3 to) {
    return TweenManager::Instance()
        .LocalMove(GetNode(), to, windowInfo()->animTime)
        .SetClock(engine::TweenClock::Unscaled);
}

void BaseWindow::AddMask() {
    if (!windowInfo()->mask) return;
    // A mask is still held when the window is reopened during its close animation, because OnClose
    // has not run. It is returned first, or the pool would lose it.
    if (mask) {
        mask->ClearData();
        mask = nullptr;
    }
    mask = WindowMgr::Instance().GetMaskView(GetNode());
}

void BaseWindow::AddClose() {
    // The emptyClose test keeps a second call from adding another button.
    if (!windowInfo()->closeOnEmpty || emptyClose) return;
    const Node* prototype = LocalAssetMgr::Instance().Load_UIPrefab("WindowClose");
    if (!prototype) return;
    Node* root = GetNode();
    emptyClose = root->AddChild(prototype->Clone());
    emptyClose->SetLayer(root->Layer());
    emptyClose->SetName("EmptyClose");
    // As the first child it lies behind the window's other content, so buttons on the window are
    // hit before it.
    emptyClose->SetSiblingIndex(0);
    if (auto* button = emptyClose->GetComponent<engine::Button>()) {
        // Drops listeners that came with the template. CloseWindow is virtual, so a window's own
        // override is what the tap calls.
        button->RemoveAllListeners();
        button->AddListener<&BaseWindow::CloseWindow>(this);
    } else {
        Log::Error("WindowClose has no Button: {0} cannot be closed by a tap on empty space", WindowName());
    }
}
