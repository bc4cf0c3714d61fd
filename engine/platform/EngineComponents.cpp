/*
 * Ties each engine component class to a string key in the one ComponentRegistry. The keys are
 * literals kept apart from the C++ names, so renaming a class leaves its key as it was, while
 * changing a literal changes the name under which the type is registered. Nothing here runs by
 * itself: the types are registered when the function is called, not at static initialisation.
 */
#include "engine/platform/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/BoneChain.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TubeSkin.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/look/BlobShadow.h"
#include "engine/look/Camera.h"
#include "engine/look/DirectionalLight.h"
#include "engine/look/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {

// A new engine component needs its header included above and a line below; a class left out gets
// no name from this function. CanvasScaler, BoxCollider and MeshCollider have no include of their
// own in the list above.
void RegisterEngineComponentTypes() {
    auto& registry = ComponentRegistry::Instance();
    // UI
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasScaler>("CanvasScaler");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Shadow>("Shadow");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Button>("Button");
    // physics and animation
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<PolygonCollider2D>("PolygonCollider2D");
    registry.Register<Animator>("Animator");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<BoneChain>("BoneChain");
    registry.Register<TubeSkin>("TubeSkin");
    // looks
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<BlobShadow>("BlobShadow");
    registry.Register<Camera>("Camera");
    registry.Register<DirectionalLight>("DirectionalLight");
}

}  // namespace engine
