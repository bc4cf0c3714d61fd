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
    RegisterSceneComponentTypes();
}
