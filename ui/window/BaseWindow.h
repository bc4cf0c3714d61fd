// BaseWindow: the component on the root node of every window. The window manager creates it once
// (SetUp: close-on-empty button, InitCtrl, the group-opacity component), then opens and closes it;
// concrete windows fill in the hooks. Lifecycle of one opening, in order:
//   DoOpen:  ResetWindow, OnPreOpen, InitMsg, show, PlayOpenAnim (-> OnOpen at its end), AddMask
//   DoClose: ClearMsg, OnPreClose, PlayCloseAnim (-> OnClose at its end; the base OnClose frees the
//            mask and hides the node, so an override calls it last)
// Handlers and click listeners exist only between InitMsg and ClearMsg. Animations run on the
// unscaled clock; a close during the open animation kills it, so that opening's OnOpen never runs.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "ui/window/WindowInfo.h"

namespace engine {
class CanvasGroup;
class Node;
}  // namespace engine

class MaskItemView;

class BaseWindow : public engine::Component {
public:
    engine::Node* emptyClose = nullptr;       // the full-area close button, when closeOnEmpty
    MaskItemView* mask = nullptr;             // the mask placed behind this window while open
    bool hasOpen = false;                     // from the start of opening to the start of closing
    engine::Tween tweener;                    // the running open or close tween
    engine::CanvasGroup* canvasGroup = nullptr;  // group opacity of the root node

    WindowInfo* windowInfo();  // the WindowInfo on this node, looked up once
    // The class's simple name ("MainWindow"): the window's name in the manager.
    virtual std::string_view WindowName() const = 0;

    // Hooks, in slot order.
    virtual void InitCtrl() {}
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}
    virtual void OnOpen() {}
    virtual void OnPreClose() {}
    virtual void OnClose();
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitBtn() {}
    virtual void CloseWindow();

    void DoOpen();
    void DoClose(bool needPlay);
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void AddMask();
    void AddClose();

    // Creation of the window's node, once, before any opening: AddClose, InitCtrl, canvasGroup.
    void SetUp();

protected:
    BaseWindow() = default;
    BaseWindow(const BaseWindow& other) : engine::Component(other) {}  // a fresh copy: nothing set up

private:
    void KillTweens();
    engine::Tween Scale(float to);
    engine::Tween Fade(float to);
    engine::Tween Move(engine::Vec3 to);

    WindowInfo* m_windowInfo = nullptr;
    engine::Tween alphaTweener_;  // the opacity half of ScaleAndAlpha
};
