#include "framework/startup/ComponentTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/BoneChain.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TubeSkin.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "refdata/LangProxy.h"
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

namespace {

// Every window by its class name (the name its template and the window manager use), and the
// components the window templates carry.
void RegisterWindowTypes(engine::ComponentRegistry& registry) {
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

}  // namespace
#include "scene/SceneComponents.h"

void RegisterComponentTypes() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<engine::RectTransform>("RectTransform");
    registry.Register<engine::Canvas>("Canvas");
    registry.Register<engine::CanvasScaler>("CanvasScaler");
    registry.Register<engine::Image>("Image");
    registry.Register<engine::Text>("Text");
    registry.Register<engine::Shadow>("Shadow");
    registry.Register<engine::CanvasGroup>("CanvasGroup");
    registry.Register<engine::Button>("Button");
    registry.Register<engine::Rigidbody>("Rigidbody");
    registry.Register<engine::BoxCollider>("BoxCollider");
    registry.Register<engine::MeshCollider>("MeshCollider");
    registry.Register<engine::PolygonCollider2D>("PolygonCollider2D");
    registry.Register<engine::Animator>("Animator");
    registry.Register<engine::ParticleSystem>("ParticleSystem");
    registry.Register<engine::BoneChain>("BoneChain");
    registry.Register<engine::TubeSkin>("TubeSkin");
    registry.Register<LangProxy>("LangProxy");
    registry.Register<engine::MeshRenderer>("MeshRenderer");
    registry.Register<engine::BlobShadow>("BlobShadow");
    registry.Register<engine::Camera>("Camera");
    registry.Register<engine::DirectionalLight>("DirectionalLight");
    registry.Register<UIRootTwoD>("UIRootTwoD");
    registry.Register<VexaGraphicRaycaster>("VexaGraphicRaycaster");
    registry.Register<WindowInfo>("WindowInfo");
    RegisterWindowTypes(registry);
    RegisterSceneComponentTypes();
}
