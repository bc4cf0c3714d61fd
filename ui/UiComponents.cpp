/*
 * Connects the component names used in UI templates with the C++ classes that implement them. It
 * has to run before the first UI template is loaded, since the components of a template are found
 * by these names.
 */
#include "ui/UiComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "ui/window/UIRootTwoD.h"
#include "ui/window/VexaGraphicRaycaster.h"
#include "ui/window/WindowInfo.h"
#include "ui/windows/ADFreeWindow.h"
#include "ui/windows/ADWindow.h"
#include "ui/windows/AnimationEvent.h"
#include "ui/windows/FxCoinProxy.h"
#include "ui/windows/LoadingWindow.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/MapWindow.h"
#include "ui/windows/NewTentacleWindow.h"
#include "ui/windows/RateWindow.h"
#include "ui/windows/SynthesisWindow.h"
#include "ui/windows/TopDataWindow.h"
#include "ui/windows/VexaMsgTipWindow.h"

void RegisterUiComponentTypes() {
    auto& registry = engine::ComponentRegistry::Instance();
    // These names are plain literals, so a change here has to be made in the templates as well.
    registry.Register<UIRootTwoD>("UIRootTwoD");
    registry.Register<VexaGraphicRaycaster>("VexaGraphicRaycaster");
    registry.Register<WindowInfo>("WindowInfo");
    // Windows register under the same constant that BaseWindowWrapper passes to the window
    // manager, which keeps the template, the manager and WindowName() in agreement.
    registry.Register<LoadingWindow>(LoadingWindow::kWindowName);
    registry.Register<TopDataWindow>(TopDataWindow::kWindowName);
    registry.Register<MainWindow>(MainWindow::kWindowName);
    registry.Register<MapWindow>(MapWindow::kWindowName);
    registry.Register<ADWindow>(ADWindow::kWindowName);
    registry.Register<ADFreeWindow>(ADFreeWindow::kWindowName);
    registry.Register<NewTentacleWindow>(NewTentacleWindow::kWindowName);
    registry.Register<SynthesisWindow>(SynthesisWindow::kWindowName);
    registry.Register<VexaMsgTipWindow>(VexaMsgTipWindow::kWindowName);
    registry.Register<RateWindow>(RateWindow::kWindowName);
    registry.Register<FxCoinProxy>(FxCoinProxy::kTypeName);
    registry.Register<AnimationEvent>("AnimationEvent");
}
